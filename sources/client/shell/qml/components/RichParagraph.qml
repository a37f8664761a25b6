import QtQuick 2.15
import com.velmora.client.Scene 1.0

import "../theme"

// Running text with markup, whose links open in the browser where the application allows it.
Paragraph {
    id: root

    property string markup

    // Rich text takes no notice of linkColor.
    readonly property string styleSheet: `<style>
        a { color: ${Theme.accent}; text-decoration: none }
        h1, h2, h3, h4 { color: ${Theme.text}; font-size: medium; margin-bottom: 0 }
        ul, ol { margin-left: ${Theme.space}px; margin-top: ${Theme.spaceTiny}px; -qt-list-indent: 0 }
    </style>`

    text: textFormat === Text.RichText ? styleSheet + markup : markup
    textFormat: Text.RichText
    linkColor: Theme.accent
    elide: Text.ElideNone
    onLinkActivated: link => Links.open(link)

    Accessible.name: markup

    HoverHandler {
        cursorShape: root.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
