import QtQuick 2.15
import QtQuick.Layouts 1.15
import com.velmora.client.Types 1.0

import "../components"
import "../theme"

// Looks for all missing content in one folder. It can be closed at any time.
FormDialog {
    id: root

    readonly property ProductBatchRelocationViewModel batch: backend.productBatchRelocation
    readonly property bool choosing: batch.state === ProductBatchRelocationViewModel.Idle

    function outcomeTitle() {
        switch (batch.state) {
        case ProductBatchRelocationViewModel.Success: return qsTr("Everything is back in place")
        case ProductBatchRelocationViewModel.PartialSuccess: return qsTr("Some content is still missing")
        case ProductBatchRelocationViewModel.Failure: return qsTr("Nothing was found in this folder")
        default: return qsTr("Relocating…")
        }
    }

    function outcomeText() {
        return qsTr("%1 relocated, %2 not relocated")
            .arg(batch.numberOfSuccessfulRelocations).arg(batch.numberOfFailedRelocations)
    }

    objectName: "batchRelocationDialog"
    title: qsTr("Relocate all content") + backend.i18n.workaroundString
    text: choosing ? qsTr("Choose the folder that now holds your libraries.") + backend.i18n.workaroundString : ""
    acceptText: (choosing ? qsTr("Relocate all") : qsTr("Close")) + backend.i18n.workaroundString
    acceptable: !choosing || (base.path !== "" && batch.error === "")
    cancellable: choosing
    closesOnAccept: !choosing
    // A batch that was left running may have reported since.
    onAboutToShow: batch.reset()
    onSubmitted: batch.batchRelocateProducts(base.folder)
    onClosed: {
        base.folder = ""
        batch.reset()
    }

    FolderChoice {
        id: base

        objectName: "batchRelocationFolderField"
        visible: root.choosing
        label: qsTr("Content location") + backend.i18n.workaroundString
        error: root.batch.error
        onChosen: folder => {
            base.folder = folder
            root.batch.verifyBatchRelocateContentPath(folder)
        }
    }

    Placeholder {
        objectName: "batchRelocationOutcome"
        visible: !root.choosing
        busy: root.batch.state === ProductBatchRelocationViewModel.InProgress
        alarming: !busy && root.batch.state !== ProductBatchRelocationViewModel.Success
        iconName: alarming ? "alert" : "check"
        title: root.outcomeTitle() + backend.i18n.workaroundString
        text: busy ? "" : root.outcomeText() + backend.i18n.workaroundString

        Layout.topMargin: Theme.space
    }
}
