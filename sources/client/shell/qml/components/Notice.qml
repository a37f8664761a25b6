import QtQuick 2.15
import QtQuick.Layouts 1.15

import "../theme"

// A message inside a page, with room for a button at its end.
Rectangle {
    id: root

    property alias text: message.text
    property alias iconName: icon.name
    property bool alarming: true
    default property alias trailing: row.data

    implicitHeight: row.height + 2 * Theme.spaceMedium
    radius: Theme.radius
    color: alarming ? Theme.dangerSurface : Theme.accentSurface

    Accessible.role: Accessible.AlertMessage
    Accessible.name: text
    Layout.fillWidth: true

    RowLayout {
        id: row

        x: Theme.spaceMedium
        y: Theme.spaceMedium
        width: parent.width - 2 * x
        spacing: Theme.spaceMedium

        Icon {
            id: icon

            name: root.alarming ? "alert" : "info"
            color: root.alarming ? Theme.danger : Theme.accent
        }

        PlainText {
            id: message

            font: Theme.labelFont
            wrapMode: Text.Wrap

            Layout.fillWidth: true
        }
    }
}
