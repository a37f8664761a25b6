"""How Portavo copes with a large account."""

import time

from .bench import MIB, MILLISECONDS, Figure, add_product, install_first_releases, uninstall
from .portavo import Portavo

_FEW = 200
_MANY = 2000
# About the most products that one account holds.
_LARGEST = 3500
_FRAME_SECONDS = 1 / 60
_DOWNLOAD_BYTES = 16 * MIB
# Long enough for several progress reports, which come once a second.
_DOWNLOAD_SECONDS = 4


def sign_in(bench):
    yield Figure(f"Sign-in to full lists, {_MANY:,} products", 12, MILLISECONDS,
                 _sign_in_seconds(bench, _MANY), _sign_in_seconds(bench, _FEW))


def rescan(bench):
    yield Figure(f"Rescan, {_MANY:,} installed products", 12, MILLISECONDS,
                 _rescan_seconds(bench, _MANY), _rescan_seconds(bench, _FEW))


def stall(bench):
    """The window redraws a download's progress while the lists are sent again at every report: no frame may be late."""
    for rows in (_MANY, _LARGEST):
        yield Figure(f"Longest stall during a download, {rows:,} rows", 1, MILLISECONDS, _longest_stalls(bench, rows),
                     [_FRAME_SECONDS])


def _longest_stalls(bench, rows):
    def measure(sandbox, product):
        with Portavo(sandbox) as portavo:
            portavo.sign_in()
            _expect(portavo.rows()[0] >= rows, "the list is not full")
            button = portavo.install_button(product)
            portavo.ask("stalls.start()", button.press)
            # An open question is evaluated at each beat of the meter, and collecting its garbage would count as a stall.
            time.sleep(_DOWNLOAD_SECONDS)
            _, longest, _ = portavo.ask(button.downloaded, "stalls.stop()", button.installed)
            portavo.sign_out()
        uninstall(sandbox, product)
        return longest.value

    with bench.sandbox(rows) as sandbox:
        # By its name the first card, so that its progress is drawn.
        product = add_product(sandbox, "Aavrel Organ", _DOWNLOAD_BYTES)
        sandbox.cloud.control("POST", "faults", path="/files/", bytesPerSecond=_DOWNLOAD_BYTES // _DOWNLOAD_SECONDS)
        return bench.repeat(measure, sandbox, product)


def _sign_in_seconds(bench, products):
    """Half of the products are installed and have an update, so that all three lists fill."""
    def measure(rows=None):
        with Portavo(sandbox) as portavo:
            sample = portavo.sign_in(rows), portavo.rows()
            portavo.sign_out()
        return sample

    with bench.sandbox(products) as sandbox:
        installed = install_first_releases(sandbox, step=2)
        _, full = measure()
        _expect(min(full) >= installed, f"the lists have only {full} rows")
        return [seconds for seconds, _ in bench.repeat(measure, full)]


def _rescan_seconds(bench, products):
    with bench.sandbox(products) as sandbox:
        install_first_releases(sandbox)
        with Portavo(sandbox) as portavo:
            portavo.sign_in()
            _expect(portavo.rows()[-1] == products, "the scan has not found every product")
            return bench.repeat(portavo.rescan)


def _expect(condition, complaint):
    if not condition:
        raise RuntimeError(f"Nothing to measure: {complaint}")
