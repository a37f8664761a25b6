import QtQuick 2.15
import QtQuick.Layouts 1.15

import "../theme"

// A text field between its label and its error.
FocusScope {
    id: root

    property string label
    property string error
    property bool secret: false
    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property alias readOnly: input.readOnly

    function selectAll() {
        input.selectAll()
    }

    implicitHeight: column.height

    Layout.fillWidth: true
    Layout.alignment: Qt.AlignTop

    ColumnLayout {
        id: column

        width: parent.width
        spacing: Theme.spaceSmall

        FieldLabel {
            text: root.label
        }

        InputField {
            id: input

            focus: true
            invalid: root.error !== ""
            echoMode: root.secret ? TextInput.Password : TextInput.Normal

            Accessible.name: root.label
            Accessible.description: root.error
            Layout.fillWidth: true
        }

        FieldError {
            text: root.error
        }
    }
}
