import QtQuick 2.15
import QtQuick.Layouts 1.15
import com.velmora.client.Scene 1.0

import "../components"
import "../theme"

FormDialog {
    id: root

    objectName: "aboutDialog"
    width: Theme.dialogWidthSmall
    title: qsTr("About Portavo") + backend.i18n.workaroundString
    text: qsTr("Version %1").arg(backend.about.version) + backend.i18n.workaroundString
    acceptText: qsTr("Close") + backend.i18n.workaroundString
    cancellable: false

    Waveform {
        bars: root.width / Theme.spaceMedium
        seed: 1

        Layout.fillWidth: true
        Layout.preferredHeight: Theme.emblemSize
    }

    Paragraph {
        visible: backend.about.team !== ""
        text: qsTr("Made by %1").arg(backend.about.team) + backend.i18n.workaroundString
        color: Theme.text
    }

    Paragraph {
        text: backend.about.copyright
        font: Theme.captionFont
    }

    LinkButton {
        objectName: "ariaLicenseButton"
        visible: backend.about.ariaLicenseFile !== ""
        text: qsTr("Licence of the download tool aria2") + backend.i18n.workaroundString
        onClicked: Qt.openUrlExternally(Format.fileUrl(backend.about.ariaLicenseFile))
    }
}
