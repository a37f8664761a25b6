import QtQuick 2.15
import QtQuick.Layouts 1.15
import com.velmora.client.Scene 1.0
import com.velmora.client.Types 1.0

import "../../components"
import "../../theme"

EntranceScreen {
    id: root

    readonly property AccountCreationViewModel form: backend.accountCreation
    readonly property bool busy: form.state === AccountCreationViewModel.RunningState
    readonly property url eulaAddress: "https://www.velmora.example/eula"

    signal signInRequested()

    objectName: "accountCreationForm"
    title: qsTr("Create an account") + backend.i18n.workaroundString
    defaultButton: createButton
    onCurrentChanged: {
        if (current)
            firstName.focus = true
        else
            form.reset()
    }

    Keys.onEscapePressed: signInLink.press()

    RowLayout {
        spacing: Theme.spaceMedium

        FormField {
            id: firstName

            objectName: "accountFirstNameField"
            label: qsTr("First name") + backend.i18n.workaroundString
            text: root.form.firstName
            error: root.form.errorFirstName
            readOnly: root.busy
            onTextChanged: root.form.firstName = text
        }

        FormField {
            objectName: "accountLastNameField"
            label: qsTr("Last name") + backend.i18n.workaroundString
            text: root.form.lastName
            error: root.form.errorLastName
            readOnly: root.busy
            onTextChanged: root.form.lastName = text
        }
    }

    FormField {
        objectName: "accountEmailField"
        label: qsTr("Email address") + backend.i18n.workaroundString
        text: root.form.email
        error: root.form.errorEmail
        readOnly: root.busy
        onTextChanged: root.form.email = text
    }

    FormField {
        objectName: "accountPasswordField"
        label: qsTr("Password") + backend.i18n.workaroundString
        text: root.form.password
        error: root.form.errorPassword
        readOnly: root.busy
        secret: true
        onTextChanged: root.form.password = text
    }

    ColumnLayout {
        spacing: Theme.spaceSmall

        RowLayout {
            CheckOption {
                objectName: "accountEulaOption"
                text: qsTr("I accept the licence agreement (EULA)") + backend.i18n.workaroundString
                checked: root.form.eulaAccepted
                invalid: root.form.errorEulaAccepted !== ""
                onToggled: root.form.eulaAccepted = checked
            }

            LinkButton {
                text: qsTr("Read") + backend.i18n.workaroundString
                onClicked: Links.open(root.eulaAddress)
            }
        }

        FieldError {
            text: root.form.errorEulaAccepted
        }
    }

    // Where the fields speak for themselves, a plain line is enough.
    FieldError {
        text: root.form.hasFieldErrors ? root.form.error : ""
        font: Theme.labelFont
    }

    Notice {
        visible: text !== "" && !root.form.hasFieldErrors
        text: root.form.error
    }

    SubmitButton {
        id: createButton

        objectName: "createAccountButton"
        text: qsTr("Create account") + backend.i18n.workaroundString
        enabled: !root.busy
        busy: root.busy
        onClicked: root.form.createAccount()
    }

    Row {
        spacing: Theme.spaceSmall

        Layout.alignment: Qt.AlignHCenter

        PlainText {
            text: qsTr("Already have an account?") + backend.i18n.workaroundString
            color: Theme.textMuted
        }

        LinkButton {
            id: signInLink

            objectName: "showSignInButton"
            text: qsTr("Sign in") + backend.i18n.workaroundString
            enabled: !root.busy
            onClicked: root.signInRequested()
        }
    }
}
