import QtQuick 2.15
import QtQuick.Layouts 1.15
import com.velmora.client.Scene 1.0

import "../theme"

// Shows a folder and lets the user choose another. The owner decides what becomes of the choice.
ColumnLayout {
    id: root

    property string label
    property url folder
    property string error
    property string placeholderText
    property string browseText

    readonly property string path: Format.localPath(folder)

    signal chosen(url folder)

    spacing: Theme.spaceSmall

    Layout.fillWidth: true

    FieldLabel {
        text: root.label
    }

    RowLayout {
        spacing: Theme.spaceSmall

        FieldFrame {
            invalid: root.error !== ""

            Layout.fillWidth: true
            Layout.preferredHeight: browseButton.height

            PlainText {
                anchors.fill: parent
                leftPadding: Theme.spaceMedium
                rightPadding: Theme.spaceMedium
                verticalAlignment: Text.AlignVCenter
                text: root.path || root.placeholderText
                color: root.path ? Theme.text : Theme.textFaint
                elide: Text.ElideLeft
            }
        }

        ActionButton {
            id: browseButton

            text: root.browseText
            onClicked: chooser.open(root.label, root.folder)

            Accessible.description: root.label
        }
    }

    FieldError {
        text: root.error
    }

    FolderChooser {
        id: chooser

        onChosen: folder => root.chosen(folder)
    }
}
