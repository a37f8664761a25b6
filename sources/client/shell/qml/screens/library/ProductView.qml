import QtQuick 2.15
import QtQuick.Controls 2.15
import com.velmora.client.Types 1.0

import "../../components"
import "../../theme"
import "../product"

// The products of a list, as cards or as rows; rows are a grid of one column.
GridView {
    id: root

    required property ProductList list

    readonly property bool cards: backend.preferences.listViewStyle === ListViewStyle.Card
    // Each cell holds a delegate and the gap after it.
    readonly property int gap: cards ? Theme.space : Theme.spaceSmall
    readonly property int innerWidth: width - 2 * Theme.spaceHuge + gap
    readonly property int columns: cards ? Math.max(1, Math.floor(innerWidth / (Theme.cardMinimumWidth + gap))) : 1
    readonly property int cardHeight: (cellWidth - gap - 2 * Theme.spaceSmall)
                                      * Theme.cardArtworkSize.height / Theme.cardArtworkSize.width
                                      + Theme.spaceSmall + Theme.cardCaptionHeight

    signal detailsRequested(int position)
    signal actionRequested(int action, Product product)

    // Even a hidden view makes its delegates and loads their pictures, so it gets its rows when it is first shown.
    function takeRowsIfShown() {
        if (visible && !model)
            model = list.model
    }

    anchors.fill: parent
    enabled: visible
    delegate: cards ? card : row
    cellWidth: Math.max(1, Math.floor(innerWidth / columns))
    cellHeight: (cards ? cardHeight : Theme.rowHeight) + gap
    leftMargin: Theme.spaceHuge
    rightMargin: Theme.spaceHuge - gap
    bottomMargin: Theme.spaceHuge - gap
    boundsBehavior: Flickable.StopAtBounds
    highlightMoveDuration: 0
    // Cards beyond the edge would be made a little at a time between frames, and until its bindings have run, each is
    // a tab stop out of sight where a quick Tab leaves the keyboard. Reused cards come whole, and at once.
    cacheBuffer: 0
    reuseItems: true
    clip: true
    onCountChanged: {
        list.count = count
        // A view that was handed an empty model never picks a current item, and only that one is a tab stop.
        if (count > 0 && currentIndex < 0)
            currentIndex = 0
    }
    onVisibleChanged: takeRowsIfShown()

    Accessible.role: Accessible.List
    Accessible.name: list.title
    Component.onCompleted: takeRowsIfShown()
    ScrollBar.vertical: SlimScrollBar {}

    // Other products match now: they are read from the first one, and the keyboard starts there too. A view that has
    // not taken its rows yet starts there anyway.
    Connections {
        target: root.list.model

        function onFilterNameChanged() {
            if (!root.model)
                return
            if (root.count > 0)
                root.currentIndex = 0
            root.positionViewAtBeginning()
        }
    }

    Component {
        id: card

        ProductCard {
            width: root.cellWidth - root.gap
            height: root.cellHeight - root.gap
            list: root.list
            onClicked: root.detailsRequested(index)
            onActionRequested: action => root.actionRequested(action, product)
        }
    }

    Component {
        id: row

        ProductRow {
            width: root.cellWidth - root.gap
            height: root.cellHeight - root.gap
            list: root.list
            onClicked: root.detailsRequested(index)
            onActionRequested: action => root.actionRequested(action, product)
        }
    }
}
