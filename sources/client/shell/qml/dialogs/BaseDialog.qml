import QtQuick 2.15
import QtQuick.Controls 2.15

import "../theme"

// A modal sheet in the middle of the window, which Escape closes.
Dialog {
    readonly property real maximumHeight: parent ? parent.height - 2 * Theme.spaceLarge : 0

    parent: Overlay.overlay
    anchors.centerIn: parent
    height: Math.min(implicitHeight, maximumHeight)
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    header: null
    footer: null

    background: Rectangle {
        radius: Theme.radiusLarge
        color: Theme.surface
        border.color: Theme.control
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Theme.fadeDuration }
    }

    Overlay.modal: Rectangle {
        color: Theme.dimmer
    }
}
