import json
import subprocess
import urllib.error
import urllib.request

from .waiting import DEADLINE_SECONDS

_WITHOUT_PROXY = urllib.request.build_opener(urllib.request.ProxyHandler({}))


class StartFailure(RuntimeError):
    pass


class StandIn:
    """A running stand-in program. Each prints one line, its `greeting`, when it is ready."""

    def __init__(self, command, environment, log_path):
        self.log_path = log_path
        # A session of its own keeps Ctrl-C from ending it before the application has said goodbye.
        with open(log_path, "w") as log:
            self._process = subprocess.Popen(command, env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                             stderr=log, text=True, start_new_session=True)
        self.greeting = self._process.stdout.readline().strip()
        if not self.greeting:
            self.stop()
            raise StartFailure(f"{command[0].name} did not start: {log_path.read_text().strip()}")

    def is_running(self):
        return self._process.poll() is None

    def stop(self):
        """Returns the exit code, which is not 0 if the stand-in saw a request that broke its protocol."""
        self._process.terminate()
        self._process.stdout.close()
        return self._process.wait(DEADLINE_SECONDS)


class HttpStandIn(StandIn):
    """A stand-in that takes commands under /control/. The subclass sets `port`."""

    port = None

    def control(self, method, command, **arguments):
        body = json.dumps(arguments).encode() if method in ("POST", "PUT") else None
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/control/{command}", body,
                                         {"Content-Type": "application/json"}, method=method)
        try:
            with _WITHOUT_PROXY.open(request, timeout=DEADLINE_SECONDS) as reply:
                return json.loads(reply.read() or "null")
        except urllib.error.HTTPError as error:
            raise RuntimeError(f"{method} {command}: {error.read().decode()}") from None


class Cloud(HttpStandIn):
    def __init__(self, *arguments):
        super().__init__(*arguments)
        fields = dict(field.split("=") for field in self.greeting.split())
        self.port = int(fields["port"])
        self.app_token = fields["token"]


class Tracking(HttpStandIn):
    def __init__(self, *arguments):
        super().__init__(*arguments)
        self.port = int(self.greeting)
