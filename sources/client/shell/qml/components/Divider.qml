import QtQuick 2.15
import QtQuick.Layouts 1.15

import "../theme"

Rectangle {
    implicitHeight: Theme.hairline
    color: Theme.outline

    Layout.fillWidth: true
}
