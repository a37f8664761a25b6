import QtQuick 2.15
import QtQuick.Layouts 1.15
import com.velmora.client.Scene 1.0

import "../components"
import "../theme"

FormDialog {
    objectName: "preferencesDialog"
    title: qsTr("Preferences") + backend.i18n.workaroundString
    acceptText: qsTr("Done") + backend.i18n.workaroundString
    cancellable: false

    InstallFolders {
        objectName: "preferredFolders"

        Layout.topMargin: Theme.spaceSmall
    }

    Fact {
        label: qsTr("VST location") + backend.i18n.workaroundString
        value: Format.localPath(backend.preferences.vstLocation)
    }

    Fact {
        label: qsTr("VST 64 location") + backend.i18n.workaroundString
        value: Format.localPath(backend.preferences.vst64Location)
    }

    Divider {}

    CheckOption {
        objectName: "usageDataOption"
        text: qsTr("Help improve Portavo by sending usage data") + backend.i18n.workaroundString
        checked: backend.preferences.usageDataEnabled
        onToggled: backend.preferences.usageDataEnabled = checked
    }
}
