import QtQuick 2.15
import QtQuick.Layouts 1.15

import "../../components"
import "../../theme"

EntranceScreen {
    component Benefit: RowLayout {
        property alias iconName: icon.name
        property alias text: label.text

        spacing: Theme.spaceMedium

        Icon {
            id: icon

            color: Theme.accent
        }

        Paragraph {
            id: label

            color: Theme.text
            lineHeight: 1
        }
    }

    objectName: "welcomeScreen"
    title: qsTr("Welcome to Portavo") + backend.i18n.workaroundString
    text: qsTr("All your Velmora products in one place.") + backend.i18n.workaroundString
    defaultButton: startButton

    Benefit {
        iconName: "download"
        text: qsTr("Install everything you own") + backend.i18n.workaroundString
    }

    Benefit {
        iconName: "update"
        text: qsTr("Keep it up to date with one click") + backend.i18n.workaroundString
    }

    Benefit {
        iconName: "folder"
        text: qsTr("Reconnect libraries that have moved") + backend.i18n.workaroundString
    }

    SubmitButton {
        id: startButton

        objectName: "dismissWelcomeButton"
        text: qsTr("Get started") + backend.i18n.workaroundString
        onClicked: backend.preferences.hideWelcomeScreen = true

        Layout.topMargin: Theme.space
    }
}
