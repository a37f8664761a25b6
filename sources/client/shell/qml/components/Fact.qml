import QtQuick 2.15
import QtQuick.Layouts 1.15

import "../theme"

// A labelled value, which takes no room while it is empty. Children go after the value.
RowLayout {
    id: root

    property string label
    property string value
    property alias color: valueText.color

    visible: value !== ""
    spacing: Theme.spaceMedium

    PlainText {
        text: root.label
        color: Theme.textFaint

        Layout.preferredWidth: Theme.factLabelWidth
        Layout.alignment: Qt.AlignTop
    }

    PlainText {
        id: valueText

        visible: text !== ""
        text: root.value
        wrapMode: Text.Wrap

        Layout.fillWidth: true
    }
}
