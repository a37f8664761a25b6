import QtQuick 2.15

// Has the user confirm the folders once, before anything is installed into them.
FormDialog {
    property var pendingDeployment: null

    // Calls the function at once, or when the user has confirmed.
    function whenConfirmed(deployment) {
        if (backend.preferences.firstInstallationConfirmed) {
            deployment()
        } else {
            pendingDeployment = deployment
            open()
        }
    }

    objectName: "firstInstallationDialog"
    title: qsTr("Where should your products go?") + backend.i18n.workaroundString
    text: qsTr("You can change these folders later in the preferences.") + backend.i18n.workaroundString
    acceptText: qsTr("Continue") + backend.i18n.workaroundString
    onAccepted: {
        backend.preferences.firstInstallationConfirmed = true
        pendingDeployment()
    }

    InstallFolders {
        objectName: "firstInstallationFolders"
    }
}
