import QtQuick 2.15

import "../../components"
import "../../theme"

// A product's name over its version and size.
Column {
    id: root

    required property Product product
    property alias nameFont: name.font
    property string details: product.summary

    spacing: Theme.spaceTiny

    PlainText {
        id: name

        width: parent.width
        text: root.product.name
        font: Theme.nameFont
    }

    PlainText {
        width: parent.width
        visible: text !== ""
        text: root.details
        color: Theme.textMuted
        font: Theme.captionFont
    }
}
