import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import com.velmora.client.Scene 1.0
import com.velmora.client.Types 1.0

import "../components"
import "../theme"

// Shows the last message of the application. Good news leaves by itself; bad news waits to be read.
// It lies over the dialogs too, as what was asked for in one of them may be refused.
Popup {
    id: root

    readonly property ErrorWarningViewModel message: backend.errorWarningModel
    readonly property bool alarming: message.severity !== ErrorWarningViewModel.Information

    objectName: "messageBanner"
    z: 1
    width: Theme.bannerWidth
    padding: Theme.space
    closePolicy: Popup.NoAutoClose
    // A message taller than the window gets no more than the window, and shows what fits.
    clip: true

    background: Rectangle {
        radius: Theme.radiusLarge
        color: root.alarming ? Theme.dangerSurface : Theme.accentSurface
        border.color: Qt.darker(icon.color)
    }

    contentItem: RowLayout {
        spacing: Theme.spaceMedium

        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.message.title

        Icon {
            id: icon

            name: root.alarming ? "alert" : "info"
            color: root.alarming ? Theme.danger : Theme.accent

            Layout.alignment: Qt.AlignTop
        }

        ColumnLayout {
            spacing: Theme.spaceTiny

            PlainText {
                text: root.message.title
                font: Theme.nameFont

                Layout.fillWidth: true
            }

            RichParagraph {
                markup: root.message.description
                textFormat: root.message.descriptionTextFormat
            }
        }

        IconButton {
            objectName: "dismissMessageButton"
            text: qsTr("Dismiss") + backend.i18n.workaroundString
            iconName: "close"
            onClicked: root.close()

            Layout.alignment: Qt.AlignTop
            Layout.margins: -Theme.spaceTiny
        }
    }

    Countdown {
        id: expiry

        interval: Theme.informationDuration
        onElapsed: {
            if (!root.alarming)
                root.close()
        }
    }

    Connections {
        target: root.message

        function onModelUpdated() {
            root.visible = root.message.severity !== ErrorWarningViewModel.None
                && root.message.title !== "" && root.message.description !== ""
            expiry.restart()
        }
    }
}
