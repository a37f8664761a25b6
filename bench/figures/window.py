"""What it costs to have Portavo open, against an empty window."""

import functools
import subprocess

from .bench import MEBIBYTES, MILLISECONDS, Figure, install_first_releases
from .portavo import Portavo
from .probed import ProbedProgram

_PRODUCTS = 200
_IDLE_SECONDS = 2


def start(bench):
    def measure(sandbox):
        with Portavo(sandbox) as portavo:
            portavo.await_sign_in_form()
        with _empty_window(sandbox) as empty:
            return portavo.seconds_to_first_frame, empty.seconds_to_first_frame

    with bench.sandbox(_PRODUCTS) as sandbox:
        yield Figure("Start to first frame", 3, MILLISECONDS, *zip(*bench.repeat(measure, sandbox)))


def rest(bench):
    def measure(sandbox):
        with Portavo(sandbox) as portavo, _empty_window(sandbox) as empty:
            portavo.sign_in()
            sample = portavo.processor_seconds_during(_IDLE_SECONDS), portavo.memory(), empty.memory()
            portavo.sign_out()
        return sample

    with bench.sandbox(_PRODUCTS) as sandbox:
        install_first_releases(sandbox, step=2)
        busy, memory, empty_memory = zip(*bench.repeat(measure, sandbox))
    yield Figure(f"Memory, signed in with {_PRODUCTS} products", 3, MEBIBYTES, memory, empty_memory)
    yield Figure("Processor use when idle", 0.01, MILLISECONDS, busy, [_IDLE_SECONDS])


def _empty_window(sandbox):
    program = sandbox.build / "bin/bench_empty_window"
    return ProbedProgram(
        functools.partial(subprocess.Popen, [program], env=sandbox.environment, stderr=subprocess.DEVNULL))
