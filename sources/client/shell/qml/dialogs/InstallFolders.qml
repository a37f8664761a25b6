import QtQuick 2.15
import QtQuick.Layouts 1.15

import "../theme"

// The three folders that an installation uses. A choice is kept at once.
ColumnLayout {
    id: root

    spacing: Theme.space

    FolderChoice {
        objectName: root.objectName + "DownloadField"
        label: qsTr("Download location") + backend.i18n.workaroundString
        folder: backend.preferences.downloadLocation
        onChosen: folder => backend.preferences.downloadLocation = folder
    }

    FolderChoice {
        objectName: root.objectName + "ApplicationField"
        label: qsTr("Application location") + backend.i18n.workaroundString
        folder: backend.preferences.appLocation
        onChosen: folder => backend.preferences.appLocation = folder
    }

    FolderChoice {
        objectName: root.objectName + "ContentField"
        label: qsTr("Content location") + backend.i18n.workaroundString
        folder: backend.preferences.contentLocation
        onChosen: folder => backend.preferences.contentLocation = folder
    }
}
