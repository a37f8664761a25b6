import QtQuick 2.15
import QtQuick.Layouts 1.15

import "../theme"

// An entry of the side bar.
BaseButton {
    id: root

    property string iconName
    property bool current: false
    property bool busy: false
    // Stands at the end, in the accent colour.
    property int count: 0
    // Stands at the end, faintly.
    property string note

    horizontalPadding: Theme.spaceMedium
    opacity: enabled || busy ? 1 : Theme.disabledOpacity

    Accessible.description: trailer.text
    Layout.fillWidth: true

    contentItem: RowLayout {
        spacing: Theme.spaceMedium

        Icon {
            visible: !root.busy
            name: root.iconName
            color: root.current ? Theme.accent : Theme.textMuted
        }

        Spinner {
            visible: root.busy
        }

        PlainText {
            text: root.text
            color: root.current || root.hovered ? Theme.text : Theme.textMuted
            font: Theme.labelFont

            Accessible.ignored: true
            Layout.fillWidth: true
        }

        PlainText {
            id: trailer

            text: root.count > 0 ? root.count : root.note
            color: root.count > 0 ? Theme.accent : Theme.textFaint
            font: root.count > 0 ? Theme.labelFont : Theme.captionFont

            Accessible.ignored: true
        }
    }

    background: Rectangle {
        implicitHeight: Theme.controlHeight
        radius: Theme.radius
        color: root.current ? Theme.surfaceHovered : root.hovered && root.enabled ? Theme.surface : "transparent"

        FocusRing {
            visible: root.activeFocus
            gap: -Theme.focusWidth
        }
    }
}
