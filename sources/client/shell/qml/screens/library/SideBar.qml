import QtQuick 2.15
import QtQuick.Layouts 1.15

import "../../components"
import "../../theme"
import "../product"

Rectangle {
    id: root

    required property ProductList notInstalled
    required property ProductList updates
    required property ProductList installed
    property ProductList currentList: notInstalled

    signal aboutRequested()

    component ListButton: NavigationButton {
        required property ProductList list

        text: list.title
        iconName: list.iconName
        count: list.model.deployableCount

        Accessible.role: Accessible.PageTab
        Accessible.selected: current
    }

    implicitWidth: Theme.sideBarWidth
    color: Theme.recess

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spaceMedium
        spacing: Theme.spaceTiny

        Brand {
            Layout.leftMargin: Theme.spaceSmall
            Layout.topMargin: Theme.space
            Layout.bottomMargin: Theme.spaceLarge
        }

        ListButton {
            objectName: "notInstalledButton"
            list: root.notInstalled
            current: root.currentList === list
            onClicked: root.currentList = list
        }

        ListButton {
            objectName: "availableUpdatesButton"
            list: root.updates
            current: root.currentList === list
            onClicked: root.currentList = list
        }

        ListButton {
            objectName: "installedProductsButton"
            list: root.installed
            current: root.currentList === list
            onClicked: root.currentList = list
        }

        Item {
            Layout.fillHeight: true
        }

        NavigationButton {
            readonly property date lastTime: backend.applicationState.lastGlobalRefreshTime

            objectName: "refreshButton"
            text: (busy ? qsTr("Refreshing…") : qsTr("Refresh")) + backend.i18n.workaroundString
            note: busy || isNaN(lastTime) ? "" : lastTime.toLocaleTimeString(Qt.locale(), Locale.ShortFormat)
            iconName: "refresh"
            enabled: backend.applicationState.globalRefreshEnabled
            busy: backend.applicationState.globalRefreshRunning
            onClicked: backend.applicationState.startGlobalRefresh()
        }

        NavigationButton {
            objectName: "preferencesButton"
            text: qsTr("Preferences") + backend.i18n.workaroundString
            iconName: "faders"
            onClicked: backend.preferences.showPreferences()
        }

        NavigationButton {
            objectName: "aboutButton"
            text: qsTr("About") + backend.i18n.workaroundString
            iconName: "info"
            onClicked: root.aboutRequested()
        }

        Divider {
            Layout.margins: Theme.spaceSmall
        }

        RowLayout {
            spacing: Theme.spaceMedium

            Layout.leftMargin: Theme.spaceMedium

            Icon {
                name: "person"
            }

            PlainText {
                text: (backend.preferences.lastLoggedInUsername || qsTr("Signed in")) + backend.i18n.workaroundString
                color: Theme.textMuted
                font: Theme.captionFont

                Layout.fillWidth: true
                Layout.rightMargin: -Theme.spaceMedium
            }

            IconButton {
                objectName: "signOutButton"
                text: qsTr("Sign out") + backend.i18n.workaroundString
                iconName: "sign-out"
                onClicked: backend.login.logout()
            }
        }
    }
}
