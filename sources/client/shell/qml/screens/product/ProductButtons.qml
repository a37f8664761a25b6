import QtQuick 2.15

import "../../components"
import "../../theme"

// The one or two things to do with a product. The buttons stay and change their meaning, so that the keyboard keeps
// its place from Install through Pause to Resume.
Row {
    id: root

    required property Product product
    // Leaves the second button only its icon.
    property bool compact: true
    property bool tabStops: true

    readonly property int size: compact ? Theme.controlHeightSmall : Theme.controlHeight

    signal triggered(int action)

    function textOf(action) {
        switch (action) {
        case Product.Install: return qsTr("Install")
        case Product.Update: return qsTr("Update")
        case Product.Reinstall: return qsTr("Reinstall")
        case Product.Resume: return qsTr("Resume")
        case Product.Retry: return qsTr("Retry")
        case Product.Pause: return qsTr("Pause")
        case Product.Cancel: return qsTr("Cancel download")
        case Product.AddLibrary: return qsTr("Add library")
        case Product.LocateLibrary: return qsTr("Locate")
        case Product.Relocate: return qsTr("Relocate")
        default: return ""
        }
    }

    function iconOf(action) {
        switch (action) {
        case Product.Cancel: return "close"
        case Product.LocateLibrary: return "folder"
        default: return "download"
        }
    }

    spacing: compact ? Theme.spaceTiny : Theme.spaceSmall

    Row {
        height: root.size
        visible: root.product.phase === Product.Installed
        rightPadding: Theme.spaceTiny
        spacing: Theme.spaceTiny

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "check"
            size: Theme.iconSizeSmall
            color: Theme.accent
        }

        PlainText {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Installed") + backend.i18n.workaroundString
            color: Theme.accent
            font: Theme.labelFont
        }
    }

    Loader {
        visible: active
        active: root.product.secondaryAction !== Product.None

        sourceComponent: ActionButton {
            text: root.textOf(root.product.secondaryAction) + backend.i18n.workaroundString
            iconName: root.compact ? root.iconOf(root.product.secondaryAction) : ""
            iconOnly: root.compact
            emphasis: root.compact ? ActionButton.Quiet : ActionButton.Normal
            size: root.size
            focusPolicy: root.tabStops || activeFocus ? Qt.TabFocus : Qt.NoFocus
            onClicked: root.triggered(root.product.secondaryAction)

            Accessible.description: root.product.name
        }
    }

    ActionButton {
        readonly property bool invited: ![Product.Reinstall, Product.Pause].includes(root.product.primaryAction)

        visible: root.product.primaryAction !== Product.None
        enabled: root.product.allows(root.product.primaryAction)
        text: root.textOf(root.product.primaryAction) + backend.i18n.workaroundString
        emphasis: invited && !root.compact ? ActionButton.Primary : ActionButton.Normal
        size: root.size
        focusPolicy: root.tabStops || activeFocus ? Qt.TabFocus : Qt.NoFocus
        onClicked: root.triggered(root.product.primaryAction)

        Accessible.description: root.product.name
    }
}
