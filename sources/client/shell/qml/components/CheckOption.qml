import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

import "../theme"

CheckBox {
    id: root

    property bool invalid: false

    padding: 0
    spacing: Theme.spaceMedium
    hoverEnabled: true

    Layout.fillWidth: true

    indicator: Rectangle {
        implicitWidth: Theme.iconSize
        implicitHeight: Theme.iconSize
        radius: Theme.radiusSmall
        color: root.checked ? Theme.accent : Theme.recess
        border.width: root.checked ? 0 : Theme.hairline
        border.color: root.invalid ? Theme.danger : root.hovered ? Theme.textMuted : Theme.textFaint

        Icon {
            anchors.centerIn: parent
            visible: root.checked
            name: "check"
            size: Theme.iconSizeSmall
            color: Theme.textOnAccent
        }

        FocusRing {
            visible: root.visualFocus
            innerRadius: parent.radius
        }
    }

    contentItem: PlainText {
        leftPadding: root.indicator.width + root.spacing
        text: root.text
        wrapMode: Text.Wrap

        Accessible.ignored: true
    }
}
