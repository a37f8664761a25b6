import enum
import xmlrpc.client

from .sandbox import ACCOUNT, PASSWORD
from .waiting import DEADLINE_SECONDS, wait_until


class Status(enum.IntEnum):
    """Where a row's deployment stands. The statuses of an update are these plus `UPDATE_OFFSET`."""

    NONE = 0
    DOWNLOAD_QUEUED = 1
    DOWNLOADING = 2
    DOWNLOAD_PROBLEM = 3
    PAUSED = 4
    DOWNLOAD_FAILED = 5
    DOWNLOADED = 6
    INSTALL_QUEUED = 7
    INSTALLING = 8
    INSTALLED = 9
    INSTALL_FAILED = 10
    BROKEN = 26

    @classmethod
    def of(cls, number):
        return cls(number - UPDATE_OFFSET if UPDATE_OFFSET < number < cls.BROKEN else number)


UPDATE_OFFSET = 15


class KeywordFailure(RuntimeError):
    pass


class Application:
    """A running Portavo, driven through its automation server. The port is fixed: run under with-own-network."""

    def __init__(self, sandbox):
        self.process = sandbox.launch(["--robotRpc", "--robotQml"])
        self.server = xmlrpc.client.ServerProxy("http://127.0.0.1:8270")
        wait_until(self._answers, "the automation server")

    def run(self, keyword, *arguments):
        result = self.server.run_keyword(keyword, list(arguments))
        if result["status"] != "PASS":
            raise KeywordFailure(f"{keyword}: {result['error']}")
        return result["return"]

    def wait_for(self, keyword, *arguments):
        return wait_until(lambda: self.run(keyword, *arguments), f"{keyword} {arguments}")

    def dismiss_welcome(self):
        wait_until(lambda: not self.run("startupError.title"), "the helper tool to be installed")
        self.run("preferences.hideWelcomeScreen =", True)
        self.wait_for("selfUpdate.upToDate")

    def sign_in(self, account=ACCOUNT, password=PASSWORD):
        self.run("login_user_to_api", account, password)

    def status(self, product):
        """Of the product's row in "Not installed"."""
        return Status.of(self.run("get_full_product_deployment_status", product))

    def quit(self):
        """Returns the exit code."""
        self.run("stop_remote_server")
        return self.process.wait(DEADLINE_SECONDS)

    def _answers(self):
        if self.process.poll() is not None:
            raise RuntimeError(f"Portavo ended with code {self.process.returncode}")
        try:
            return self.server.get_keyword_names()
        except ConnectionError:
            return None
