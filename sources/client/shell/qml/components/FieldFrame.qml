import QtQuick 2.15

import "../theme"

// The well in which a field shows its value.
Rectangle {
    property bool focused: false
    property bool invalid: false

    implicitHeight: Theme.controlHeightLarge
    radius: Theme.radius
    color: Theme.recess
    border.width: Theme.hairline
    border.color: focused ? Theme.accent : invalid ? Theme.danger : Theme.outlineStrong
}
