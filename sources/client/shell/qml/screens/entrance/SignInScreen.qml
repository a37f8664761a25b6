import QtQuick 2.15
import QtQuick.Layouts 1.15
import com.velmora.client.Types 1.0

import "../../components"
import "../../theme"

EntranceScreen {
    id: root

    readonly property bool busy: backend.login.authenticationState === LogInViewModel.Authenticating
    readonly property FormField firstEmptyField: !username.text ? username : !password.text ? password : null

    signal accountCreationRequested()

    function submit() {
        if (firstEmptyField) {
            firstEmptyField.forceActiveFocus()
            return
        }
        backend.login.reset()
        backend.login.login(username.text, password.text)
        password.forceActiveFocus()
    }

    function focusFirstEmptyField() {
        (firstEmptyField ?? password).focus = true
    }

    objectName: "signInForm"
    title: qsTr("Sign in") + backend.i18n.workaroundString
    text: qsTr("Use your Velmora account to see your products.") + backend.i18n.workaroundString
    defaultButton: signInButton
    onCurrentChanged: {
        password.text = ""
        focusFirstEmptyField()
    }
    Component.onCompleted: focusFirstEmptyField()

    FormField {
        id: username

        objectName: "signInUsernameField"
        label: qsTr("Email address") + backend.i18n.workaroundString
        text: backend.preferences.lastLoggedInUsername
        error: backend.login.errorUsername
        readOnly: root.busy
    }

    FormField {
        id: password

        objectName: "signInPasswordField"
        label: qsTr("Password") + backend.i18n.workaroundString
        error: backend.login.errorPassword
        readOnly: root.busy
        secret: true
        // After a mistake, typing replaces the password.
        onReadOnlyChanged: selectAll()
    }

    Notice {
        objectName: "signInError"
        visible: text !== ""
        text: backend.login.error
    }

    SubmitButton {
        id: signInButton

        objectName: "signInButton"
        text: (root.busy ? qsTr("Signing in…") : qsTr("Sign in")) + backend.i18n.workaroundString
        enabled: !root.busy
        busy: root.busy
        onClicked: root.submit()
    }

    Row {
        spacing: Theme.spaceSmall

        Layout.alignment: Qt.AlignHCenter

        PlainText {
            text: qsTr("New to Velmora?") + backend.i18n.workaroundString
            color: Theme.textMuted
        }

        LinkButton {
            objectName: "showAccountCreationButton"
            text: qsTr("Create an account") + backend.i18n.workaroundString
            enabled: !root.busy
            onClicked: {
                backend.login.reset()
                root.accountCreationRequested()
            }
        }
    }
}
