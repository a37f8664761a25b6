import QtQuick 2.15

// Fills its parent and holds the keyboard while it is the current screen.
FocusScope {
    property bool current: false

    anchors.fill: parent
    visible: current
    enabled: current
    focus: current
}
