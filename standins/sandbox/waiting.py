import time

# Long enough for a busy machine under the sanitizers. Only something that has gone wrong takes this long.
DEADLINE_SECONDS = 60
_INTERVAL_SECONDS = 0.01


def wait_until(condition, what):
    """Returns the first true value of `condition()`, or raises a TimeoutError that names `what` was awaited."""
    end = time.monotonic() + DEADLINE_SECONDS
    while not (value := condition()):
        if time.monotonic() > end:
            raise TimeoutError(f"Waited in vain for {what}")
        time.sleep(_INTERVAL_SECONDS)
    return value
