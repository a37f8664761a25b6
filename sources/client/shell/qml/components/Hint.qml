import QtQuick 2.15
import QtQuick.Controls 2.15

import "../theme"

// Names a control that shows only an icon.
ToolTip {
    id: root

    delay: Theme.hintDelay
    horizontalPadding: Theme.spaceSmall
    verticalPadding: Theme.spaceTiny
    closePolicy: Popup.NoAutoClose

    contentItem: PlainText {
        text: root.text
        font: Theme.captionFont
    }

    background: Rectangle {
        radius: Theme.radiusSmall
        color: Theme.controlHovered
    }
}
