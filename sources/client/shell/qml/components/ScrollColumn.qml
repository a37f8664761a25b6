import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15

import "../theme"

// A column that scrolls when it is too tall: by wheel, by the arrow keys, and to wherever the keyboard goes.
Flickable {
    id: root

    default property alias content: column.data
    property alias spacing: column.spacing
    property real horizontalPadding: Theme.spaceLarge
    property real verticalPadding: Theme.spaceTiny
    property bool centered: false

    readonly property Item focusedItem: Window.activeFocusItem

    function scrollTo(y) {
        if (interactive)
            contentY = Math.max(0, Math.min(y, contentHeight - height))
    }

    function holds(item) {
        return item !== null && (item === column || holds(item.parent))
    }

    function reveal(item) {
        const top = item.mapToItem(contentItem, 0, 0).y
        const bottom = top + item.height
        scrollTo(Math.min(top - Theme.spaceHuge, Math.max(contentY, bottom + Theme.spaceHuge - height)))
    }

    implicitHeight: contentHeight
    contentHeight: column.height + 2 * verticalPadding
    topMargin: centered ? Math.max(0, Math.round((height - contentHeight) / 2)) : 0
    interactive: contentHeight > height
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    onFocusedItemChanged: {
        if (holds(focusedItem))
            reveal(focusedItem)
    }

    Keys.onUpPressed: scrollTo(contentY - Theme.controlHeight)
    Keys.onDownPressed: scrollTo(contentY + Theme.controlHeight)
    ScrollBar.vertical: SlimScrollBar {}

    ColumnLayout {
        id: column

        x: root.horizontalPadding
        y: root.verticalPadding
        width: root.width - 2 * root.horizontalPadding
        spacing: Theme.space
    }
}
