import QtQuick 2.15

// Makes its item the first time that it is needed and keeps it from then on, so that the first frame pays only for
// what it shows, and a screen or dialog that comes back still holds what the user left in it.
Loader {
    property bool needed: false

    // Returns the item, made now if it had not been.
    function make() {
        needed = true
        return item
    }

    anchors.fill: parent
    active: false
    onNeededChanged: active = active || needed
    Component.onCompleted: active = needed
}
