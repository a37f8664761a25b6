import QtQuick 2.15
import QtQuick.Layouts 1.15

import "../../components"
import "../../theme"
import "../../screens/product"

// The content of the detail dialog: picture, name and buttons, then the tabs.
ColumnLayout {
    id: root

    required property Product product
    property Component currentTab: overview

    signal actionRequested(int action)
    signal closeRequested()

    spacing: 0

    Keys.forwardTo: tab.item

    Artwork {
        source: root.product.row.headerImage
        hiResSource: root.product.row.headerImageHiRes
        decodedSize: Theme.headerArtworkSize
        name: root.product.name
        color: /^#[0-9a-f]{6}$/i.test(root.product.row.headerBackgroundColor) ? root.product.row.headerBackgroundColor
                                                                               : Theme.control
        backdrop: Theme.surface

        Layout.fillWidth: true
        Layout.preferredHeight: Math.round(root.height * 0.3)
        Layout.margins: Theme.spaceSmall

        IconButton {
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Theme.spaceSmall
            text: qsTr("Close") + backend.i18n.workaroundString
            iconName: "close"
            emphasis: ActionButton.Normal
            onClicked: root.closeRequested()
        }
    }

    RowLayout {
        spacing: Theme.space

        Layout.leftMargin: Theme.spaceLarge
        Layout.rightMargin: Theme.spaceLarge
        Layout.topMargin: Theme.spaceMedium

        ProductCaption {
            product: root.product
            nameFont: Theme.titleFont

            Layout.fillWidth: true
        }

        ProductButtons {
            product: root.product
            compact: false
            onTriggered: action => root.actionRequested(action)
        }
    }

    JobStatus {
        product: root.product
        maximumLineCount: 6

        Layout.fillWidth: true
        Layout.leftMargin: Theme.spaceLarge
        Layout.rightMargin: Theme.spaceLarge
        Layout.topMargin: Theme.space
    }

    Row {
        spacing: Theme.spaceLarge

        Layout.leftMargin: Theme.spaceLarge
        Layout.topMargin: Theme.spaceSmall

        PageTab {
            text: qsTr("Overview") + backend.i18n.workaroundString
            current: root.currentTab === overview
            onClicked: root.currentTab = overview
        }

        PageTab {
            text: qsTr("Changelog") + backend.i18n.workaroundString
            current: root.currentTab === changelog
            onClicked: root.currentTab = changelog
        }

        PageTab {
            visible: root.product.row.installedVersion !== ""
            text: qsTr("Folders") + backend.i18n.workaroundString
            current: root.currentTab === folders
            onClicked: root.currentTab = folders
        }
    }

    Divider {}

    Loader {
        id: tab

        sourceComponent: root.currentTab

        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.bottomMargin: Theme.spaceSmall
    }

    Component {
        id: overview

        OverviewTab {
            product: root.product
        }
    }

    Component {
        id: changelog

        ChangelogTab {
            product: root.product
        }
    }

    Component {
        id: folders

        FoldersTab {
            product: root.product
            onRelocationRequested: root.actionRequested(Product.Relocate)
        }
    }
}
