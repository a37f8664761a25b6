import QtQuick 2.15

import "../../components"
import "../../theme"
import "../product"

ProductDelegate {
    id: root

    required property string cardIcon
    required property string cardIconHiRes

    Artwork {
        id: artwork

        anchors.fill: parent
        anchors.margins: Theme.spaceSmall
        anchors.bottomMargin: Theme.cardCaptionHeight
        source: root.cardIcon
        hiResSource: root.cardIconHiRes
        decodedSize: Theme.cardArtworkSize
        name: root.product.name
        backdrop: root.color

        Loader {
            x: Theme.spaceSmall
            y: Theme.spaceSmall
            active: root.product.mediumName !== ""

            sourceComponent: MediumTag {
                width: Math.min(implicitWidth, artwork.width - 2 * Theme.spaceSmall)
                mediumName: root.product.mediumName
            }
        }

        Rectangle {
            anchors.fill: job
            anchors.margins: -Theme.spaceMedium
            visible: job.visible
            color: Theme.scrim
        }

        JobStatus {
            id: job

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spaceMedium
            product: root.product
            maximumLineCount: 4
        }
    }

    ProductCaption {
        anchors.left: artwork.left
        anchors.right: buttons.left
        anchors.leftMargin: Theme.spaceTiny
        anchors.rightMargin: Theme.spaceSmall
        anchors.verticalCenter: buttons.verticalCenter
        product: root.product
    }

    ProductButtons {
        id: buttons

        anchors.right: artwork.right
        anchors.rightMargin: Theme.spaceTiny
        anchors.top: artwork.bottom
        anchors.topMargin: (Theme.cardCaptionHeight - height) / 2
        height: size
        product: root.product
        tabStops: root.current
        onTriggered: action => root.actionRequested(action)
    }
}
