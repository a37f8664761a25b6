import QtQuick 2.15

import "../theme"

// Surrounds its parent to show where the keyboard is.
Rectangle {
    property real innerRadius: Theme.radius
    property int gap: Theme.hairline

    anchors.fill: parent
    anchors.margins: -(gap + Theme.focusWidth)
    radius: innerRadius - anchors.margins
    color: "transparent"
    border.color: Theme.accentHovered
    border.width: Theme.focusWidth
}
