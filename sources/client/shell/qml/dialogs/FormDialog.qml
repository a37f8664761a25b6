import QtQuick 2.15

import "../components"
import "../theme"

// A dialog with a title, a column of content and one or two buttons. Enter anywhere in it accepts.
BaseDialog {
    id: root

    property string text
    property string acceptText
    property bool acceptable: true
    property bool cancellable: true
    property bool closesOnAccept: true
    default property alias content: body.content

    // Sent instead of accepted() by a dialog that stays open.
    signal submitted()

    width: Theme.dialogWidth
    onAboutToShow: {
        body.focus = true
        body.scrollTo(0)
    }

    header: PlainText {
        padding: Theme.spaceLarge
        bottomPadding: Theme.spaceSmall
        text: root.title
        font: Theme.titleFont
    }

    contentItem: ScrollColumn {
        id: body

        Keys.onReturnPressed: acceptButton.press()
        Keys.onEnterPressed: acceptButton.press()
        // Left to the dialog, the first Tab would go to the footer.
        Keys.onTabPressed: nextItemInFocusChain().forceActiveFocus(Qt.TabFocusReason)

        Paragraph {
            visible: text !== ""
            text: root.text
        }
    }

    footer: Item {
        implicitHeight: buttons.height

        Row {
            id: buttons

            anchors.right: parent.right
            padding: Theme.spaceLarge
            topPadding: Theme.space
            spacing: Theme.spaceSmall

            ActionButton {
                objectName: root.objectName + "CancelButton"
                visible: root.cancellable
                text: qsTr("Cancel") + backend.i18n.workaroundString
                onClicked: root.reject()
            }

            ActionButton {
                id: acceptButton

                objectName: root.objectName + "AcceptButton"
                enabled: root.acceptable
                text: root.acceptText
                emphasis: ActionButton.Primary
                onClicked: root.closesOnAccept ? root.accept() : root.submitted()
            }
        }
    }
}
