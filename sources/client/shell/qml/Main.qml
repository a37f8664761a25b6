import QtQuick 2.15
import QtQuick.Window 2.15
import com.velmora.client.Types 1.0

import "dialogs"
import "screens"
import "screens/entrance"
import "screens/library"
import "theme"

// The whole window: one screen at a time, the dialogs over it, and the banner over both.
FocusScope {
    id: root

    readonly property color backgroundColor: Theme.background
    readonly property bool keyboardUnclaimed: Window.activeFocusItem !== null
                                              && Window.activeFocusItem === Window.contentItem
    readonly property Item currentScreen: {
        if (backend.startupError.errorType !== StartupErrorViewModel.NoneErrorType)
            return startupErrorScreen
        if (!backend.preferences.hideWelcomeScreen)
            return welcomeScreen
        if (!backend.selfUpdate.upToDate)
            return selfUpdateScreen
        if (backend.login.authenticationState !== LogInViewModel.Authenticated)
            return creatingAccount ? accountCreationScreen : signInScreen
        return libraryScreen
    }

    property bool creatingAccount: false

    function claimKeyboard() {
        if (keyboardUnclaimed)
            forceActiveFocus(Qt.TabFocusReason)
    }

    objectName: "mainView"
    focus: true
    // Outside an ApplicationWindow, a dialog that closes hands the keyboard to nobody.
    onKeyboardUnclaimedChanged: Qt.callLater(claimKeyboard)

    Keys.onEscapePressed: banner.close()

    EntranceFrame {
        anchors.fill: parent
        visible: !libraryScreen.current
        onAboutRequested: aboutDialog.open()

        StartupErrorScreen {
            id: startupErrorScreen

            current: root.currentScreen === this
        }

        WelcomeScreen {
            id: welcomeScreen

            current: root.currentScreen === this
        }

        SelfUpdateScreen {
            id: selfUpdateScreen

            current: root.currentScreen === this
        }

        SignInScreen {
            id: signInScreen

            current: root.currentScreen === this
            onAccountCreationRequested: root.creatingAccount = true
        }

        AccountCreationScreen {
            id: accountCreationScreen

            current: root.currentScreen === this
            onSignInRequested: root.creatingAccount = false
        }
    }

    LibraryScreen {
        id: libraryScreen

        current: root.currentScreen === this
        onCurrentChanged: {
            if (!current)
                productDialogs.closeAll()
        }
        onAboutRequested: aboutDialog.open()
        onDetailsRequested: (list, position) => productDialogs.showDetails(list, position)
        onActionRequested: (action, product) => productDialogs.perform(action, product)
        onInstallAllRequested: productDialogs.installAll()
        onUpdateAllRequested: productDialogs.updateAll()
        onBatchRelocationRequested: productDialogs.relocateAll()
    }

    MessageBanner {
        id: banner

        x: Math.round((root.width - width + (libraryScreen.current ? Theme.sideBarWidth : 0)) / 2)
        y: root.height - height - Theme.spaceLarge
    }

    ProductDialogs {
        id: productDialogs
    }

    AboutDialog {
        id: aboutDialog
    }

    PreferencesDialog {}

    DeveloperDialog {}

    WelcomePopup {}

    // Whoever signs out later comes back to the sign-in form.
    Connections {
        target: backend.login

        function onAuthenticationStateChanged(state) {
            if (state === LogInViewModel.Authenticated)
                root.creatingAccount = false
        }
    }
}
