"""What Portavo adds to the bare work of fetching and unpacking a large product."""

import contextlib
import os
import shutil
import subprocess
import tempfile
import time
from pathlib import Path
from typing import NamedTuple

from sandbox import wait_until

from .bench import MEBIBYTES, MIB, MILLISECONDS, Figure, add_product, uninstall
from .portavo import Portavo

_LARGE_MIB = 512
_SMALL_MIB = 1


class Sample(NamedTuple):
    downloaded: float
    installed: float
    peak_memory: int = 0


def install(bench):
    with bench.sandbox() as sandbox:
        large = add_product(sandbox, "Large Organ", _LARGE_MIB * MIB)
        small = add_product(sandbox, "Small Organ", _SMALL_MIB * MIB)
        command = _copy_download_command(sandbox, large)
        # Taking turns, so that a change in the machine's load meets all three alike.
        runs = bench.repeat(lambda: (_install(sandbox, large), _bare(sandbox, command), _install(sandbox, small)))
    ours, bare, ours_small = (Sample(*zip(*samples)) for samples in zip(*runs))

    yield Figure(f"Download of {_LARGE_MIB} MiB", 1.1, MILLISECONDS, ours.downloaded, bare.downloaded)
    yield Figure(f"Install button to installed row, {_LARGE_MIB} MiB", 1.25, MILLISECONDS, ours.installed,
                 bare.installed)
    yield Figure("Peak memory during that installation", 1.1, MEBIBYTES, ours.peak_memory, ours_small.peak_memory)


@contextlib.contextmanager
def _about_to_install(sandbox, product):
    with Portavo(sandbox) as portavo:
        portavo.sign_in()
        yield portavo, portavo.install_button(product)
        portavo.sign_out()
    shutil.rmtree(sandbox.installed_folder(product))
    uninstall(sandbox, product)


def _install(sandbox, product):
    with _about_to_install(sandbox, product) as (portavo, button):
        portavo.reset_peak_memory()
        pressed, downloaded, installed = portavo.ask(*button)
        return Sample(downloaded.time - pressed.time, installed.time - pressed.time, portavo.peak_memory())


def _copy_download_command(sandbox, product):
    """Takes the options and the metalink from an aria2c that Portavo has started."""
    with _about_to_install(sandbox, product) as (portavo, button):
        sandbox.cloud.control("POST", "faults", path="/files/", hold=True)
        portavo.ask(button.press)
        parent = f"--stop-with-process={portavo.process.pid}"
        *command, metalink = wait_until(lambda: _command_with(parent), "aria2c")
        metalink = shutil.copy(metalink, sandbox.state)
        sandbox.cloud.control("DELETE", "faults")
        portavo.ask(button.installed)
    return [*(f"--stop-with-process={os.getpid()}" if word == parent else word for word in command), metalink]


def _command_with(argument):
    for file in Path("/proc").glob("[0-9]*/cmdline"):
        with contextlib.suppress(OSError):
            if argument in (words := os.fsdecode(file.read_bytes()).split("\0")[:-1]):
                return words
    return None


def _bare(sandbox, command):
    with tempfile.TemporaryDirectory(dir=sandbox.root) as folder:
        started = time.monotonic()
        subprocess.run([*command, f"--dir={folder}"], env=sandbox.environment, stdout=subprocess.DEVNULL, check=True)
        downloaded = time.monotonic()

        [package] = Path(folder).iterdir()
        with subprocess.Popen(["bsdtar", "-xOf", package, "Payload"], stdout=subprocess.PIPE) as payload:
            subprocess.run(["bsdtar", "-xf", "-", "-C", folder], stdin=payload.stdout, check=True)
        return Sample(downloaded - started, time.monotonic() - started)
