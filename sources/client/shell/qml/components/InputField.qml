import QtQuick 2.15
import QtQuick.Controls 2.15

import "../theme"

TextField {
    id: root

    property bool invalid: false

    leftPadding: Theme.spaceMedium
    rightPadding: Theme.spaceMedium
    color: Theme.text
    placeholderTextColor: Theme.textFaint
    selectionColor: Theme.accent
    selectedTextColor: Theme.textOnAccent
    font: Theme.bodyFont
    passwordCharacter: "•"
    selectByMouse: true

    background: FieldFrame {
        focused: root.activeFocus
        invalid: root.invalid
    }
}
