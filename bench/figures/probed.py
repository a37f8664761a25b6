import ctypes
import json
import re
import select
import subprocess
import time
from pathlib import Path
from typing import Any, NamedTuple

from sandbox.waiting import DEADLINE_SECONDS

_KIB = 1024
_RESET_PEAK_MEMORY = "5"
_QUIET_SECONDS = 0.25
_QUIET_SHARE = 0.02
_SETTLING_LIMIT_SECONDS = 10


class Answer(NamedTuple):
    time: float
    value: Any = None


class ProbedProgram:
    """A Qt Quick program with the probe in it (see probe/Probe.h), from its first frame to the end of the `with`."""

    def __init__(self, launch):
        """`launch` takes the options of Popen."""
        launched = time.monotonic()
        self.process = launch(stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
        self.seconds_to_first_frame = self._answer("the first frame").time - launched

    def __enter__(self):
        return self

    def __exit__(self, failure, *_):
        if failure:
            self.process.kill()
        self.process.communicate(timeout=DEADLINE_SECONDS)
        if not failure and self.process.returncode != 0:
            raise RuntimeError(f"{self.process.args[0]} ended with code {self.process.returncode}")

    def ask(self, *expressions):
        """Waits for each in turn to be other than false. They are sent together, so no time passes between them."""
        self.process.stdin.write("".join(expression.replace("\n", " ") + "\n" for expression in expressions).encode())
        return [self._answer(expression) for expression in expressions]

    def value(self, expression):
        return self.ask(expression)[0].value

    def settle(self):
        """Waits for the work in the background to end. If it never does, the figures will tell."""
        end = time.monotonic() + _SETTLING_LIMIT_SECONDS
        while self.processor_seconds_during(_QUIET_SECONDS) > _QUIET_SHARE * _QUIET_SECONDS and time.monotonic() < end:
            pass

    def processor_seconds_during(self, seconds):
        # The counts in /proc have steps of 10 ms; the process's own clock is exact.
        clock = ctypes.c_int()
        if ctypes.CDLL(None).clock_getcpuclockid(self.process.pid, ctypes.byref(clock)) != 0:
            raise RuntimeError(f"{self.process.args[0]} has ended")
        before = time.clock_gettime(clock.value)
        time.sleep(seconds)
        return time.clock_gettime(clock.value) - before

    def memory(self):
        """Resident bytes, shared libraries included."""
        return self._status("VmRSS")

    def peak_memory(self):
        return self._status("VmHWM")

    def reset_peak_memory(self):
        Path(f"/proc/{self.process.pid}/clear_refs").write_text(_RESET_PEAK_MEMORY)

    def _status(self, field):
        return int(re.search(rf"{field}:\s*(\d+) kB", Path(f"/proc/{self.process.pid}/status").read_text())[1]) * _KIB

    def _answer(self, what):
        if not select.select([self.process.stdout], [], [], DEADLINE_SECONDS)[0]:
            raise TimeoutError(f"Waited in vain for {what}")
        fields = json.loads(self.process.stdout.readline() or '{"error": "the program has ended"}')
        if "error" in fields:
            raise RuntimeError(f"{what}: {fields['error']}")
        return Answer(**fields)
