from harness import ACCOUNT, PASSWORD, HeldInstaller, Journey
from sandbox import Application, wait_until

PLAYER = "Tessaro Player"


class AccountJourney(Journey):
    def test_sign_in_be_remembered_and_sign_out(self):
        self.own("Lumbra", "Ulvarra Studio")
        owned = ["Lumbra", PLAYER, "Sivort", "Quillon Delay", "Ambrel Keys"]
        self.start()
        self.app.sign_in(ACCOUNT, "not the password")
        self.assertEqual(self.app.wait_for_refusal(), "The email address or the password is wrong.")

        self.sign_in()
        self.expect(lambda: self.app.run("login.error"), "")
        self.expect(self.daemon_status, f"signed in as {ACCOUNT}")
        self.expect_list(Application.NOT_INSTALLED, owned)
        self.expect(lambda: all(self.app.rows(Application.NOT_INSTALLED, "cardIcon").values()), True)
        self.assertTrue(self.app.run("libraryScreen.visible"))

        self.restart()
        self.expect_list(Application.NOT_INSTALLED, owned)

        self.app.run("logout_user_from_api")
        self.expect_list(Application.NOT_INSTALLED, [])
        self.expect(self.daemon_status, "signed out")
        self.quit()

        self.forget_requests()
        self.launch()
        self.app.wait_for("signInForm.visible")
        self.assertEqual(self.app.run("signInUsernameField.text"), ACCOUNT)
        self.sign_in()
        self.assertEqual([request["path"] for request in self.requests("/v1/auth/")], ["/v1/auth/token"])

    def test_sign_out_stops_the_download_and_a_new_sign_in_fetches_it_once(self):
        name = "Lumbra"
        self.own(name)
        self.start_signed_in()
        self.download_a_part(name)

        self.app.run("logout_user_from_api")
        self.expect_list(Application.NOT_INSTALLED, [])
        self.expect(lambda: self.processes("aria2c"), [])
        self.expect(lambda: list(self.downloads.iterdir()), [])
        self.assert_not_installed(name)

        self.sign_in()
        self.install(name)
        self.expect(lambda: list(self.downloads.iterdir()), [])

    def test_sign_out_while_a_product_installs_from_a_medium_and_its_update_waits(self):
        self.own("Ulvarra Studio")
        self.start_signed_in()
        self.sandbox.catalogue("medium", "--oldest")
        wait_until(lambda: self.app.rows(Application.NOT_INSTALLED, "localInstallMediaName").get(PLAYER), "the medium")
        with HeldInstaller(self.sandbox) as installer:
            self.deploy(PLAYER)
            installer.wait_until_reached()
            self.app.run("logout_user_from_api")
            self.expect_list(Application.NOT_INSTALLED, [])

        # The update had been downloaded before the product's installation began. Its success is not shown to the
        # next person at the form.
        self.expect_installed("Tessaro", "6.2.1")
        self.assertEqual(self.app.message(), ("", ""))
        self.expect(lambda: list(self.downloads.iterdir()), [])

    def test_sign_out_after_a_failed_download_and_an_installation(self):
        self.own("Lumbra", "Sivort")
        self.start_signed_in()
        self.install("Sivort")
        self.expect_message("Install successful", "Sivort")
        self.app.run("logout_user_from_api")
        self.app.wait_for("signInForm.visible")
        self.expect(self.app.message, ("", ""))

        self.sign_in()
        self.fault("/files/", status=404)
        self.deploy("Lumbra")
        self.expect_message("Download failed", "Downloading Lumbra failed: ")
        self.app.run("logout_user_from_api")
        self.app.wait_for("signInForm.visible")
        self.expect(lambda: (self.app.message(), self.app.run("messageBanner.visible")), (("", ""), False))

    def test_create_an_account(self):
        def submit(email):
            form = dict(email=email, password=PASSWORD, firstName="Bo", lastName="Lind", eulaAccepted=True)
            for field, value in form.items():
                self.app.run(f"accountCreation.{field} =", value)
            self.app.run("accountCreation.createAccount")

        self.start()
        self.app.run("showAccountCreationButton.press")
        submit(ACCOUNT)
        self.assertIn("already an account", self.app.wait_for("accountCreation.errorEmail"))
        self.assertFalse(self.app.is_signed_in())

        submit("bo@velmora.example")
        self.app.wait_until_signed_in()
        self.app.wait_for("welcomeDialog.visible")
        self.expect_list(Application.NOT_INSTALLED, [PLAYER])
        self.deploy(PLAYER)
        self.expect_installed("Tessaro")


class LargeAccountJourney(Journey):
    products = 1000

    def test_sign_out_in_the_middle_of_installing_everything(self):
        self.start_signed_in()
        wait_until(lambda: self.app.run("notInstalledButton.count") > self.products, "the whole account")
        self.forget_requests()
        self.app.run("installAllButton.press")
        self.app.wait_for("firstInstallationDialog.visible")
        self.app.run("firstInstallationDialogAcceptButton.press")
        # A few downloads in, so that the next ones follow one another quickly.
        wait_until(lambda: len(self.requests("/v1/download/metalinks/")) >= 3, "downloads to begin")

        self.app.run("logout_user_from_api")
        self.expect_list(Application.NOT_INSTALLED, [])
        self.expect(lambda: self.processes("aria2c"), [])
        self.expect(lambda: list(self.downloads.iterdir()), [])
        without_token = [request["path"] for request in self.requests("/v1/")
                         if request["headers"].get("authorization", "").strip() == "Bearer"]
        self.assertEqual(without_token, [])
        self.app.wait_for("signInForm.visible")
        self.assertEqual(self.app.run("signInError.text"), "")
