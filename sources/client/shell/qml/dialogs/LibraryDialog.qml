import QtQuick 2.15
import com.velmora.client.Types 1.0

// Asks for the folder of a library that is already on disk, to add it or to find it again.
FormDialog {
    id: root

    readonly property ContentInstallationViewModel installation: backend.contentInstallation

    property string upid
    property bool adding: false

    function openFor(product, isAddLibrary) {
        upid = product.upid
        adding = isAddLibrary
        library.folder = ""
        installation.productName = product.name
        installation.error = ContentInstallationViewModel.Valid
        open()
    }

    function errorText() {
        switch (installation.error) {
        case ContentInstallationViewModel.WrongLibrary: return qsTr("This folder holds the library of another product.")
        case ContentInstallationViewModel.Invalid: return qsTr("There is no library in this folder.")
        default: return ""
        }
    }

    objectName: "libraryDialog"
    title: (adding ? qsTr("Add %1") : qsTr("Locate %1")).arg(installation.productName) + backend.i18n.workaroundString
    text: qsTr("Choose the folder that holds the library. Its files stay where they are.")
          + backend.i18n.workaroundString
    acceptText: (adding ? qsTr("Add library") : qsTr("Locate")) + backend.i18n.workaroundString
    acceptable: library.path !== "" && installation.error === ContentInstallationViewModel.Valid
    onAccepted: installation.addLibraryByUpid(upid, library.folder, adding)

    FolderChoice {
        id: library

        objectName: "libraryFolderField"
        label: qsTr("Library folder") + backend.i18n.workaroundString
        error: root.errorText() + backend.i18n.workaroundString
        onChosen: folder => {
            library.folder = folder
            root.installation.validatePathForUpid(root.upid, folder)
        }
    }
}
