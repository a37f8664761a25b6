"""What no journey may leave behind."""

import contextlib
import os
import re
from pathlib import Path

# The application warns of the faults that a journey provokes. These are the voices of Qt, QML and the sanitizers.
_FAULT_IN_OUTPUT = re.compile(r"^\[[\d :.]+ (F\]|[WC]\] \S+ (qrc:|file:|<Unknown File>|Q[A-Z]\w+(::|: )|QML ))"
                              r"|Sanitizer|runtime error:|^terminate called")


def faults_in_output(text):
    return [line for line in text.splitlines() if _FAULT_IN_OUTPUT.search(line)]


def files_holding(secrets, folder):
    files = (path for path in folder.rglob("*") if path.is_file() and not path.is_symlink())
    wanted = [secret.encode(encoding) for secret in secrets for encoding in ("utf-8", "utf-16-le")]
    return [path for path in files if any(map(path.read_bytes().__contains__, wanted))]


def processes_of(root):
    """The name of each process that works on the root, by its ID."""
    found = {}
    for folder in Path("/proc").glob("[0-9]*"):
        with contextlib.suppress(OSError):
            command = (folder / "cmdline").read_bytes()
            if os.fsencode(root) in command + (folder / "environ").read_bytes():
                found[int(folder.name)] = (folder / "exe").readlink().name
    return found
