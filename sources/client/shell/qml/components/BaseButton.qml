import QtQuick 2.15
import QtQuick.Controls 2.15

import "../theme"

// What all buttons share: Enter presses them as Space does, and a click leaves the keyboard where it was.
AbstractButton {
    id: root

    function press() {
        if (enabled && visible)
            clicked()
    }

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
    opacity: enabled ? 1 : Theme.disabledOpacity
    focusPolicy: Qt.TabFocus
    hoverEnabled: true

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: press()
    Keys.onReturnPressed: press()
    Keys.onEnterPressed: press()
    // A button that is hidden while it has the keyboard keeps it.
    Keys.onSpacePressed: event => event.accepted = !visible
}
