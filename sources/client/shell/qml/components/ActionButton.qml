import QtQuick 2.15

import "../theme"

// A button with a text, an icon or both. With the icon alone, the text becomes its hint.
BaseButton {
    id: root

    enum Emphasis { Quiet, Normal, Primary }

    property int emphasis: ActionButton.Normal
    property string iconName
    property bool iconOnly: false
    property bool busy: false
    property int size: Theme.controlHeight

    readonly property bool lit: enabled && hovered && !down
    readonly property bool accented: emphasis === ActionButton.Primary && enabled
    readonly property color ink: accented ? Theme.textOnAccent
                               : emphasis === ActionButton.Quiet && !lit ? Theme.textMuted : Theme.text

    horizontalPadding: iconOnly ? 0 : size < Theme.controlHeight ? Theme.spaceMedium : Theme.space

    contentItem: Item {
        implicitWidth: content.implicitWidth

        Row {
            id: content

            anchors.centerIn: parent
            spacing: Theme.spaceSmall

            Loader {
                anchors.verticalCenter: parent.verticalCenter
                visible: active
                active: root.busy || root.iconName !== ""
                sourceComponent: root.busy ? spinner : picture
            }

            PlainText {
                anchors.verticalCenter: parent.verticalCenter
                visible: !root.iconOnly
                text: root.text
                color: root.ink
                font: Theme.labelFont

                Accessible.ignored: true
            }
        }
    }

    background: Rectangle {
        implicitWidth: root.size
        implicitHeight: root.size
        radius: Theme.radius
        color: {
            if (root.accented)
                return root.lit ? Theme.accentHovered : Theme.accent
            if (root.emphasis === ActionButton.Quiet)
                return root.lit ? Theme.highlight : "transparent"
            return root.lit ? Theme.controlHovered : Theme.control
        }

        FocusRing {
            visible: root.activeFocus
        }

        Loader {
            anchors.fill: parent
            active: root.iconOnly && root.lit

            sourceComponent: Item {
                Hint {
                    text: root.text
                    visible: true
                }
            }
        }
    }

    Component {
        id: picture

        Icon {
            name: root.iconName
            color: root.ink
        }
    }

    Component {
        id: spinner

        Spinner {
            color: root.ink
        }
    }
}
