import json
from typing import NamedTuple

from sandbox import ACCOUNT, PASSWORD, Status

from .probed import ProbedProgram

_NOT_AUTHENTICATED = 0
_DOWNLOAD_ID_ROLE = 257
_STATUS_ROLE = 260

_LISTS = ("backend.fullProductsModel", "backend.updatesModel", "backend.installedProductsModel")
_REFRESHING = ("(backend.fullProductsScan.refreshing || backend.updatesScan.refreshing"
               " || backend.installedProductsScan.refreshing)")


class InstallButton(NamedTuple):
    """Expressions for the probe."""

    press: str
    downloaded: str
    installed: str


class Portavo(ProbedProgram):
    """The real application, without its automation server. It is given the calls that its own buttons make."""

    def __init__(self, sandbox):
        super().__init__(sandbox.launch)

    def await_sign_in_form(self):
        self.ask("backend.selfUpdate.upToDate")
        self.settle()

    def sign_in(self, rows=None):
        """Returns the seconds until nothing is being refreshed and the lists have `rows`, by default any at all."""
        self.await_sign_in_form()
        filled = (" && ".join(f"{model}.rowCount() === {count}" for model, count in zip(_LISTS, rows)) if rows
                  else f"{_LISTS[0]}.rowCount() > 0")
        asked, full = self.ask(f"backend.login.login({json.dumps(ACCOUNT)}, {json.dumps(PASSWORD)})",
                               f"{filled} && !{_REFRESHING}")
        self.settle()
        return full.time - asked.time

    def sign_out(self):
        """Or the next start would sign in by itself."""
        self.ask("backend.login.logout()", f"backend.login.authenticationState === {_NOT_AUTHENTICATED}")
        self.settle()

    def rows(self):
        """Of the lists "Not installed", "Available updates" and "Installed products"."""
        return [self.value(f"{model}.rowCount()") for model in _LISTS]

    def rescan(self):
        """Returns the seconds until nothing is being refreshed."""
        asked, _, done = self.ask("backend.installedProductsScan.refresh()", _REFRESHING, f"!{_REFRESHING}")
        self.settle()
        return done.time - asked.time

    def install_button(self, product):
        offers, _, installed = _LISTS
        row = self.value(f"{offers}.match({offers}.index(0, 0), 0, {json.dumps(product['name'])})[0].row")

        def role(number):
            return f"{offers}.data({offers}.index({row}, 0), {number})"

        return InstallButton(
            press=f"backend.downloader.deploy({role(_DOWNLOAD_ID_ROLE)}, {json.dumps(product['upid'])}, false)",
            downloaded=f"{role(_STATUS_ROLE)} >= {Status.DOWNLOADED:d}",
            installed=f"{installed}.rowCount() > {self.value(f'{installed}.rowCount()')}")
