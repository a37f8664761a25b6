import QtQuick 2.15

import "../theme"

BaseButton {
    id: root

    property bool current: false

    verticalPadding: Theme.spaceMedium

    Accessible.role: Accessible.PageTab
    Accessible.selected: current

    contentItem: PlainText {
        text: root.text
        color: root.current || root.hovered ? Theme.text : Theme.textMuted
        font: Theme.labelFont

        Accessible.ignored: true

        FocusRing {
            visible: root.activeFocus
            innerRadius: Theme.focusWidth
            gap: Theme.spaceTiny
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: Theme.focusWidth
        visible: root.current
        color: Theme.accent
    }
}
