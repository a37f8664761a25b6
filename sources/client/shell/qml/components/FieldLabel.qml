import QtQuick 2.15
import QtQuick.Layouts 1.15

import "../theme"

PlainText {
    color: Theme.textMuted
    font: Theme.labelFont

    Layout.fillWidth: true
}
