import QtQuick 2.15
import QtQuick.Controls 2.15

import "../theme"

ProgressBar {
    id: root

    property color color: Theme.accent

    background: Rectangle {
        implicitHeight: Theme.trackThickness
        radius: height / 2
        color: Theme.controlHovered
    }

    contentItem: Item {
        Rectangle {
            id: bar

            property real sweep: 0

            x: root.indeterminate ? sweep * (parent.width - width) : 0
            width: parent.width * (root.indeterminate ? 1 / 4 : root.position)
            height: parent.height
            radius: height / 2
            color: root.color

            SequentialAnimation on sweep {
                running: root.indeterminate && root.visible
                loops: Animation.Infinite

                NumberAnimation { to: 1; duration: Theme.cycleDuration; easing.type: Easing.InOutSine }
                NumberAnimation { to: 0; duration: Theme.cycleDuration; easing.type: Easing.InOutSine }
            }
        }
    }
}
