import contextlib
import json
import os
import plistlib
import signal
import subprocess
import sys
from pathlib import Path

from .standin import Cloud, StandIn, StartFailure, Tracking
from .waiting import DEADLINE_SECONDS, wait_until

ACCOUNT = "demo@velmora.example"
PASSWORD = "demo"

_LOOPBACK = "127.0.0.1"


class Sandbox:
    """A root with the stand-in tools in it, the stand-in services around it, and settings that point at them.

    Entering starts the services; leaving ends them, the helper tool and every application that was launched.
    The folder stays, and can be entered again.
    """

    def __init__(self, build, root, products=0):
        self.build = Path(build).resolve()
        self.root = Path(root).resolve()
        self.home = self.root / Path.home().relative_to("/")
        self.state = self.root / "var/standins"
        self.environment = {**os.environ, "PORTAVO_ROOT": str(self.root), "no_proxy": _LOOPBACK}
        self.cloud = self.tracking = self.daemon = None
        self._products = products
        self._cleanup = contextlib.ExitStack()

    def __enter__(self):
        with self._cleanup:
            self.state.mkdir(parents=True, exist_ok=True)
            self.run_tool("standin_tool", "install-tools", self.root)
            self._start_daemon()
            self._start_tracking()
            self.start_cloud()
            self._cleanup.callback(lambda: self.cloud.stop())
            self._cleanup.callback(self.run_tool, "standin_system", "stop-helper")
            self._cleanup = self._cleanup.pop_all()
        return self

    def __exit__(self, *exception):
        self.close()

    def close(self):
        self._cleanup.close()

    def launch(self, arguments=(), **options):
        """Starts Portavo, whose terminal output goes to `application_output`. `options` are those of Popen."""
        program = self.build / "Portavo.app/Contents/MacOS/Portavo"
        with open(self.application_output, "a") as output:
            options = {"stderr": output, **options}
            process = subprocess.Popen([program, *arguments], env=self.environment, **options)
        self._cleanup.callback(_end, process)
        return process

    @property
    def application_output(self):
        return self.state / "application.log"

    def run_tool(self, name, *arguments):
        """Runs one of the build's programs on this root, and returns its output."""
        return subprocess.run([self.build / "bin" / name, *arguments], env=self.environment, check=True, text=True,
                              stdout=subprocess.PIPE, start_new_session=True).stdout

    def catalogue(self, command, *arguments):
        products = ["--products", str(self._products)]
        return json.loads(self.run_tool("standin_catalogue_tool", command, *products, *arguments))

    def preferences(self, domain):
        """The values that an installer wrote for all users."""
        return _read_property_list(self.preferences_file(domain))

    def preferences_file(self, domain):
        return self.root / f"Library/Preferences/{domain}.plist"

    def installed_folder(self, product):
        """Where a product of the catalogue is registered, if it is."""
        values = self.preferences(f"com.velmora.{product['regKey']}")
        colon_path = values.get("ContentDir") or values.get("InstallDir")
        if not colon_path:
            return None
        _boot_volume, *levels = colon_path.split(":")
        return Path("/", *(level.replace("/", ":") for level in levels))

    def settings(self):
        return _read_property_list(self.settings_file)

    def change_settings(self, **values):
        """Only while the application is not running."""
        self.settings_file.parent.mkdir(parents=True, exist_ok=True)
        self.settings_file.write_bytes(plistlib.dumps({**self.settings(), **values}))

    def start_cloud(self):
        """After `cloud.stop()`, starts it again where the application expects it."""
        port = ["--port", str(self.cloud.port)] if self.cloud else []
        first = not self.cloud
        self.cloud = self._start(Cloud, "standin_cloud", "--state", self.state / "cloud", "--products",
                                 str(self._products), *port)
        if first:
            self.change_settings(ApiScheme="http", ApiHost=_LOOPBACK, ApiPort=self.cloud.port,
                                 ApiAppToken=self.cloud.app_token)

    @property
    def settings_file(self):
        return self.home / "Library/Preferences/com.velmora.Portavo.plist"

    def _start(self, kind, name, *arguments):
        return kind([self.build / "bin" / name, *arguments], self.environment, self.state / f"{name}.log")

    def _start_tracking(self):
        self.tracking = self._start(Tracking, "standin_tracking", "--point-application-here")
        self._cleanup.callback(self.tracking.stop)

    def _start_daemon(self):
        self.run_tool("standin_dravo", "install", "--state", self.state / "daemon")
        self._cleanup.callback(self._stop_relaunched_daemon)
        try:
            self.daemon = self._start(StandIn, "standin_dravo")
            self._cleanup.callback(self.daemon.stop)
        except StartFailure as failure:
            # Its ports are fixed, so another sandbox's daemon serves this one too.
            print(failure, file=sys.stderr)

    def _stop_relaunched_daemon(self):
        """A daemon that the application started is nobody's child."""
        pid_file = self.state / "daemon/daemon.pid"
        with contextlib.suppress(FileNotFoundError, ProcessLookupError):
            pid = int(pid_file.read_text())
            if Path(f"/proc/{pid}/exe").readlink().name == "standin_dravo":
                os.kill(pid, signal.SIGTERM)
                wait_until(lambda: not pid_file.exists(), "the daemon to end")


def _read_property_list(path):
    try:
        return plistlib.loads(path.read_bytes())
    except Exception:  # plistlib lets its parsers' own errors through; the application reads all of these as empty
        return {}


def _end(process):
    process.terminate()
    try:
        process.wait(DEADLINE_SECONDS)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
