import QtQuick 2.15
import QtQuick.Window 2.15
import com.velmora.client.Types 1.0

import "components"
import "screens"
import "screens/entrance"
import "theme"

// The whole window: one screen at a time, the dialogs over it, and the banner over both. Each screen and dialog is
// loaded by its address when it is first shown, so that the first frame neither loads nor makes the others.
FocusScope {
    id: root

    enum Screen {
        StartupError,
        Welcome,
        SelfUpdate,
        SignIn,
        AccountCreation,
        Library
    }

    readonly property color backgroundColor: Theme.background
    readonly property bool keyboardUnclaimed: Window.activeFocusItem !== null
                                              && Window.activeFocusItem === Window.contentItem
    readonly property int currentScreen: {
        if (backend.startupError.errorType !== StartupErrorViewModel.NoneErrorType)
            return Main.Screen.StartupError
        if (!backend.preferences.hideWelcomeScreen)
            return Main.Screen.Welcome
        if (!backend.selfUpdate.upToDate)
            return Main.Screen.SelfUpdate
        if (backend.login.authenticationState !== LogInViewModel.Authenticated)
            return creatingAccount ? Main.Screen.AccountCreation : Main.Screen.SignIn
        return Main.Screen.Library
    }
    readonly property bool libraryCurrent: currentScreen === Main.Screen.Library

    property bool creatingAccount: false

    function claimKeyboard() {
        if (keyboardUnclaimed)
            forceActiveFocus(Qt.TabFocusReason)
    }

    objectName: "mainView"
    focus: true
    // Outside an ApplicationWindow, a dialog that closes hands the keyboard to nobody.
    onKeyboardUnclaimedChanged: Qt.callLater(claimKeyboard)
    onLibraryCurrentChanged: {
        if (!libraryCurrent && productDialogs.item)
            productDialogs.item.closeAll()
    }

    Keys.onEscapePressed: banner.close()

    EntranceFrame {
        anchors.fill: parent
        visible: !root.libraryCurrent
        onAboutRequested: aboutDialog.make().open()

        OnDemandScreen {
            current: root.currentScreen === Main.Screen.StartupError
            source: "screens/entrance/StartupErrorScreen.qml"
        }

        OnDemandScreen {
            current: root.currentScreen === Main.Screen.Welcome
            source: "screens/entrance/WelcomeScreen.qml"
        }

        OnDemandScreen {
            current: root.currentScreen === Main.Screen.SelfUpdate
            source: "screens/entrance/SelfUpdateScreen.qml"
        }

        OnDemandScreen {
            id: signInScreen

            current: root.currentScreen === Main.Screen.SignIn
            source: "screens/entrance/SignInScreen.qml"
        }

        OnDemandScreen {
            id: accountCreationScreen

            current: root.currentScreen === Main.Screen.AccountCreation
            source: "screens/entrance/AccountCreationScreen.qml"
        }
    }

    OnDemandScreen {
        id: libraryScreen

        current: root.libraryCurrent
        source: "screens/library/LibraryScreen.qml"
    }

    MessageBanner {
        id: banner

        x: Math.round((root.width - width + (root.libraryCurrent ? Theme.sideBarWidth : 0)) / 2)
        y: root.height - height - Theme.spaceLarge
        // As tall as its message. Left to itself, a popup that once reached past the window's edge keeps the height that
        // it had then for every message after.
        height: Math.min(implicitHeight, root.height - 2 * Theme.spaceLarge)
    }

    Binding {
        target: libraryScreen.item
        property: "coveredHeight"
        value: banner.visible ? root.height - banner.y : 0
    }

    OnDemand {
        id: productDialogs

        source: "dialogs/ProductDialogs.qml"
    }

    OnDemand {
        id: aboutDialog

        source: "dialogs/AboutDialog.qml"
    }

    OnDemand {
        id: preferencesDialog

        source: "dialogs/PreferencesDialog.qml"
    }

    OnDemand {
        id: developerDialog

        source: "dialogs/DeveloperDialog.qml"
    }

    OnDemand {
        needed: backend.welcomePopup.popupEnabled
        source: "dialogs/WelcomePopup.qml"
    }

    Connections {
        target: signInScreen.item

        function onAccountCreationRequested() {
            root.creatingAccount = true
        }
    }

    Connections {
        target: accountCreationScreen.item

        function onSignInRequested() {
            root.creatingAccount = false
        }
    }

    Connections {
        target: libraryScreen.item

        function onAboutRequested() {
            aboutDialog.make().open()
        }

        function onDetailsRequested(list, position) {
            productDialogs.make().showDetails(list, position)
        }

        function onActionRequested(action, product) {
            productDialogs.make().perform(action, product)
        }

        function onInstallAllRequested() {
            productDialogs.make().installAll()
        }

        function onUpdateAllRequested() {
            productDialogs.make().updateAll()
        }

        function onBatchRelocationRequested() {
            productDialogs.make().relocateAll()
        }
    }

    Connections {
        target: backend.about

        function onShowAboutDialog() {
            aboutDialog.make().open()
        }
    }

    Connections {
        target: backend.preferences

        function onShowPreferencesRequested() {
            preferencesDialog.make().open()
        }
    }

    // A shortcut of the window would be blocked while a dialog is open, the developer page included.
    Shortcut {
        sequence: "F10"
        context: Qt.ApplicationShortcut
        onActivated: {
            const page = developerDialog.make()
            page.visible ? page.reject() : page.open()
        }
    }

    // Whoever signs out later comes back to the sign-in form.
    Connections {
        target: backend.login

        function onAuthenticationStateChanged(state) {
            if (state === LogInViewModel.Authenticated)
                root.creatingAccount = false
        }
    }
}
