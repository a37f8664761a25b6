import QtQuick 2.15

import "../../components"
import "../../theme"
import "../product"

ProductDelegate {
    id: root

    required property string listIcon
    required property string listIconHiRes

    Artwork {
        id: artwork

        x: Theme.spaceMedium
        y: Theme.spaceMedium
        width: height
        height: parent.height - 2 * y
        source: root.listIcon
        hiResSource: root.listIconHiRes
        decodedSize: Theme.iconArtworkSize
        name: root.product.name
        backdrop: root.color
    }

    ProductCaption {
        anchors.left: artwork.right
        anchors.right: job.visible || medium.active ? job.left : job.right
        anchors.margins: Theme.space
        anchors.verticalCenter: parent.verticalCenter
        product: root.product
    }

    JobStatus {
        id: job

        anchors.right: parent.right
        anchors.rightMargin: Theme.rowButtonsWidth
        anchors.verticalCenter: parent.verticalCenter
        width: Math.round(parent.width * 0.38)
        product: root.product
    }

    Loader {
        id: medium

        anchors.left: job.left
        anchors.verticalCenter: parent.verticalCenter
        active: root.product.mediumName !== "" && !job.active

        sourceComponent: MediumTag {
            width: Math.min(implicitWidth, job.width)
            mediumName: root.product.mediumName
        }
    }

    ProductButtons {
        anchors.right: parent.right
        anchors.rightMargin: Theme.space
        anchors.verticalCenter: parent.verticalCenter
        product: root.product
        tabStops: root.current
        onTriggered: action => root.actionRequested(action)
    }
}
