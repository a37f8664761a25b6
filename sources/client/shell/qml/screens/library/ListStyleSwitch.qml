import QtQuick 2.15
import com.velmora.client.Types 1.0

import "../../components"
import "../../theme"

Rectangle {
    component Choice: IconButton {
        required property int style
        readonly property bool chosen: backend.preferences.listViewStyle === style

        emphasis: chosen ? ActionButton.Normal : ActionButton.Quiet
        onClicked: backend.preferences.listViewStyle = style

        Accessible.role: Accessible.RadioButton
        Accessible.checked: chosen
    }

    implicitWidth: choices.width + implicitHeight - choices.height
    implicitHeight: Theme.controlHeight
    radius: Theme.radius + choices.y
    color: Theme.surface

    Row {
        id: choices

        anchors.centerIn: parent

        Choice {
            objectName: "cardStyleButton"
            style: ListViewStyle.Card
            text: qsTr("Cards") + backend.i18n.workaroundString
            iconName: "cards"
        }

        Choice {
            objectName: "listStyleButton"
            style: ListViewStyle.List
            text: qsTr("List") + backend.i18n.workaroundString
            iconName: "rows"
        }
    }
}
