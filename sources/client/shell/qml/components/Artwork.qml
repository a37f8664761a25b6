import QtQuick 2.15
import QtQuick.Window 2.15

import "../theme"

// A product's picture with round corners, or a drawing in a colour of its own where it has none.
Rectangle {
    id: root

    property string source
    property string hiResSource
    property size decodedSize
    // Decides the drawing.
    property string name
    // The colour of what lies behind; the corners are painted over with it, which needs no shader.
    property color backdrop
    // Lies over the picture, inside the corners.
    default property alias overlay: overlay.data

    readonly property real density: Screen.devicePixelRatio
    readonly property string bestSource: density > 1 ? hiResSource || source : source || hiResSource

    color: Theme.control

    Image {
        id: image

        anchors.fill: parent
        source: root.bestSource
        sourceSize: Qt.size(root.decodedSize.width * root.density, root.decodedSize.height * root.density)
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
    }

    Loader {
        anchors.fill: parent
        active: root.bestSource === "" || image.status === Image.Error

        sourceComponent: Rectangle {
            id: drawing

            readonly property int degrees: Array.from(root.name)
                                                .reduce((sum, c) => (sum * 31 + c.charCodeAt(0)) % 360, 0)

            gradient: Gradient {
                GradientStop { position: 0; color: Theme.tint(drawing.degrees / 360, 0.22) }
                GradientStop { position: 1; color: Theme.tint(drawing.degrees / 360, 0.11) }
            }

            Waveform {
                anchors.centerIn: parent
                width: parent.width * 0.7
                height: parent.height * 0.6
                bars: Math.round(7 * (root.decodedSize.width / root.decodedSize.height) ** 1.6)
                seed: drawing.degrees
                color: Theme.tint(drawing.degrees / 360, 0.72)
            }
        }
    }

    Item {
        id: overlay

        anchors.fill: parent
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: -border.width
        radius: Theme.radius + border.width
        color: "transparent"
        border.width: Theme.radius / 2
        border.color: root.backdrop
    }
}
