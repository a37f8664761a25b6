import QtQuick 2.15

import "../theme"

// A button that reads as part of a text.
BaseButton {
    id: root

    Accessible.role: Accessible.Link

    contentItem: PlainText {
        text: root.text
        color: root.hovered ? Theme.accentHovered : Theme.accent

        Accessible.ignored: true
    }

    FocusRing {
        visible: root.activeFocus
        innerRadius: Theme.focusWidth
        gap: Theme.focusWidth
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
