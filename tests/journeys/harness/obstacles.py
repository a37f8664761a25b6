"""Ways of getting in the application's way that the stand-in services do not offer."""

import contextlib
import ctypes
import os
import shlex
import signal
import unittest

from sandbox import wait_until

_CLONE_NEWNS = 0x20000
_MS_REC_PRIVATE = 0x44000
_MNT_DETACH = 2


class HeldInstaller:
    """While this is entered, the system's installer starts but does not get to work."""

    def __init__(self, sandbox):
        self._tool = sandbox.root / "usr/sbin/installer"
        self._folder = sandbox.state / "held-installer"

    def __enter__(self):
        self._folder.mkdir()
        self._tool.rename(self._folder / "installer")
        (self._folder / "hold").touch()
        self._tool.write_text(f"""#!/bin/sh
folder={shlex.quote(str(self._folder))}
case "$*" in *-target*)
    echo $$ >"$folder/new" && mv "$folder/new" "$folder/reached"
    while [ -e "$folder/hold" ]; do sleep 0.02; done
esac
exec "$folder/installer" "$@"
""")
        self._tool.chmod(0o755)
        return self

    def __exit__(self, *exception):
        (self._folder / "hold").unlink()

    def wait_until_reached(self):
        wait_until((self._folder / "reached").exists, "the installer to start")

    def kill(self):
        with contextlib.suppress(ProcessLookupError):
            os.kill(int((self._folder / "reached").read_text()), signal.SIGKILL)


class SmallDisk:
    """A real file system of `size` bytes on `folder`. Only programs that start after it was entered see it."""

    def __init__(self, folder, size):
        self.folder = folder
        self._size = size
        self._ballast = folder / "ballast"
        self._system = ctypes.CDLL(None, use_errno=True)

    def __enter__(self):
        self.folder.mkdir(parents=True, exist_ok=True)
        if self._system.unshare(_CLONE_NEWNS) == 0:
            self._system.mount(None, b"/", None, _MS_REC_PRIVATE, None)
            # Closed to others as a user's folder is: a tmpfs is shared and sticky otherwise, and no download goes there.
            options = f"size={self._size},mode=0755".encode()
            if self._system.mount(b"small", bytes(self.folder), b"tmpfs", 0, options) == 0:
                return self
        raise unittest.SkipTest(f"This machine allows no mounts: {os.strerror(ctypes.get_errno())}")

    def __exit__(self, *exception):
        self._system.umount2(bytes(self.folder), _MNT_DETACH)

    def fill(self):
        with contextlib.suppress(OSError), open(self._ballast, "ab", buffering=0) as ballast:
            while True:
                ballast.write(bytes(self._size))

    def make_room(self):
        self._ballast.unlink()
