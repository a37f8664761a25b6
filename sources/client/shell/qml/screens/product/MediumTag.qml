import QtQuick 2.15
import QtQuick.Layouts 1.15

import "../../components"
import "../../theme"

// Names the install medium that a product would come from.
Rectangle {
    id: root

    property string mediumName

    implicitWidth: content.implicitWidth + 2 * Theme.spaceSmall
    implicitHeight: Theme.spaceLarge
    radius: height / 2
    color: Theme.scrim

    RowLayout {
        id: content

        anchors.fill: parent
        anchors.leftMargin: Theme.spaceSmall
        anchors.rightMargin: Theme.spaceSmall
        spacing: Theme.spaceTiny

        Icon {
            name: "disc"
            size: Theme.iconSizeSmall
            color: Theme.accent
        }

        PlainText {
            text: qsTr("From %1").arg(root.mediumName) + backend.i18n.workaroundString
            font: Theme.captionFont

            Layout.fillWidth: true
        }
    }
}
