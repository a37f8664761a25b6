import QtQuick 2.15
import QtQuick.Layouts 1.15

import ".."
import "../../components"
import "../../theme"
import "../product"

// The three product lists, for a user who is signed in.
BaseScreen {
    id: root

    readonly property ProductList list: sideBar.currentList
    // How much of the screen's foot something else lies over, such as a message.
    property int coveredHeight: 0

    signal aboutRequested()
    signal detailsRequested(ProductList list, int position)
    signal actionRequested(int action, Product product)
    signal installAllRequested()
    signal updateAllRequested()
    signal batchRelocationRequested()

    objectName: "libraryScreen"

    SideBar {
        id: sideBar

        height: parent.height
        onAboutRequested: root.aboutRequested()

        notInstalled: ProductList {
            kind: ProductList.NotInstalled
            model: backend.fullProductsModel
            scan: backend.fullProductsScan
            iconName: "download"
            title: qsTr("Not installed") + backend.i18n.workaroundString
            emptyTitle: qsTr("Nothing left to install") + backend.i18n.workaroundString
            emptyText: qsTr("Products that you add to your account appear here.") + backend.i18n.workaroundString
        }

        updates: ProductList {
            kind: ProductList.Updates
            model: backend.updatesModel
            scan: backend.updatesScan
            iconName: "update"
            title: qsTr("Available updates") + backend.i18n.workaroundString
            emptyTitle: qsTr("Everything is up to date") + backend.i18n.workaroundString
            emptyText: qsTr("New versions of your products appear here.") + backend.i18n.workaroundString
        }

        installed: ProductList {
            kind: ProductList.Installed
            model: backend.installedProductsModel
            scan: backend.installedProductsScan
            iconName: "keys"
            title: qsTr("Installed products") + backend.i18n.workaroundString
            emptyTitle: qsTr("Nothing installed yet") + backend.i18n.workaroundString
            emptyText: qsTr("Products that you install appear here.") + backend.i18n.workaroundString
        }
    }

    ColumnLayout {
        id: header

        anchors.left: sideBar.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.spaceHuge
        anchors.topMargin: Theme.spaceLarge
        spacing: Theme.space

        RowLayout {
            spacing: Theme.spaceMedium

            PlainText {
                text: root.list.title
                font: Theme.displayFont

                Layout.alignment: Qt.AlignBaseline
            }

            // What is left to do, as in the side bar; a card that is done stays listed, but is not counted.
            PlainText {
                readonly property int count: root.list.model.pendingCount

                objectName: "listCount"
                visible: count > 0
                text: (count === 1 ? qsTr("1 product") : qsTr("%1 products").arg(count)) + backend.i18n.workaroundString
                color: Theme.textFaint

                Layout.alignment: Qt.AlignBaseline
            }

            Spinner {
                objectName: "listBusySign"
                visible: root.list.scan.refreshing

                Accessible.name: qsTr("Refreshing…") + backend.i18n.workaroundString
                Layout.topMargin: Theme.spaceTiny
            }
        }

        RowLayout {
            spacing: Theme.spaceMedium

            SearchField {
                id: search

                objectName: "searchField"
                placeholderText: qsTr("Search") + backend.i18n.workaroundString
                clearText: qsTr("Clear") + backend.i18n.workaroundString
                onTextChanged: {
                    for (const list of [sideBar.notInstalled, sideBar.updates, sideBar.installed])
                        list.model.setFilterName(text)
                }
            }

            ListStyleSwitch {}

            Item {
                Layout.fillWidth: true
            }

            ActionButton {
                objectName: "installAllButton"
                visible: root.list.kind === ProductList.NotInstalled
                enabled: backend.deployableProductsCheck.installAllEnabled
                text: qsTr("Install all") + backend.i18n.workaroundString
                iconName: "download"
                emphasis: ActionButton.Primary
                onClicked: root.installAllRequested()
            }

            ActionButton {
                objectName: "updateAllButton"
                visible: root.list.kind === ProductList.Updates
                enabled: backend.deployableProductsCheck.updateAllEnabled
                text: qsTr("Update all") + backend.i18n.workaroundString
                iconName: "update"
                emphasis: ActionButton.Primary
                onClicked: root.updateAllRequested()
            }
        }

        Notice {
            readonly property int count: backend.productBatchRelocation.numberOfRelocatableProducts

            visible: count > 0
            text: (count === 1 ? qsTr("The content of one product is no longer where it was installed.")
                               : qsTr("The content of %1 products is no longer where it was installed.").arg(count))
                  + backend.i18n.workaroundString
            iconName: "folder"
            alarming: false

            ActionButton {
                objectName: "relocateAllButton"
                text: qsTr("Relocate all") + backend.i18n.workaroundString
                size: Theme.controlHeightSmall
                onClicked: root.batchRelocationRequested()

                Layout.margins: -Theme.spaceTiny
            }
        }
    }

    Item {
        id: listArea

        anchors.left: sideBar.right
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.topMargin: Theme.spaceLarge
    }

    // A view for each list: one that changed its model would reuse delegates with the roles of the old one. They end
    // above what lies over the screen, so that no card's button is out of reach under it.
    Item {
        id: views

        objectName: "productView"
        anchors.fill: listArea
        anchors.bottomMargin: root.coveredHeight

        ProductView {
            list: sideBar.notInstalled
            visible: root.list === list
            onDetailsRequested: position => root.detailsRequested(list, position)
            onActionRequested: (action, product) => root.actionRequested(action, product)
        }

        ProductView {
            list: sideBar.updates
            visible: root.list === list
            onDetailsRequested: position => root.detailsRequested(list, position)
            onActionRequested: (action, product) => root.actionRequested(action, product)
        }

        ProductView {
            list: sideBar.installed
            visible: root.list === list
            onDetailsRequested: position => root.detailsRequested(list, position)
            onActionRequested: (action, product) => root.actionRequested(action, product)
        }
    }

    ListPlaceholder {
        objectName: "listPlaceholder"
        anchors.centerIn: listArea
        anchors.verticalCenterOffset: -Theme.spaceHuge
        visible: root.list.count === 0
        list: root.list
        searchText: search.text
    }

    Shortcut {
        sequence: StandardKey.Find
        enabled: root.current
        onActivated: search.forceActiveFocus(Qt.ShortcutFocusReason)
    }
}
