import QtQuick 2.15
import QtQuick.Layouts 1.15

import "../../components"
import "../../theme"

// What surrounds every screen before the library: the brand on the left, the screen itself on the right.
Item {
    id: root

    default property alias screens: stage.data

    signal aboutRequested()

    Item {
        id: stage

        anchors.fill: parent
        anchors.leftMargin: panel.width
    }

    Rectangle {
        id: panel

        width: Math.round(root.width * 0.45)
        height: root.height

        gradient: Gradient {
            GradientStop { position: 0; color: Theme.recess }
            GradientStop { position: 0.5; color: Qt.darker(Theme.accentSurface, 1.3) }
            GradientStop { position: 1; color: Theme.recess }
        }

        Brand {
            x: Theme.spaceHuge
            y: Theme.spaceHuge
        }

        Waveform {
            anchors.centerIn: parent
            width: bars * Theme.spaceMedium
            height: Math.min(parent.width / 2, parent.height / 2)
            bars: Math.max(0, (parent.width - 2 * Theme.spaceHuge) / Theme.spaceMedium)
            seed: 1
        }

        RowLayout {
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spaceHuge - Theme.spaceMedium
            spacing: 0

            ActionButton {
                objectName: "entrancePreferencesButton"
                text: qsTr("Preferences") + backend.i18n.workaroundString
                emphasis: ActionButton.Quiet
                size: Theme.controlHeightSmall
                onClicked: backend.preferences.showPreferences()
            }

            ActionButton {
                objectName: "entranceAboutButton"
                text: qsTr("About") + backend.i18n.workaroundString
                emphasis: ActionButton.Quiet
                size: Theme.controlHeightSmall
                onClicked: root.aboutRequested()
            }
        }
    }
}
