import QtQuick 2.15

// A screen that is made when it first becomes the current one. The screen's own `current` follows this one's.
OnDemand {
    id: root

    property bool current: false

    needed: current
    // A loader is a focus scope of its own, so the keyboard reaches the screen only through it.
    focus: current
    onLoaded: item.current = Qt.binding(() => root.current)
}
