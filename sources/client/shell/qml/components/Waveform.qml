import QtQuick 2.15

import "../theme"

// A sound drawn as bars that swell and fade. Each seed gives another sound.
Item {
    id: root

    property int bars: 32
    property real seed: 0
    property color color: Theme.accent

    readonly property real pitch: width / bars

    function level(position) {
        const envelope = Math.pow(Math.sin(Math.PI * position), 1.4)
        const beat = Math.sin(position * 17 + seed) * Math.cos(position * 6.5 + seed * 2)
        return envelope * (0.62 + 0.38 * beat)
    }

    Repeater {
        model: root.bars

        Rectangle {
            required property int index
            readonly property real level: root.level((index + 0.5) / root.bars)

            x: Math.round((index + 0.25) * root.pitch)
            anchors.verticalCenter: parent.verticalCenter
            width: Math.round(root.pitch / 2)
            height: Math.max(width, level * root.height)
            radius: width / 2
            color: root.color
            opacity: 0.25 + 0.75 * level
        }
    }
}
