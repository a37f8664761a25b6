import QtQuick 2.15
import QtQuick.Layouts 1.15
import com.velmora.client.Types 1.0

import "../components"
import "../theme"

// Shows the last message of the application. Good news leaves by itself; bad news waits to be read.
Rectangle {
    id: root

    readonly property ErrorWarningViewModel message: backend.errorWarningModel
    readonly property bool alarming: message.severity !== ErrorWarningViewModel.Information

    function dismiss() {
        visible = false
    }

    objectName: "messageBanner"
    width: Theme.bannerWidth
    height: content.height + 2 * Theme.space
    visible: false
    radius: Theme.radiusLarge
    color: alarming ? Theme.dangerSurface : Theme.accentSurface
    border.color: Qt.darker(icon.color)

    Accessible.role: Accessible.AlertMessage
    Accessible.name: message.title

    // Keeps the pointer from what lies beneath.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
    }

    RowLayout {
        id: content

        x: Theme.space
        y: Theme.space
        width: parent.width - 2 * x
        spacing: Theme.spaceMedium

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
            onClicked: root.dismiss()

            Layout.alignment: Qt.AlignTop
            Layout.margins: -Theme.spaceTiny
        }
    }

    Timer {
        id: expiry

        interval: Theme.informationDuration
        onTriggered: {
            if (!root.alarming)
                root.dismiss()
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
