import QtQuick 2.15
import QtQuick.Layouts 1.15

import "../theme"

// The application's mark and name.
RowLayout {
    spacing: Theme.spaceMedium

    Rectangle {
        implicitWidth: Theme.controlHeightSmall
        implicitHeight: Theme.controlHeightSmall
        radius: Theme.radius
        color: Theme.accent

        Icon {
            anchors.centerIn: parent
            name: "mark"
            color: Theme.textOnAccent
        }
    }

    PlainText {
        text: "Portavo"
        font: Theme.titleFont
    }
}
