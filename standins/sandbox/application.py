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
_NOT_AUTHENTICATED, _AUTHENTICATED = 0, 2


class KeywordFailure(RuntimeError):
    pass


class Application:
    """A running Portavo, driven through its automation server. The port is fixed: run under with-own-network."""

    NOT_INSTALLED, UPDATES, INSTALLED = "fullProductsModel", "updatesModel", "installedProductsModel"
    ADDRESS = ("127.0.0.1", 8270)

    def __init__(self, sandbox):
        self.process = sandbox.launch(["--robotRpc", "--robotQml"])
        self.server = xmlrpc.client.ServerProxy("http://%s:%d" % self.ADDRESS)
        wait_until(self._answers, "the automation server")

    def run(self, keyword, *arguments):
        return _answer(keyword, self.server.run_keyword(keyword, list(arguments)))

    def run_at_once(self, *calls):
        """Each call is a keyword and its arguments. Nothing in the window changes between them."""
        batch = xmlrpc.client.MultiCall(self.server)
        for keyword, *arguments in calls:
            batch.run_keyword(keyword, arguments)
        results = batch()
        return (_answer(call[0], results[index]) for index, call in enumerate(calls))

    def wait_for(self, keyword, *arguments):
        return wait_until(lambda: self.run(keyword, *arguments), f"{keyword} {arguments}")

    def dismiss_welcome(self, until="selfUpdate.upToDate"):
        """Then waits for the keyword `until`, and returns its answer."""
        wait_until(lambda: not self.run("startupError.title"), "the helper tool to be installed")
        self.run("preferences.hideWelcomeScreen =", True)
        return self.wait_for(until)

    def sign_in(self, account=ACCOUNT, password=PASSWORD):
        self.run("login_user_to_api", account, password)

    def is_signed_in(self):
        return self.run("login.authenticationState") == _AUTHENTICATED

    def wait_until_signed_in(self):
        wait_until(self.is_signed_in, "the sign-in")

    def wait_for_refusal(self, seconds=DEADLINE_SECONDS):
        """Until a sign-in has ended with an error, whose text is returned."""
        def refusal():
            state, error = self.run_at_once(["login.authenticationState"], ["signInError.text"])
            return state == _NOT_AUTHENTICATED and error

        return wait_until(refusal, "the sign-in to fail", seconds)

    def message(self):
        """The title and the description of the last message."""
        return tuple(self.run_at_once(["errorWarningModel.title"], ["errorWarningModel.description"]))

    def rows(self, model, role="status"):
        """One role of each row of a list, by the row's name."""
        count = 0
        while True:
            cells = ([f"{model}:{column}", row] for row in range(count) for column in ("name", role))
            answers = self.run_at_once([f"{model}:row_count"], *cells)
            expected, count = count, next(answers)
            if count == expected:
                return dict(zip(answers, answers))

    def refresh(self):
        """A request is ignored while the button is disabled."""
        def request():
            enabled, running, _ = self.run_at_once(["applicationState.globalRefreshEnabled"],
                                                   ["applicationState.globalRefreshRunning"], ["global_refresh"])
            return enabled and not running

        wait_until(request, "the refresh to be allowed")

    def status(self, product):
        """Of the product's row in "Not installed"."""
        return Status.of(self.run("get_full_product_deployment_status", product))

    def quit(self):
        """Returns the exit code."""
        self.run("stop_remote_server")
        return self.wait()

    def wait(self):
        """For the application to end. Returns the exit code."""
        self.server("close")()
        return self.process.wait(DEADLINE_SECONDS)

    def _answers(self):
        if self.process.poll() is not None:
            raise RuntimeError(f"Portavo ended with code {self.process.returncode}")
        try:
            return self.server.get_keyword_names()
        except ConnectionError:
            return None


def _answer(keyword, result):
    if result["status"] != "PASS":
        raise KeywordFailure(f"{keyword}: {result['error']}")
    return result["return"]
