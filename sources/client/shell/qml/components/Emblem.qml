import QtQuick 2.15

import "../theme"

// A large icon on a disc, which leads a message.
Rectangle {
    id: root

    property alias iconName: icon.name
    property bool alarming: false
    property bool busy: false

    implicitWidth: Theme.emblemSize
    implicitHeight: Theme.emblemSize
    radius: width / 2
    color: alarming ? Theme.dangerSurface : Theme.accentSurface

    Icon {
        id: icon

        anchors.centerIn: parent
        visible: !root.busy
        size: Theme.iconSizeLarge
        color: root.alarming ? Theme.danger : Theme.accent
    }

    Spinner {
        anchors.centerIn: parent
        visible: root.busy
        size: Theme.iconSizeLarge
    }
}
