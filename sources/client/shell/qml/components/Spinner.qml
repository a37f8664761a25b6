import QtQuick 2.15

import "../theme"

Icon {
    id: root

    name: "spinner"
    color: Theme.accent

    Accessible.role: Accessible.Animation

    RotationAnimation on rotation {
        running: root.visible
        from: 0
        to: 360
        duration: Theme.cycleDuration
        loops: Animation.Infinite
    }
}
