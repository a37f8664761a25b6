import QtQuick 2.15

import "../theme"

// One of the vector icons in theme/icons.
Image {
    property string name
    property color color: Theme.textMuted
    property int size: Theme.iconSize

    source: name ? `image://icon/${name}/${color.toString().slice(1)}` : ""
    sourceSize: Qt.size(size, size)
    fillMode: Image.PreserveAspectFit
}
