import QtQuick 2.15
import QtQuick.Controls 2.15

import "../theme"

ScrollBar {
    id: root

    padding: Theme.spaceTiny
    minimumSize: 0.06
    visible: size < 1
    hoverEnabled: true

    contentItem: Rectangle {
        implicitWidth: Theme.scrollBarThickness
        radius: width / 2
        color: root.hovered || root.pressed ? Theme.textFaint : Theme.outlineStrong
    }
}
