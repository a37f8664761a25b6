import QtQuick 2.15

import "../theme"

// Says what is wrong with the field above it, and takes no room while nothing is.
Paragraph {
    visible: text.trim() !== ""
    color: Theme.danger
    font: Theme.captionFont
}
