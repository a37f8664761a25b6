import QtQuick 2.15

import "../components"

// A folder field with its words.
FolderField {
    placeholderText: qsTr("No folder chosen") + backend.i18n.workaroundString
    browseText: qsTr("Browse…") + backend.i18n.workaroundString
}
