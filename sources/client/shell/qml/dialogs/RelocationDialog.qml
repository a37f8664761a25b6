import QtQuick 2.15

// Asks where the folders of one installed product are now.
FormDialog {
    id: root

    readonly property QtObject relocation: backend.productRelocation
    readonly property var fields: [library, application, vst, vst64]

    property string upid
    property string productName

    component Location: FolderChoice {
        property bool broken: false
        property bool edited: false
        // An empty URL leaves the folder alone.
        readonly property url result: edited ? folder : ""

        signal validationRequested()

        function begin(currentFolder, isBroken) {
            folder = currentFolder
            broken = isBroken
            edited = false
        }

        visible: broken || path !== ""
        onChosen: chosenFolder => {
            folder = chosenFolder
            edited = true
            validationRequested()
        }
    }

    function openFor(product) {
        upid = product.upid
        productName = product.name
        library.begin(product.row.contentDir, product.row.contentDirBroken)
        application.begin(product.row.installDir, product.row.installDirBroken)
        vst.begin(product.row.installDirVst, product.row.installDirVstBroken)
        vst64.begin(product.row.installDirVst64, product.row.installDirVst64Broken)
        relocation.resetErrors()
        fields.filter(field => field.broken).forEach(field => field.validationRequested())
        open()
    }

    // One folder for both kinds of plug-in marks both fields, so a choice in either may mend the other.
    function validatePlugInFolders(field) {
        if (field === vst || vst.error !== "")
            relocation.requestVstPathValidation(upid, vst.folder, vst64.folder)
        if (field === vst64 || vst64.error !== "")
            relocation.requestVst64PathValidation(upid, vst64.folder, vst.folder)
    }

    objectName: "relocationDialog"
    title: qsTr("Relocate %1").arg(productName) + backend.i18n.workaroundString
    text: qsTr("Show Portavo where these folders are now. No files are moved.") + backend.i18n.workaroundString
    acceptText: qsTr("Relocate") + backend.i18n.workaroundString
    acceptable: fields.every(field => field.error === "")
    onAccepted: relocation.relocateProduct(upid, library.result, application.result, vst.result, vst64.result)

    Location {
        id: library

        objectName: "relocationContentField"
        label: qsTr("Content location") + backend.i18n.workaroundString
        error: root.relocation.contentError
        onValidationRequested: root.relocation.requestLibraryPathValidation(root.upid, folder)
    }

    Location {
        id: application

        objectName: "relocationApplicationField"
        label: qsTr("Application location") + backend.i18n.workaroundString
        error: root.relocation.installError
        onValidationRequested: root.relocation.requestInstallPathValidation(root.upid, folder)
    }

    Location {
        id: vst

        objectName: "relocationVstField"
        label: qsTr("VST location") + backend.i18n.workaroundString
        error: root.relocation.vstError
        onValidationRequested: root.validatePlugInFolders(vst)
    }

    Location {
        id: vst64

        objectName: "relocationVst64Field"
        label: qsTr("VST 64 location") + backend.i18n.workaroundString
        error: root.relocation.vst64Error
        onValidationRequested: root.validatePlugInFolders(vst64)
    }
}
