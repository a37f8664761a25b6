import time

# Long enough for a busy machine under the sanitizers. Only something that has gone wrong takes this long.
DEADLINE_SECONDS = 60
_INTERVAL_SECONDS = 0.01


def wait_until(condition, what, seconds=DEADLINE_SECONDS):
    """Returns the first true value of `condition()`, or raises a TimeoutError that names `what` was awaited. Something
    that the application itself takes its time over, as a time-out, adds that time to `seconds`."""
    end = time.monotonic() + seconds
    while not (value := condition()):
        if time.monotonic() > end:
            raise TimeoutError(f"Waited in vain for {what}")
        time.sleep(_INTERVAL_SECONDS)
    return value
