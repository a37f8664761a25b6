import QtQuick 2.15

import "../theme"

// Greets the owner of a new account.
FormDialog {
    objectName: "welcomeDialog"
    width: Theme.dialogWidthSmall
    visible: backend.welcomePopup.popupEnabled
    title: qsTr("Your account is ready") + backend.i18n.workaroundString
    text: qsTr("Welcome to Velmora. The products that you own, and the free players, are ready to install.")
          + backend.i18n.workaroundString
    acceptText: qsTr("Get started") + backend.i18n.workaroundString
    cancellable: false
    onClosed: backend.welcomePopup.popupEnabled = false
}
