import QtQuick 2.15

import "../theme"

// Escape empties it.
InputField {
    id: root

    property alias clearText: clearButton.text

    implicitWidth: Theme.searchWidth
    implicitHeight: Theme.controlHeight
    leftPadding: Theme.controlHeight
    rightPadding: Theme.controlHeight

    Accessible.name: placeholderText
    Accessible.searchEdit: true
    Keys.onEscapePressed: event => {
        event.accepted = length > 0
        clear()
    }

    Icon {
        x: (root.leftPadding - width) / 2
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        color: Theme.textFaint
    }

    IconButton {
        id: clearButton

        anchors.right: parent.right
        anchors.rightMargin: y
        anchors.verticalCenter: parent.verticalCenter
        visible: root.length > 0
        focusPolicy: Qt.NoFocus
        iconName: "close"
        onClicked: root.clear()
    }
}
