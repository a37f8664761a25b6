"""The fault drills. In each the user gets a clear message or a recovery, no product is listed as installed that is not,
and the next attempt succeeds."""

import html
import http.server
import os
import signal
import sys
import threading
from pathlib import Path

from harness import ACCOUNT, PASSWORD, HeldInstaller, Journey, SmallDisk
from sandbox import Status, wait_until
from sandbox.waiting import DEADLINE_SECONDS

PRODUCT = "Lumbra"
_METALINK_LIMIT = 16 * 1024 * 1024
# What no HTTP server library sends: header lines without end, or one chunk that declares 256 MiB, 1 GiB or 2 GiB - 1.
HOSTILE = ({"endlessHeaders": True}, *({"hugeChunk": size} for size in (1 << 28, 1 << 30, (1 << 31) - 1)))
# What one hostile reply may add to the peak: its limit, of 64 MiB at most, and half as much again while its buffer
# grows. Holding one chunk whole, as the application once did, would add twice the chunk: gigabytes.
MOST_HELD_MIB = 96
# What the application's own work may add beside them.
FEW_MIB = 32
# How long the transport lets an exchange crawl below its slowest rate, and the time to notice.
CRAWL_SECONDS = 60 + DEADLINE_SECONDS


class FaultDrill(Journey):
    def expect_failed_download(self, reason):
        self.expect_status(PRODUCT, Status.DOWNLOAD_FAILED)
        self.expect_message("Download failed", f"Downloading {PRODUCT} failed: {reason}")
        self.assert_not_installed(PRODUCT)

    def peak_mib(self):
        """The application's peak resident memory so far."""
        status = Path(f"/proc/{self.app.process.pid}/status").read_text()
        [kibibytes] = [line.split()[1] for line in status.splitlines() if line.startswith("VmHWM:")]
        return int(kibibytes) / 1024

    def refresh_ended(self):
        enabled, running = self.app.run_at_once(["applicationState.globalRefreshEnabled"],
                                                ["applicationState.globalRefreshRunning"])
        return enabled and not running

    def test_hostile_servers_leave_the_peak_flat(self):
        self.start_signed_in()
        self.app.wait_for("is_not_installed_product_available", PRODUCT)
        normal = self.peak_mib()
        peaks = []
        most_at_once = 1
        for how in HOSTILE:
            # Every cloud call of a refresh, several of them at once.
            self.forget_requests()
            self.fault("/v1/", **how)
            self.app.refresh()
            wait_until(lambda: self.requests("/v1/"), "the refresh's calls")
            wait_until(self.refresh_ended, "the refresh to end")
            most_at_once = max(most_at_once, len(self.requests("/v1/")))
            self.clear_faults()

            # The metalink of an installation, which ends with a message.
            self.forget_requests()
            self.fault("/v1/download/metalinks/", times=1, **how)
            self.deploy(PRODUCT)
            self.expect_request("/v1/download/metalinks/")
            self.expect_failed_download("The answer of the download server could not be used.")
            self.clear_faults()
            peaks.append(self.peak_mib())
        print(f"Peak {normal:.0f} MiB signed in, then {', '.join(f'{peak:.0f}' for peak in peaks)} MiB, with "
              f"{most_at_once} calls in a refresh", file=sys.stderr)
        self.assertLess(max(peaks) - normal, most_at_once * MOST_HELD_MIB + FEW_MIB)

        # The tracking service's configuration is fetched at every start, and its events are posted.
        tracking = self.sandbox.tracking
        for command in ("hostile", "hostile?chunk=2147483647"):
            before = tracking.control("GET", "hostile")
            tracking.control("POST", command)
            self.restart()
            wait_until(lambda: tracking.control("GET", "hostile") > before, "the hostile tracking reply")
            print(f"Peak {self.peak_mib():.0f} MiB after a start against {command}", file=sys.stderr)
            self.assertLess(self.peak_mib() - normal, FEW_MIB)
        tracking.control("POST", "recover")

        self.install(PRODUCT)

    def expect_message_as_text(self, title, text):
        """In the banner, whose description has to hold no markup of the name's and read `text` among the rest."""
        def banner():
            shown, description = self.app.message()
            read = html.unescape(description)
            return shown, text if text in read and "<img" not in description else description

        self.expect(banner, (title, text))

    def test_application_killed_in_mid_download(self):
        self.start_signed_in()
        self.download_a_part(PRODUCT)
        self.app.process.kill()
        self.expect_exit(-signal.SIGKILL)

        self.restart()
        self.assert_not_installed(PRODUCT)
        self.install(PRODUCT)
        self.assert_resumed()

    def test_download_tool_killed_in_mid_download(self):
        self.start_signed_in()
        self.download_a_part(PRODUCT)
        # As the system's out-of-memory killer would.
        [aria2c] = self.processes("aria2c")
        os.kill(aria2c, signal.SIGKILL)
        self.expect_failed_download("the downloader ended unexpectedly")
        self.assertIn("aria2c was ended by signal 9 (SIGKILL)", self.sandbox.application_output.read_text())

        self.install(PRODUCT)
        self.assert_resumed()

    def test_helper_killed_in_mid_installation(self):
        self.start_signed_in()
        with HeldInstaller(self.sandbox) as installer:
            self.deploy(PRODUCT)
            installer.wait_until_reached()
            self.kill_helper()
            installer.kill()
        self.expect_status(PRODUCT, Status.INSTALL_FAILED)
        self.expect_message("Install failed", f"Installing {PRODUCT} failed")
        self.assert_not_installed(PRODUCT)

        self.restart()
        self.install(PRODUCT)

    def test_cloud_failing_or_gone_at_sign_in(self):
        def refusal():
            self.app.run("login.reset")
            self.app.sign_in(ACCOUNT, PASSWORD)
            return self.app.wait_for_refusal()

        self.start()
        self.fault("/v1/auth/", status=500)
        self.assertIn("status code 500", refusal())
        self.stop_cloud()
        self.assertIn("network error", refusal())

        self.sandbox.start_cloud()
        self.sign_in()
        self.install(PRODUCT)

    def test_cloud_dripping_its_answers(self):
        # A byte a second, so never idle for long, and far below the slowest rate that the transport allows.
        self.start()
        self.fault("/v1/auth/", bytesPerSecond=1)
        self.app.sign_in(ACCOUNT, PASSWORD)
        self.assertIn("network error", self.app.wait_for_refusal(seconds=CRAWL_SECONDS))
        self.clear_faults()
        self.app.run("login.reset")
        self.sign_in()

        # The card shows the network problem that a silent server gives, and tries again until the cloud answers.
        self.fault("/v1/download/metalinks/", bytesPerSecond=1)
        self.deploy(PRODUCT)
        wait_until(lambda: self.app.status(PRODUCT) == Status.DOWNLOAD_PROBLEM, "the crawling metalink to fail",
                   seconds=CRAWL_SECONDS)
        self.clear_faults()
        self.expect_installed(PRODUCT)

    def test_cloud_gone_at_the_start(self):
        self.stop_cloud()
        self.launch()
        self.assertIn("check your internet connection", self.app.dismiss_welcome(until="selfUpdate.error"))

        self.sandbox.start_cloud()
        self.app.run("retrySelfUpdateButton.press")
        self.app.wait_for("signInForm.visible")
        self.sign_in()
        self.install(PRODUCT)

    def test_cloud_failing_or_gone_in_mid_download(self):
        self.start_signed_in()
        self.download_a_part(PRODUCT)
        self.stop_cloud()
        self.expect_failed_download("")

        self.sandbox.start_cloud()
        for path, reason in (("/v1/download/metalinks/", "Could not reach the download server"),
                             ("/files/", "HTTP response header was bad")):
            self.fault(path, status=500)
            self.deploy(PRODUCT)
            self.expect_failed_download(reason)
            self.clear_faults()

        self.install(PRODUCT)
        self.assert_resumed()

    def test_metalink_larger_than_a_metalink_may_be(self):
        self.start_signed_in()
        self.fault("/v1/download/metalinks/", times=1, body="x" * (_METALINK_LIMIT + 1))
        self.deploy(PRODUCT)
        self.expect_failed_download("The answer of the download server could not be used.")
        self.assertIn("larger than 16 MiB", self.sandbox.application_output.read_text())

        self.install(PRODUCT)

    def test_tokens_expire_and_are_revoked(self):
        self.start_signed_in()
        self.app.wait_for("is_not_installed_product_available", PRODUCT)
        self.cloud("POST", "tokens/expire")
        self.install("Sivort")
        self.assertEqual({request["status"] for request in self.requests("/v1/auth/refresh_token")}, {200})

        self.cloud("POST", "tokens/revoke")
        self.deploy(PRODUCT)
        self.app.wait_for("signInForm.visible")
        self.assert_not_installed(PRODUCT)

        self.sign_in()
        self.install(PRODUCT)

    def test_wrong_bytes_from_the_file_server(self):
        self.start_signed_in()
        self.fault("/files/", times=1, wrongBytes=True)
        self.deploy(PRODUCT)
        self.expect_failed_download("checksum validation failed")
        self.assertEqual(list(self.downloads.iterdir()), [])

        self.install(PRODUCT)

    def test_disk_too_small_and_then_full(self):
        disk = self.enterContext(SmallDisk(self.downloads, 20_000_000))
        self.start_signed_in()
        disk.fill()
        self.deploy(PRODUCT)
        self.expect_message("Installation has been prevented", "You do not have enough free drive space")
        self.assertEqual(self.requests("/files/"), [])

        disk.make_room()
        # The full disk takes the last save with it.
        self.download_a_part(PRODUCT, saves=2)
        disk.fill()
        self.clear_faults()
        self.expect_failed_download("not enough disk space available")

        disk.make_room()
        self.install(PRODUCT)
        self.assert_resumed()

    def test_names_full_of_shell_characters(self):
        # A file's name can hold no slash, so the command finds its way by the environment.
        trap = 'cd "$PORTAVO_ROOT"&&touch ran'
        names = {f'{kind} $({trap}) `{trap}`; "{trap}" & | \\ * <b> é': (kind, packaging)
                 for kind, packaging in (("application", "dmg"), ("plugin", "zip"), ("content", "iso"))}
        names[f"-x; {trap} #%1"] = ("application", "pkg")
        names[f"Bo's Keys; {trap}; echo '"] = ("application", "dmg")
        for name, (kind, packaging) in names.items():
            self.add_product(name, kind=kind, packaging=packaging)
        self.own(*names)

        self.start_signed_in()
        for name in names:
            self.install(name)
        self.assertEqual(list(self.sandbox.root.rglob("ran")), [])

    def test_markup_in_a_name_is_shown_as_text(self):
        lure = self.enterContext(Lure())
        name = f'Lure <img src="{lure.address}/name.png"> <a href="{lure.address}/link">here</a> & "more"'
        self.add_product(name, kind="application", packaging="dmg")
        self.own(name)

        self.start_signed_in()
        self.fault("/files/", times=1, status=500)
        self.deploy(name)
        self.expect_message_as_text("Download failed", f"Downloading {name} failed: ")
        self.install(name)
        self.expect_message_as_text("Install successful", f"{name} was successfully installed")

        # Whatever the window would have fetched, it would have asked for by the time that it has ended.
        self.quit()
        self.assertEqual(lure.requests, [])

    def test_quit_at_any_moment(self):
        self.launch()
        self.quit()
        self.start_signed_in()
        self.quit()

        for path in ("/v1/download/updates/", "/static/phints", "/v1/auth/refresh_token", "/v1/users/me/products",
                     "/v1/download/me/", "/v1/resources/", "/artwork/"):
            self.forget_requests()
            self.fault(path, hold=True)
            self.launch()
            self.expect_request(path)
            self.quit()
            self.clear_faults()
        # That is how a call ends whose time-out was waited for.
        self.assertNotIn("network error", self.sandbox.application_output.read_text())

        # The window refuses to close during a download or an installation, but the keyword does not.
        self.restart()
        self.fault("/files/", bytesPerSecond=1024)
        self.deploy(PRODUCT)
        self.expect_request("/files/")
        self.quit()
        self.clear_faults()

        self.restart()
        with HeldInstaller(self.sandbox) as installer:
            self.deploy(PRODUCT)
            installer.wait_until_reached()
            self.app.run("stop_remote_server")
        self.expect_exit()

        self.restart()
        self.expect_installed(PRODUCT)


class Lure(http.server.ThreadingHTTPServer):
    """A server on the loopback interface that records what is asked of it, as the address that a name may name."""

    def __init__(self):
        self.requests = []
        lure = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                lure.requests.append(self.path)
                self.send_error(404)

            def log_message(self, *_):
                pass

        super().__init__(("127.0.0.1", 0), Handler)
        self.address = "http://127.0.0.1:%d" % self.server_address[1]

    def __enter__(self):
        threading.Thread(target=self.serve_forever, daemon=True).start()
        return self

    def __exit__(self, *exception):
        self.shutdown()
        self.server_close()
