import QtQuick 2.15
import QtQuick.Layouts 1.15
import com.velmora.client.Scene 1.0

import "../../components"
import "../../theme"
import "../../screens/product"

// Where an installed product lies.
ScrollColumn {
    id: root

    required property Product product

    signal relocationRequested()

    component Location: Fact {
        property url folder
        property bool broken

        readonly property string path: Format.localPath(folder)

        value: broken ? qsTr("Not found: %1").arg(path) + backend.i18n.workaroundString : path
        color: broken ? Theme.danger : Theme.text
    }

    verticalPadding: Theme.space
    spacing: Theme.spaceMedium

    Location {
        label: qsTr("Content") + backend.i18n.workaroundString
        folder: root.product.row.contentDir
        broken: root.product.row.contentDirBroken
    }

    Location {
        label: qsTr("Application") + backend.i18n.workaroundString
        folder: root.product.row.installDir
        broken: root.product.row.installDirBroken
    }

    Location {
        label: qsTr("VST") + backend.i18n.workaroundString
        folder: root.product.row.installDirVst
        broken: root.product.row.installDirVstBroken
    }

    Location {
        label: qsTr("VST 64") + backend.i18n.workaroundString
        folder: root.product.row.installDirVst64
        broken: root.product.row.installDirVst64Broken
    }

    ActionButton {
        text: qsTr("Relocate…") + backend.i18n.workaroundString
        enabled: !root.product.running
        size: Theme.controlHeightSmall
        onClicked: root.relocationRequested()

        Layout.topMargin: Theme.spaceTiny
    }
}
