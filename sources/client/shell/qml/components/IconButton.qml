import QtQuick 2.15

import "../theme"

ActionButton {
    emphasis: ActionButton.Quiet
    iconOnly: true
    size: Theme.controlHeightSmall
}
