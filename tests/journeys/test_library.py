import os
import stat
from pathlib import Path

from harness import Journey
from sandbox import Application, Status, wait_until

_BATCH_SUCCEEDED = 2
# One of the bundles whose media carry their libraries in parts, which are extracted rather than installed.
_BUNDLE_WITH_PARTS = "98d3b020-85ab-4390-a361-565351005595"
_SHARED_OR_SPECIAL_MODES = 0o7022
# The player, which a check of the cloud offers apart from the one that offers the products.
PLAYER = "Tessaro Player"


def products(count):
    """As the header of a list says it, or nothing."""
    return "" if count == 0 else "1 product" if count == 1 else f"{count} products"


class LibraryJourney(Journey):
    def header_and_side_bar(self, button):
        """What the header says of the current list, and what the side bar's button says of its own."""
        text, shown, count = self.app.run_at_once(["listCount.text"], ["listCount.visible"], [f"{button}.count"])
        return text if shown else "", products(count)

    def start_with_the_lists_filled(self, name):
        """Signed in, with `name` and the player listed as not installed, which separate checks of the cloud offer."""
        self.start_signed_in()
        for product in (name, PLAYER):
            self.app.wait_for("is_not_installed_product_available", product)
        self.expect(lambda: self.app.run("fullProductsScan.refreshing"), False)

    def test_count_in_the_header_what_the_side_bar_counts(self):
        self.start_with_the_lists_filled("Sivort")
        offered = self.app.run("notInstalledButton.count")
        self.assertGreater(offered, 1)
        self.expect(lambda: self.header_and_side_bar("notInstalledButton"), (products(offered),) * 2)

        # The row of what was installed stays, marked as such.
        self.install("Sivort")
        self.expect(lambda: self.header_and_side_bar("notInstalledButton"), (products(offered - 1),) * 2)
        self.app.run("installedProductsButton.press")
        self.expect(lambda: self.header_and_side_bar("installedProductsButton"), ("1 product", ""))

        self.cloud("POST", "releases", product="Sivort", version="1.6.0")
        self.app.refresh()
        self.expect_list(Application.UPDATES, ["Sivort"])
        self.app.run("availableUpdatesButton.press")
        self.expect(lambda: self.header_and_side_bar("availableUpdatesButton"), ("1 product",) * 2)
        self.app.run("deploy_update", "Sivort")
        self.app.wait_for("has_update_installation_finished", "Sivort")
        self.expect(lambda: self.header_and_side_bar("availableUpdatesButton"), ("", ""))

    def test_sign_in_again_after_installing_a_partner_library_that_has_a_download(self):
        name = "Brennock Choirs"
        self.start_with_the_lists_filled(name)
        offered = sorted(self.app.rows(Application.NOT_INSTALLED))
        self.install(name)

        self.app.run("logout_user_from_api")
        self.expect_list(Application.NOT_INSTALLED, [])
        self.sign_in()
        left = [other for other in offered if other != name]
        self.app.refresh()
        wait_until(lambda: set(left) <= self.app.rows(Application.NOT_INSTALLED).keys()
                   and not self.app.run("applicationState.globalRefreshRunning"), "the lists to settle")

        self.assertEqual(sorted(self.app.rows(Application.NOT_INSTALLED)), left)
        self.expect(lambda: self.header_and_side_bar("notInstalledButton"), (products(len(left)),) * 2)
        self.assertEqual(self.app.rows(Application.INSTALLED, "installedVersion").get(name), "1.3.0")

    def test_find_products_on_disk_and_relocate_them(self):
        libraries = ["Fjellra Strings", "Ondrel Drums"]

        def broken():
            rows = self.app.rows(Application.INSTALLED)
            return sorted(name for name, status in rows.items() if status == Status.BROKEN)

        self.start_signed_in()
        self.app.wait_for("is_not_installed_product_available", "Tambrel")
        self.sandbox.catalogue("install", "--version", "2.8.0", "Tambrel")
        folders = [Path(entry["folder"]) for entry in self.sandbox.catalogue("install", *libraries)]
        self.app.refresh()
        self.expect_list(Application.INSTALLED, ["Tambrel", *libraries])
        self.expect(lambda: self.app.rows(Application.UPDATES, "version"), {"Tambrel": "2.9.1"})
        self.assertEqual(broken(), [])

        disk = self.sandbox.root / "Volumes/Samples & more"
        disk.mkdir()
        first, second = (folder.rename(disk / folder.name) for folder in folders)
        self.app.refresh()
        self.expect(broken, libraries)

        upid = self.product(libraries[0])["upid"]
        self.app.run("productRelocation.relocateProduct", upid, str(second), "", "", "")
        self.expect_message("Relocating failed", "The content location is not valid")
        self.app.run("productRelocation.relocateProduct", upid, str(first), "", "", "")
        self.expect(broken, libraries[1:])
        self.assertEqual(self.expect_installed(libraries[0]), first)

        self.app.run("productBatchRelocation.batchRelocateProducts", str(disk))
        self.expect(lambda: self.app.run("productBatchRelocation.state"), _BATCH_SUCCEEDED)
        self.expect(broken, [])
        self.assertEqual(self.expect_installed(libraries[1]), second)

    def test_an_updated_product_moved_away_and_back_offers_no_update(self):
        name = "Tambrel"
        self.start_signed_in()
        self.install(name)
        self.cloud("POST", "releases", product=name, version="2.9.2")
        self.refresh_and_wait()
        self.expect(lambda: self.app.rows(Application.UPDATES, "version"), {name: "2.9.2"})
        self.app.run("deploy_update", name)
        self.app.wait_for("has_update_installation_finished", name)
        folder = self.expect_installed(name, "2.9.2")

        moved = folder.rename(self.sandbox.root / "Elsewhere")
        self.refresh_and_wait()
        self.expect(lambda: self.app.rows(Application.INSTALLED, "installDirBroken"), {name: True})
        # Its version lies in the folder that is missing.
        self.assertEqual(self.app.rows(Application.INSTALLED, "installedVersion"), {name: ""})
        self.expect(lambda: self.app.rows(Application.UPDATES, "version"), {name: "2.9.1"})

        self.app.run("productRelocation.relocateProduct", self.product(name)["upid"], "", str(moved), "", "")
        self.expect(lambda: self.app.rows(Application.INSTALLED, "installedVersion"), {name: "2.9.2"})
        # Until the next refresh the row offers 2.9.1 whole, which is no update of 2.9.2.
        self.expect(lambda: self.app.rows(Application.UPDATES, "offersUpdate"), {name: False})
        self.refresh_and_wait()
        self.expect(lambda: self.app.rows(Application.UPDATES), {})

    def refresh_and_wait(self):
        """A refresh is not allowed again until a second after it has ended."""
        def allowed():
            return self.app.run("applicationState.globalRefreshEnabled")

        self.app.refresh()
        wait_until(lambda: not allowed(), "the refresh to start")
        wait_until(allowed, "the refresh to end")

    def test_add_a_library_from_a_folder(self):
        name = "Brennock Choirs"
        [entry] = self.sandbox.catalogue("install", "--location", str(self.sandbox.root / "Elsewhere"), name)
        self.sandbox.preferences_file(f"com.velmora.{name}").unlink()
        self.start_signed_in()
        self.app.wait_for("is_not_installed_product_available", name)

        self.app.run("contentInstallation.addLibraryByUpid", self.product(name)["upid"], entry["folder"], True)
        self.assertEqual(self.expect_installed(name), Path(entry["folder"]))
        self.assertEqual(self.requests("/files/"), [])

    def test_install_a_library_from_a_medium_whose_part_holds_what_must_not_land(self):
        name = "Ondrel Drums"
        self.add_product("Ondrel Archive", kind="bundle", upid=_BUNDLE_WITH_PARTS, members=[name])
        self.own(name)
        self.start_signed_in()
        self.app.wait_for("is_not_installed_product_available", name)

        self.sandbox.catalogue("medium", "--bundle", _BUNDLE_WITH_PARTS, "--hostile-library-parts", name)
        self.expect(lambda: bool(self.app.rows(Application.NOT_INSTALLED, "localInstallMediaName").get(name)), True)
        self.install(name)

        folder = self.expect_installed(name)
        entries = {path.relative_to(folder).as_posix(): os.lstat(path) for path in folder.rglob("*")}
        self.assertIn("run", entries)
        self.assertNotIn("device", entries)
        self.assertNotIn("escape", entries)
        for path, status in entries.items():
            self.assertTrue(stat.S_ISREG(status.st_mode) or stat.S_ISDIR(status.st_mode), path)
            self.assertEqual(stat.S_IMODE(status.st_mode) & _SHARED_OR_SPECIAL_MODES, 0, path)
            self.assertEqual(status.st_uid, os.geteuid(), path)
        self.assertEqual(self.requests("/files/"), [])
