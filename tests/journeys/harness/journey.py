import contextlib
import os
import signal
import sys
import tempfile
import unittest

from sandbox import Application, Sandbox, Status, wait_until

from . import aria2, audit

# The demo account's password is part of its name, so a search for that one would always succeed.
ACCOUNT = "ada@velmora.example"
PASSWORD = "kettle-Harbour-7-quince"

_HELPER = "com.velmora.Portavo.Helper2"
# The stand-ins that outlive the application, since the sandbox ends them.
_SERVERS = ("standin_cloud", "standin_tracking", "standin_dravo")
_LINES_SHOWN_ON_FAILURE = 150
# Enough for one whole piece of 1 MiB by the time of the first save, after five seconds.
_SLOW_BYTES_PER_SECOND = 300_000


class Journey(unittest.TestCase):
    """A sandbox in a temporary root, and the steps that journeys share.

    Whatever it asserts itself, a journey fails when a stand-in saw its protocol broken, when Qt or QML complained, when
    a password or a token lies under the root in the clear, when the application's exit code is not 0, and when a
    process stays behind.
    """

    maxDiff = None
    # Generated products that the catalogue adds, all of them owned.
    products = 0

    def setUp(self):
        for name in list(os.environ):
            if name.lower().endswith("_proxy") or name.startswith(("QV_CLIENT_", "QT_")):
                del os.environ[name]
        os.environ.update(QT_QPA_PLATFORM="offscreen", QT_QUICK_BACKEND="software",
                          XDG_RUNTIME_DIR=self.enterContext(tempfile.TemporaryDirectory()))

        root = self.enterContext(tempfile.TemporaryDirectory(prefix="portavo journey "))
        self.sandbox = Sandbox(os.environ["PORTAVO_BUILD"], root, self.products)
        self.downloads = self.sandbox.home / "Downloads"
        self.app = None
        self.secrets = {PASSWORD}
        self.addCleanup(self._audit_root)
        self.enterContext(self.sandbox)
        self.addCleanup(self._audit_stand_ins)

        self.cloud("POST", "accounts", email=ACCOUNT, password=PASSWORD)
        self._products = {product["name"]: product for product in self.cloud("GET", "products")}
        self.own(*(name for name, product in self._products.items() if product["licensed"]))

    def tearDown(self):
        if self.app:
            self.assertIsNone(self.app.process.poll(), "Portavo has ended by itself")
            self.quit()

    def run(self, result):
        self._output = ""
        super().run(result)
        if not result.wasSuccessful():
            print("\n", *self._output.splitlines()[-_LINES_SHOWN_ON_FAILURE:], sep="\n", file=sys.stderr)

    # The outside world

    def cloud(self, method, command, **arguments):
        return self.sandbox.cloud.control(method, command, **arguments)

    def fault(self, path, **how):
        self.cloud("POST", "faults", path=path, **how)

    def clear_faults(self):
        self.cloud("DELETE", "faults")

    def requests(self, path):
        return [request for request in self.cloud("GET", "requests") if request["path"].startswith(path)]

    def forget_requests(self):
        """All but their tokens."""
        credentials = (request["headers"].get("authorization", "") for request in self.requests("/"))
        self.secrets |= {text.removeprefix("Bearer ") for text in credentials} - {"", self.sandbox.cloud.app_token}
        self.cloud("DELETE", "requests")

    def stop_cloud(self):
        if self.sandbox.cloud.is_running():
            self.forget_requests()
        self.assertEqual(self.sandbox.cloud.stop(), 0, self.sandbox.cloud.log_path.read_text())

    def own(self, *names):
        self.cloud("PUT", "licences", email=ACCOUNT, products=names)

    def product(self, name):
        return self._products[name]

    def add_product(self, name, **traits):
        self._products[name] = self.cloud("POST", "products", name=name, **traits)

    def daemon_status(self):
        return self.sandbox.run_tool("standin_dravo", "status").strip()

    def processes(self, name):
        return [pid for pid, found in audit.processes_of(self.sandbox.root).items() if found == name]

    def kill_helper(self):
        [pid] = self.processes(_HELPER)
        os.kill(pid, signal.SIGKILL)

    # The application

    def launch(self):
        self.app = Application(self.sandbox)

    def start(self):
        """For the first time, up to the sign-in form."""
        self.launch()
        self.app.dismiss_welcome(until="signInForm.visible")

    def start_signed_in(self):
        self.start()
        self.sign_in()

    def sign_in(self):
        self.app.sign_in(ACCOUNT, PASSWORD)
        self.app.wait_until_signed_in()

    def restart(self):
        """With no password given: the user has to be remembered."""
        if self.app:
            self.quit()
        self.launch()
        self.app.wait_until_signed_in()

    def quit(self):
        self.app.run("stop_remote_server")
        self.expect_exit()

    def expect_exit(self, code=0):
        app, self.app = self.app, None
        self.assertEqual(app.wait(), code)
        self.expect(lambda: [name for name in audit.processes_of(self.sandbox.root).values()
                             if name != _HELPER and not name.startswith(_SERVERS)], [])

    def deploy(self, name):
        self.app.wait_for("is_not_installed_product_available", name)
        self.app.run("deploy_not_installed_product", name)

    def install(self, name):
        self.deploy(name)
        self.expect_installed(name)

    def download_a_part(self, name, saves=1):
        """Starts a slow download, and returns while it runs, when aria2c has saved new progress `saves` times."""
        file = self.downloads / self.product(name)["artifacts"][0]["fileName"]
        self.fault("/files/", times=1, bytesPerSecond=_SLOW_BYTES_PER_SECOND)
        self.deploy(name)
        for _ in range(saves):
            before = aria2.saved_pieces(file)
            wait_until(lambda: aria2.saved_pieces(file) > before, "aria2c to save its progress")
        self.assertEqual(self.app.status(name), Status.DOWNLOADING)

    # Expectations, all of which wait

    def expect(self, read, expected):
        seen = None

        def matches():
            nonlocal seen
            seen = read()
            return seen == expected

        with contextlib.suppress(TimeoutError):
            wait_until(matches, expected)
        self.assertEqual(seen, expected)

    def expect_request(self, path):
        wait_until(lambda: self.requests(path), f"a request for {path}")

    def expect_status(self, name, status):
        self.expect(lambda: self.app.status(name), status)

    def expect_list(self, model, names):
        self.expect(lambda: sorted(self.app.rows(model)), sorted(names))

    def expect_message(self, title, text):
        """In the banner, whose description has to contain `text`."""
        def banner():
            shown, description = self.app.message()
            return shown, text if text in description else description

        self.expect(banner, (title, text))

    def expect_installed(self, name, version=None):
        """Listed, registered and on disk. Returns the product's folder."""
        self.expect(lambda: name in self.app.rows(Application.INSTALLED) or self.app.message(), True)
        if version:
            self.expect(lambda: self.app.rows(Application.INSTALLED, "installedVersion").get(name), version)
        folder = self.sandbox.installed_folder(self.product(name))
        self.assertTrue(any(path.stat().st_size for path in folder.rglob("*.dat")), f"{folder} lacks its payload")
        return folder

    def assert_not_installed(self, name):
        self.assertFalse(self.app.run("is_product_installed", name))
        self.assertIsNone(self.sandbox.installed_folder(self.product(name)))

    def assert_resumed(self):
        """The last download did not start from its first byte."""
        self.assertRegex(self.requests("/files/")[-1]["headers"].get("range", ""), r"^bytes=[1-9]\d*-")

    def _audit_stand_ins(self):
        self.stop_cloud()
        self.assertEqual(self.sandbox.tracking.control("GET", "violations"), [])
        self.assertEqual(_text_of(self.sandbox.state / "daemon/faults.log"), "")

    def _audit_root(self):
        self._output = _text_of(self.sandbox.application_output)
        try:
            self.expect(lambda: audit.processes_of(self.sandbox.root), {})
        finally:
            for pid in audit.processes_of(self.sandbox.root):
                os.kill(pid, signal.SIGKILL)
        self.assertEqual(audit.faults_in_output(self._output), [])
        self.assertEqual(audit.files_holding(self.secrets, self.sandbox.root), [])


def _text_of(path):
    return path.read_text(errors="replace") if path.exists() else ""
