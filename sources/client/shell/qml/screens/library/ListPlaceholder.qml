import QtQuick 2.15
import QtQuick.Layouts 1.15

import "../../components"
import "../../theme"
import "../product"

// Says why a list shows nothing: it is loading, nothing matches the search, or it is empty.
Placeholder {
    id: root

    required property ProductList list
    property string searchText

    width: Theme.formWidth
    iconName: list.iconName
    title: list.emptyTitle
    text: list.emptyText

    states: [
        State {
            name: "loading"
            when: root.list.scan.refreshing

            PropertyChanges {
                target: root
                busy: true
                title: qsTr("Looking for your products…") + backend.i18n.workaroundString
                text: ""
            }
        },
        State {
            name: "noMatch"
            when: root.searchText !== ""

            PropertyChanges {
                target: root
                iconName: "search"
                title: qsTr("No matches") + backend.i18n.workaroundString
                text: qsTr("Nothing in this list is called “%1”.").arg(root.searchText) + backend.i18n.workaroundString
            }
        }
    ]

    ActionButton {
        objectName: "refreshListButton"
        visible: root.state === ""
        text: qsTr("Check again") + backend.i18n.workaroundString
        onClicked: root.list.scan.refresh()

        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: Theme.spaceSmall
    }
}
