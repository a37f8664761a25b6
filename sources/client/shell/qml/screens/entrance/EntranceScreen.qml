import QtQuick 2.15
import QtQuick.Layouts 1.15

import ".."
import "../../components"
import "../../theme"

// A narrow, centred column under a title. Enter anywhere in it presses the default button.
BaseScreen {
    id: root

    property string iconName
    property bool alarming: false
    property string title
    property string text
    property BaseButton defaultButton
    default property alias content: body.data

    Accessible.role: Accessible.Pane
    Accessible.name: title
    Keys.onReturnPressed: defaultButton.press()
    Keys.onEnterPressed: defaultButton.press()

    ScrollColumn {
        anchors.fill: parent
        horizontalPadding: Math.round((width - Theme.formWidth) / 2)
        verticalPadding: Theme.spaceLarge
        spacing: Theme.spaceSmall
        centered: true

        Emblem {
            visible: root.iconName !== ""
            iconName: root.iconName
            alarming: root.alarming

            Layout.bottomMargin: Theme.space
        }

        Paragraph {
            text: root.title
            color: Theme.text
            font: Theme.displayFont
            lineHeight: 1
        }

        Paragraph {
            visible: text !== ""
            text: root.text
        }

        ColumnLayout {
            id: body

            spacing: Theme.space

            Layout.topMargin: Theme.space
        }
    }
}
