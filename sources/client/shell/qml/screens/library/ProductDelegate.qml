import QtQuick 2.15

import "../../components"
import "../../theme"
import "../product"

// What cards and rows share. Only the current one is a tab stop, so that Tab leaves a long list in a few presses.
BaseButton {
    id: root

    required property ProductList list

    // The roles as properties, which keep their values while a delegate waits to be reused.
    required property int index
    required property string upid
    required property string downloadID
    required property string name
    required property string version
    required property string installedVersion
    required property int status
    required property int deploymentSource
    required property real progress
    required property real downloadBytes
    required property real remainingBytes
    required property real remainingSeconds
    required property string failureReason
    required property string localInstallMediaName
    required property bool artifactAvailable
    required property bool productIsImportable
    required property bool offersUpdate
    required property url contentDir
    required property url installDir
    required property url installDirVst
    required property url installDirVst64
    required property bool contentDirBroken
    required property bool installDirBroken
    required property bool installDirVstBroken
    required property bool installDirVst64Broken

    readonly property Product product: Product {
        row: root
        list: root.list
    }

    readonly property bool current: GridView.isCurrentItem
    readonly property color color: hovered ? Theme.surfaceHovered : Theme.surface

    signal actionRequested(int action)

    text: product.name
    focusPolicy: current || activeFocus ? Qt.TabFocus : Qt.NoFocus

    Accessible.role: Accessible.ListItem
    Accessible.description: product.summary

    background: Rectangle {
        radius: Theme.radiusLarge
        color: root.color

        FocusRing {
            visible: root.activeFocus
            innerRadius: parent.radius
            gap: -Theme.focusWidth
        }
    }
}
