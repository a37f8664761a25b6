import QtQuick 2.15
import QtQuick.Layouts 1.15

import "../theme"

// Running text that wraps to the width of its layout.
PlainText {
    color: Theme.textMuted
    lineHeight: Theme.lineHeight
    wrapMode: Text.Wrap

    Layout.fillWidth: true
}
