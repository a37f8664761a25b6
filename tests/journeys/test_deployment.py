import json
import shutil
import subprocess
from pathlib import Path

from harness import HeldInstaller, Journey, Notifications
from sandbox import Application, Status, wait_until

PLAYER = "Tessaro Player"


class DeploymentJourney(Journey):
    def test_install_then_restart_and_update(self):
        self.start_signed_in()
        notifications = self.enterContext(Notifications())

        # The second product waits behind the first, so that each of its statuses lasts until we have seen it.
        self.fault("/files/", stallAfterBytes=1024)
        with HeldInstaller(self.sandbox):
            self.deploy("Sivort")
            self.deploy("Tambrel")
            self.expect_status("Sivort", Status.DOWNLOADING)
            self.expect_status("Tambrel", Status.DOWNLOAD_QUEUED)
            self.clear_faults()
            self.expect_status("Sivort", Status.INSTALLING)
            self.expect_status("Tambrel", Status.INSTALL_QUEUED)
            self.assert_not_installed("Sivort")

        for name, version in (("Sivort", "1.5.0"), ("Tambrel", "2.9.1")):
            self.expect_status(name, Status.INSTALLED)
            folder = self.expect_installed(name, version)
            self.assertEqual(folder, self.sandbox.root / "Applications/Velmora" / name)
            self.assertEqual(notifications.next(), ["productInstallationDone", self.product(name)["upid"]])
        self.expect_message("Install successful", "Tambrel was successfully installed")
        self.expect(lambda: list(self.downloads.iterdir()), [])
        self.quit()
        self.check_usage_events("Tambrel")

        self.cloud("POST", "releases", product="Sivort", version="1.6.0")
        self.restart()
        notifications = self.enterContext(Notifications())
        self.expect_list(Application.UPDATES, ["Sivort"])
        self.assertFalse(self.app.run("is_not_installed_product_available", "Sivort"))
        self.app.run("deploy_update", "Sivort")
        self.app.wait_for("has_update_installation_finished", "Sivort")
        self.assertEqual(self.app.run("get_update_deployment_status", "Sivort"), 24)
        self.expect_message("Update successful", "Sivort was successfully updated")
        folder = self.expect_installed("Sivort", "1.6.0")
        self.assertIn("1.6.0", (folder / "Sivort.app/Contents/Info.plist").read_text())
        self.assertEqual(notifications.next(), ["productInstallationDone", self.product("Sivort")["upid"]])

    def check_usage_events(self, name):
        events = [{"event": event["event"], **event["properties"]}
                  for event in self.sandbox.tracking.control("GET", "events")]
        self.assertEqual([events[1]["event"], events[-1]["event"]], ["Application start", "Application end"])

        [attempt] = (event for event in events if event.get("product_name") == name)
        steps = [event for event in events if event.get("installation_id") == attempt["installation_id"]]
        self.assertEqual([(step["event"], step.get("success")) for step in steps],
                         [("Installation attempt", None), ("Disk space check", "True"), ("Start download", "True"),
                          ("Download ended", "True"), ("Start installation", "True"), ("Installation ended", "True")])
        self.assertEqual(steps[3]["downloaded_data_mb"], self.product(name)["artifacts"][0]["fileSize"] // 2**20)

    def test_pause_and_resume(self):
        name = "Fjellra Strings"
        self.start_signed_in()
        self.download_a_part(name)
        self.app.run("downloader.pause", self.product(name)["upid"])
        self.expect_status(name, Status.PAUSED)
        self.assertEqual(self.processes("aria2c"), [])

        self.install(name)
        self.assert_resumed()

    def test_cancel_in_each_phase_then_install(self):
        name = "Pellion"
        self.own(name, "Lumbra")
        upid = self.product(name)["upid"]

        def cancel():
            self.app.run("downloader.cancel", upid)
            self.expect_status(name, Status.NONE)
            self.expect(lambda: list(self.downloads.glob(f"{name}*")), [])
            self.assert_not_installed(name)

        self.start_signed_in()
        self.fault("/files/", bytesPerSecond=1024)
        self.deploy(name)
        wait_until(lambda: any(self.downloads.iterdir()), "the partial file")
        cancel()

        self.deploy(name)
        wait_until(lambda: any(self.downloads.iterdir()), "the partial file")
        self.app.run("downloader.pause", upid)
        self.expect_status(name, Status.PAUSED)
        cancel()

        self.deploy("Lumbra")
        self.deploy(name)
        self.expect_status(name, Status.DOWNLOAD_QUEUED)
        cancel()

        self.clear_faults()
        self.expect_installed("Lumbra")
        self.assert_not_installed(name)
        self.install(name)

    def test_install_all_then_update_all(self):
        # Every kind of product and every kind of package.
        names = ["Tessaro", "Lumbra", "Keyvra Control", "Nimbrel Reverb", "Ambrel Keys", "Brennock Choirs"]
        self.own(*names[1:])
        self.start_signed_in()
        self.expect_list(Application.NOT_INSTALLED, [PLAYER, *names[1:]])
        self.app.wait_for("installAllButton.enabled")
        self.app.run("installAllButton.press")
        self.app.wait_for("firstInstallationDialog.visible")
        self.app.run("firstInstallationDialogAcceptButton.press")
        for name in names:
            self.expect_installed(name)
        self.expect(lambda: self.app.run("installAllButton.enabled"), False)

        updates = {"Lumbra": "6.3.2", "Nimbrel Reverb": "1.1.0"}
        self.app.refresh()
        self.expect_list(Application.UPDATES, updates)
        self.app.run("availableUpdatesButton.press")
        self.app.wait_for("updateAllButton.enabled")
        self.app.run("updateAllButton.press")
        for name, version in updates.items():
            self.expect_installed(name, version)

    def on_medium(self):
        """The products that the list offers from a medium."""
        rows = self.app.rows(Application.NOT_INSTALLED, "localInstallMediaName")
        return sorted(name for name, medium in rows.items() if medium)

    def test_install_from_a_medium(self):
        self.own("Ulvarra Studio", "Lumbra")
        members = ["Ambrel Keys", "Quillon Delay", "Sivort", PLAYER]
        self.start_signed_in()
        self.expect_list(Application.NOT_INSTALLED, [*members, "Lumbra"])
        medium = Path(self.sandbox.catalogue("medium", "--oldest")["folder"])
        self.expect(self.on_medium, members)

        self.install("Ambrel Keys")
        self.assertEqual(self.requests("/files/"), [])

        # The medium's player is out of date, so its update comes from the cloud and is installed right after it.
        self.deploy(PLAYER)
        self.expect_installed("Tessaro", "6.2.1")
        self.expect_message("Install successful", "Tessaro")
        # Its row ends with the status of the update, and what is left are Quillon Delay, Sivort and Lumbra.
        self.expect(lambda: self.app.run("notInstalledButton.count"), 3)
        [update] = (artifact for artifact in self.product("Tessaro")["artifacts"] if "update" in artifact["type"])
        self.assertEqual([request["path"] for request in self.requests("/files/")], [f"/files/{update['id']}"])

        # The application keeps a medium from being ejected, but not from being pulled out.
        with self.assertRaises(subprocess.CalledProcessError):
            self.sandbox.run_tool("standin_system", "eject", medium.name)
        medium.rename(self.sandbox.root / "drawer")
        self.expect(lambda: {"Quillon Delay", "Sivort"} & set(self.on_medium()), set())
        self.install("Sivort")
        self.assertEqual(len(self.requests("/files/")), 2)

    def test_a_product_from_a_medium_stays_installed_once_the_medium_is_gone(self):
        self.own("Ulvarra Studio")
        self.start_signed_in()
        medium = Path(self.sandbox.catalogue("medium", "--oldest")["folder"])
        self.expect(lambda: {"Ambrel Keys", "Quillon Delay"} <= set(self.on_medium()), True)
        self.install("Ambrel Keys")
        self.expect_status("Ambrel Keys", Status.INSTALLED)
        to_do = self.app.run("notInstalledButton.count")

        # The other one is pulled out while its installation runs.
        with HeldInstaller(self.sandbox) as installer:
            self.deploy("Quillon Delay")
            installer.wait_until_reached()
            medium.rename(self.sandbox.root / "drawer")
            self.expect(lambda: {"Ambrel Keys", "Quillon Delay"} & set(self.on_medium()), set())
            self.assertEqual(self.app.status("Quillon Delay"), Status.INSTALLING)
            self.assertEqual(self.app.status("Ambrel Keys"), Status.INSTALLED)
            self.assertEqual(self.app.run("notInstalledButton.count"), to_do)
        self.expect_installed("Quillon Delay")
        self.expect_status("Quillon Delay", Status.INSTALLED)
        self.expect(lambda: self.app.run("notInstalledButton.count"), to_do - 1)

        self.app.run("deploy_not_installed_product", "Ambrel Keys")
        self.expect_message("Installation has been prevented", "You cannot install and reinstall in the same session")
        self.assertEqual(self.requests("/files/"), [])

    def test_install_nothing_that_a_medium_links_elsewhere_after_offering_it(self):
        self.own("Ulvarra Studio")
        self.start_signed_in()
        medium = Path(self.sandbox.catalogue("medium", "--oldest")["folder"])
        self.expect(lambda: "Quillon Delay" in self.on_medium(), True)

        # The same installers, but off the medium: what the helper would install with administrator rights.
        installers = medium / "Installers"
        elsewhere = self.sandbox.root / "Elsewhere"
        shutil.copytree(installers, elsewhere)
        installers.rename(medium / "Installers.real")
        installers.symlink_to(elsewhere, target_is_directory=True)

        self.deploy("Quillon Delay")
        self.expect_status("Quillon Delay", Status.INSTALL_FAILED)
        self.expect_message("Install failed", "Installing Quillon Delay failed")
        self.assert_not_installed("Quillon Delay")
        self.assertIn("Refusing an installer that is no longer on its medium",
                      self.sandbox.application_output.read_text(errors="replace"))

        installers.unlink()
        (medium / "Installers.real").rename(installers)
        self.install("Quillon Delay")
        self.assertEqual(self.requests("/files/"), [])

    def test_install_nothing_that_a_medium_swaps_in_after_the_check(self):
        self.own("Ulvarra Studio")
        self.start_signed_in()
        medium = Path(self.sandbox.catalogue("medium", "--oldest")["folder"])
        self.expect(lambda: "Ambrel Keys" in self.on_medium(), True)

        # Another package, off the medium: what the helper would install with administrator rights.
        elsewhere = self.sandbox.root / "Elsewhere"
        elsewhere.mkdir()
        [player] = (medium / "Installers").glob("Tessaro *")
        subprocess.run(["bsdtar", "-xf", player, "-C", elsewhere], check=True)
        [other] = elsewhere.glob("*.pkg")

        with HeldInstaller(self.sandbox) as installer:
            self.deploy("Ambrel Keys")
            installer.wait_until_reached()
            # The package in the image that the application attached, which the helper has checked by now.
            [package] = self.sandbox.root.glob("Volumes/*/*.pkg")
            checked = package.stat()
            package.parent.chmod(0o755)
            package.unlink()
            shutil.copy(other, package)

        self.expect_installed("Ambrel Keys")
        self.assert_not_installed("Tessaro")
        records = (self.sandbox.root / "var/log/installer.json").read_text().splitlines()
        read = json.loads(records[-1])
        self.assertEqual((read["product"], read["device"], read["inode"]),
                         ("Ambrel Keys", checked.st_dev, checked.st_ino))
