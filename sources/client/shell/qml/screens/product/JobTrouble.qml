import QtQuick 2.15

import "../../components"
import "../../theme"

// What went wrong with a product, and why.
Column {
    id: root

    required property Product product
    property alias maximumLineCount: reason.maximumLineCount

    function headline() {
        switch (product.phase) {
        case Product.DownloadFailed: return qsTr("Download failed")
        case Product.InstallFailed: return qsTr("Installation failed")
        default: return qsTr("Files are missing")
        }
    }

    spacing: Theme.spaceTiny

    Row {
        spacing: Theme.spaceTiny

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "alert"
            size: Theme.iconSizeSmall
            color: Theme.danger
        }

        PlainText {
            text: root.headline() + backend.i18n.workaroundString
            color: Theme.danger
            font: Theme.labelFont
        }
    }

    PlainText {
        id: reason

        width: parent.width
        visible: text !== ""
        text: root.product.row.failureReason
        font: Theme.captionFont
        color: Theme.textMuted
        wrapMode: Text.Wrap
    }
}
