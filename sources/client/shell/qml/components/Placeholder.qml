import QtQuick 2.15
import QtQuick.Layouts 1.15

import "../theme"

// Stands where there is nothing to show yet, and says why. Children go below the text.
ColumnLayout {
    id: root

    property alias iconName: emblem.iconName
    property alias busy: emblem.busy
    property alias alarming: emblem.alarming
    property string title
    property string text

    spacing: Theme.spaceSmall

    Emblem {
        id: emblem

        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: Theme.spaceSmall
    }

    Paragraph {
        text: root.title
        color: Theme.text
        font: Theme.nameFont
        horizontalAlignment: Text.AlignHCenter
    }

    Paragraph {
        visible: text !== ""
        text: root.text
        horizontalAlignment: Text.AlignHCenter
        maximumLineCount: 4
    }
}
