import QtQuick 2.15
import QtQuick.Layouts 1.15

import "../../components"
import "../../theme"

// The wide button that ends an entrance screen.
ActionButton {
    emphasis: ActionButton.Primary
    size: Theme.controlHeightLarge

    Layout.fillWidth: true
    Layout.topMargin: Theme.spaceSmall
}
