import QtQuick 2.15

import "../theme"

// One elided line. Never markup, so that it is safe for texts from outside.
Text {
    color: Theme.text
    font: Theme.bodyFont
    textFormat: Text.PlainText
    elide: Text.ElideRight

    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
