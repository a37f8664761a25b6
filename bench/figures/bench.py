"""What the groups of figures share. A group is a generator that takes a `Bench` and yields `Figure`s."""

import contextlib
import tempfile
from pathlib import Path
from typing import NamedTuple, Sequence

from sandbox import Sandbox

from .portavo import Portavo

MIB = 1024 * 1024


class Unit(NamedTuple):
    name: str
    size: float


MILLISECONDS = Unit("ms", 0.001)
MEBIBYTES = Unit("MiB", MIB)


class Figure(NamedTuple):
    """Holds when the median of `measured` is at most `target` times the median of `baseline`."""

    name: str
    target: float
    unit: Unit
    measured: Sequence[float]
    baseline: Sequence[float]


class Bench(NamedTuple):
    build: Path
    runs: int

    @contextlib.contextmanager
    def sandbox(self, products=0):
        """That of a returning user: Portavo has run in it once, and has nothing left to ask."""
        with (tempfile.TemporaryDirectory(prefix="bench-", dir=self.build) as root,
              Sandbox(self.build, root, products) as sandbox):
            sandbox.environment.update(QT_PLUGIN_PATH=str(self.build / "plugins"), QT_QPA_GENERIC_PLUGINS="probe")
            sandbox.change_settings(HideWelcomeScreen=True, FirstInstallationConfirmed=True)
            with Portavo(sandbox) as portavo:
                portavo.await_sign_in_form()
            yield sandbox

    def repeat(self, measure, *arguments):
        return [measure(*arguments) for _ in range(self.runs)]


def add_product(sandbox, name, payload_bytes):
    """A content library in a plain package, owned by the account."""
    return sandbox.cloud.control("POST", "products", name=name, kind="content", packaging="pkg", licensed=True,
                                 payloadBytes=payload_bytes)


def install_first_releases(sandbox, step=1):
    """Puts every `step`th generated product on disk, in a version that has an update. Returns how many."""
    names = [product["name"] for product in sandbox.catalogue("list", "--generated")[::step]]
    return len(sandbox.catalogue("install", "--version", "1.0.0", *names))


def uninstall(sandbox, product):
    """As far as a scan can tell."""
    (sandbox.root / f"Library/Preferences/com.velmora.{product['regKey']}.plist").unlink(missing_ok=True)
