import fcntl
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import xmlrpc.client
from pathlib import Path

from harness import Journey
from sandbox import Application, KeywordFailure, wait_until
from sandbox.waiting import DEADLINE_SECONDS


_ANOTHER_USER = 65534


def temporary_folders_held_by(process, place):
    """The folders in `place` that the process holds open: its own, which it holds as long as it runs."""
    return [path for path in map(_opened, Path(f"/proc/{process}/fd").iterdir())
            if path and path.parent == place and path.name.startswith("Portavo-")]


def _opened(descriptor):
    """What the descriptor is open on, unless the process has closed it meanwhile."""
    try:
        return Path(os.readlink(descriptor))
    except FileNotFoundError:
        return None


def is_held(folder):
    """Whether a run or a program that it handed the folder to still holds it, as the next start asks."""
    descriptor = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    try:
        fcntl.flock(descriptor, fcntl.LOCK_EX | fcntl.LOCK_NB)
        return False
    except BlockingIOError:
        return True
    finally:
        os.close(descriptor)


def post(body, length=None):
    return b"POST / HTTP/1.1\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: %d\r\n\r\n%b" % (
        length or len(body), body)


class StartupJourney(Journey):
    def hand_over_a_newer_version(self):
        """Starts with a newer version in the cloud, which the run downloads and hands to the updater as it ends.
        Returns the newer version, the run's process and what the updater was handed."""
        update = self.cloud("POST", "releases", product="Portavo", version="9.1.0")
        self.fault("/files/", hold=True)
        self.launch()
        pid = self.app.process.pid
        self.app.dismiss_welcome(until="selfUpdateScreen.visible")
        self.expect_request("/files/")
        self.clear_faults()
        self.expect_exit()
        record = self.sandbox.root / "var/log/updater.json"
        wait_until(record.exists, "the updater")
        return update, pid, json.loads(record.read_text())

    def test_hand_a_newer_version_to_the_updater(self):
        update, pid, handed = self.hand_over_a_newer_version()
        # A copy that only the user may reach, which outlives the run.
        installer = Path(handed.get("installer", ""))
        self.assertEqual(handed, {"pid": pid, "installer": str(installer), "version": "9.1.0.0",
                                  "bundle": str(self.sandbox.build / "Portavo.app")})
        self.assertEqual(installer.name, update["fileName"])
        self.assertEqual(installer.parent.parent, self.sandbox.root / "tmp")
        self.assertEqual(installer.parent.stat().st_mode & 0o777, 0o700)
        self.assertEqual(installer.read_bytes(), (self.downloads / update["fileName"]).read_bytes())

    def test_start_again_after_runs_that_were_killed_and_one_that_handed_over(self):
        shared = self.sandbox.root / "tmp"
        killed = []
        for _ in range(3):
            self.launch()
            self.assertEqual([str(folder) for folder in killed if folder.exists()], [])
            killed += temporary_folders_held_by(self.app.process.pid, shared)
            self.app.process.kill()
            self.expect_exit(-signal.SIGKILL)
        self.assertEqual(len(killed), 3)
        self.assertTrue(killed[-1].is_dir(), "a run that is killed leaves its folder")

        _, _, record = self.hand_over_a_newer_version()
        handed = Path(record.get("installer", "")).parent
        wait_until(lambda: not is_held(handed), "the end of the updater")

        self.sandbox.environment["QV_CLIENT_SELF_UPDATE"] = "skip"
        self.launch()
        [own] = temporary_folders_held_by(self.app.process.pid, shared)
        self.assertEqual([str(folder) for folder in (*killed, handed) if folder.exists()], [])
        self.assertTrue(own.is_dir())
        # A second start hands over to the first, and leaves its folder alone.
        self.assertEqual(self.sandbox.launch(["--robotRpc"]).wait(DEADLINE_SECONDS), 0)
        self.assertTrue(own.is_dir())
        self.quit()

    def test_a_taken_port_a_second_start_and_damaged_settings(self):
        with socket.create_server(Application.ADDRESS):
            self.assertEqual(self.sandbox.launch(["--robotRpc"]).wait(DEADLINE_SECONDS), 1)
        self.assertIn("can't bind to port for robotframework", self.sandbox.application_output.read_text())

        self.start_signed_in()
        self.assertEqual(self.sandbox.launch(["--robotRpc"]).wait(DEADLINE_SECONDS), 0)
        self.install("Quillon Delay")
        self.quit()

        self.sandbox.settings_file.write_text("<plist><dict><key>HideWelcomeScreen")
        self.launch()
        self.app.wait_for("welcomeScreen.visible")
        self.assertEqual(self.app.run("preferences.downloadLocation"), f"file://{self.downloads}")

    def test_start_and_hand_over_beside_what_another_user_made_in_a_shared_temporary_folder(self):
        shared = self.sandbox.root / "tmp"
        shared.mkdir(exist_ok=True)
        shared.chmod(0o1777)
        squatted = shared / f"Portavo-{os.geteuid()}"
        squatted.mkdir()
        for name in ("Portavo.lock", "Portavo.socket"):
            (squatted / name).write_text("theirs")
        planted = [squatted, *squatted.iterdir()]
        for path in planted:
            os.lchown(path, _ANOTHER_USER, _ANOTHER_USER)

        self.start_signed_in()
        # A second start that found no first one would take the automation port and end with 1.
        self.assertEqual(self.sandbox.launch(["--robotRpc"]).wait(DEADLINE_SECONDS), 0)
        self.install("Quillon Delay")
        self.quit()

        self.assertEqual({path.name: (path.lstat().st_uid, path.read_text() if path.is_file() else "")
                          for path in squatted.iterdir()},
                         {"Portavo.lock": (_ANOTHER_USER, "theirs"), "Portavo.socket": (_ANOTHER_USER, "theirs")})
        self.assertEqual(squatted.lstat().st_uid, _ANOTHER_USER)

    def test_start_sign_in_and_install_with_the_temporary_place_behind_a_link_of_ours(self):
        # As on the system that the root stands for: "tmp" leads to "private/tmp", shared and sticky.
        shared = self.sandbox.root / "private/tmp"
        shared.mkdir(parents=True, exist_ok=True)
        shared.chmod(0o1777)
        place = self.sandbox.root / "tmp"
        if place.is_dir() and not place.is_symlink():
            for entry in place.iterdir():
                entry.rename(shared / entry.name)
            place.rmdir()
        place.symlink_to("private/tmp")

        self.start_signed_in()
        self.install("Quillon Delay")
        self.quit()
        self.assertTrue(place.is_symlink())

    def test_refuse_a_temporary_place_behind_a_link_of_another_user_and_say_what_to_do(self):
        theirs = self.sandbox.root / "their tmp"
        theirs.mkdir()
        theirs.chmod(0o1777)
        place = self.sandbox.root / "tmp"
        if place.is_dir() and not place.is_symlink():
            shutil.rmtree(place)
        place.symlink_to(theirs)
        for path in (theirs, place):
            os.lchown(path, _ANOTHER_USER, _ANOTHER_USER)

        self.assertEqual(self.sandbox.launch().wait(DEADLINE_SECONDS), 1)
        self.assertIn(f"Portavo cannot start: it may not keep its temporary files in the folder {place} (it is a link "
                      "of another user, who could turn it elsewhere at any time). Remove the link, and Portavo makes a "
                      "folder of your own there when it starts again.\n", self.sandbox.application_output.read_text())
        self.assertEqual(list(theirs.iterdir()), [])

    def test_say_which_standard_folder_could_not_be_made(self):
        for name, make in (("a named pipe", os.mkfifo), ("a device", lambda path: path.symlink_to("/dev/null"))):
            with self.subTest(name):
                if self.downloads.is_dir() and not self.downloads.is_symlink():
                    shutil.rmtree(self.downloads)
                else:
                    self.downloads.unlink(missing_ok=True)
                make(self.downloads)
                self.assertEqual(self.sandbox.launch().wait(DEADLINE_SECONDS), 1)
                self.assertIn(f"Portavo cannot start: the folder {self.downloads} could not be created "
                              f"({name} is in its place).\n", self.sandbox.application_output.read_text())
        self.downloads.unlink()

    def test_start_with_the_defaults_when_the_settings_are_a_named_pipe(self):
        self.sandbox.settings_file.parent.mkdir(parents=True, exist_ok=True)
        self.sandbox.settings_file.unlink(missing_ok=True)
        os.mkfifo(self.sandbox.settings_file)
        self.launch()
        self.app.wait_for("welcomeScreen.visible")
        self.assertEqual(self.app.run("preferences.downloadLocation"), f"file://{self.downloads}")
        self.assertIn("it is not a regular file", self.sandbox.application_output.read_text())

    def test_replace_a_named_pipe_for_the_product_information(self):
        hints = self.sandbox.root / "Library/Application Support/Velmora/Mosswick/Portavo.xml"
        hints.parent.mkdir(parents=True, exist_ok=True)
        os.mkfifo(hints)
        self.start_signed_in()
        self.expect(lambda: "not read: it is a named pipe" in self.sandbox.application_output.read_text(), True)
        # Replaced like a damaged file, so that the products that it describes are listed.
        self.expect(lambda: hints.is_file() and "</ProductHints>" in hints.read_text(), True)
        self.expect(lambda: len(self.app.rows(Application.NOT_INSTALLED)) > 1, True)
        self.expect(lambda: "without a backup: it is no plain file" in self.sandbox.application_output.read_text(), True)

    def test_a_second_sandbox_names_the_ports_that_the_first_holds_and_starts_nothing(self):
        # This journey's sandbox holds the daemon's ports, as one that a second scripts/run meets on the same loopback.
        root = Path(self.enterContext(tempfile.TemporaryDirectory(prefix="portavo second ")))
        second = subprocess.Popen([sys.executable, "-B", "-m", "sandbox", "--build", self.sandbox.build, "--root", root],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, start_new_session=True)
        try:
            said, complained = second.communicate(timeout=DEADLINE_SECONDS)
        except subprocess.TimeoutExpired:
            second.terminate()
            second.communicate()
            self.fail("The second sandbox went on to open the window")

        self.assertEqual(second.returncode, 1)
        self.assertIn("Port 5146 is taken", complained)
        self.assertIn("Port 5563 is taken", complained)
        self.assertNotIn("Port 7865", complained)
        self.assertIn("with-own-network", complained)
        self.assertNotIn("Sign in as", said)
        self.assertEqual(list((root / "var/standins").iterdir()), [])

    def test_start_with_named_pipes_for_the_logs_and_the_locks(self):
        settings_lock = self.sandbox.settings_file.with_name(self.sandbox.settings_file.name + ".lock")
        for pipe in (self.sandbox.home / "Library/Logs/Velmora/Portavo_1.log", self.sandbox.root / "var/log/system.log",
                     self.sandbox.home / "Library/Caches/com.velmora.Portavo/Portavo.lock", settings_lock):
            pipe.parent.mkdir(parents=True, exist_ok=True)
            pipe.unlink(missing_ok=True)
            os.mkfifo(pipe)
        # A domain that others may write is named in the system log.
        shared = self.sandbox.home / "Library/Preferences/com.velmora.Shared.plist"
        shared.parent.mkdir(parents=True, exist_ok=True)
        shared.touch()
        shared.chmod(0o666)
        self.start_signed_in()
        self.assertIn("it is no lock that Portavo made", self.sandbox.application_output.read_text())

    def test_survive_bad_automation_requests(self):
        self.start_signed_in()
        half_sent = self.enterContext(socket.create_connection(Application.ADDRESS))
        half_sent.sendall(post(b"<methodCall>", length=1000))

        for request, answer in ((post(b"<methodCall><methodName>"), b"<fault>"),
                                (post(b"<methodCall>", length=2**40), b""),
                                (b"\xff\x00 no HTTP\r\n\r\n", b"")):
            with self.subTest(request), socket.create_connection(Application.ADDRESS, DEADLINE_SECONDS) as connection:
                connection.sendall(request)
                with connection.makefile("rb") as reply:
                    text = reply.read()
                self.assertIn(answer, text)
                self.assertEqual(b" 200 " in text, bool(answer))

        for call in (["no_such_keyword"], ["login_user_to_api", 1, 2], ["is_product_installed"], ["login.login", 1, 2],
                     ["downloader.pause", {"a": []}], ["fullProductsModel:name", 1000], ["fullProductsModel:name", "x"],
                     ["preferences.downloadLocation =", 3]):
            with self.subTest(call), self.assertRaises(xmlrpc.client.Fault):
                self.app.run(*call)
        with self.assertRaisesRegex(xmlrpc.client.Fault, "-32601"):
            self.app.server.no_such_method()
        with self.assertRaisesRegex(KeywordFailure, "Couldn't find product: sivort$"):
            self.app.run("deploy_not_installed_product", "sivort")

        self.install("Sivort")
