import QtQuick 2.15
import QtQuick.Layouts 1.15
import com.velmora.client.Types 1.0

import "../../components"
import "../../theme"
import "../../screens/product"

// The release notes up to the product's version; for an update, only those that are new to the user.
ScrollColumn {
    id: root

    required property Product product

    readonly property ChangelogViewModel notes: backend.changelog
    readonly property bool retrieved: notes.state === ChangelogViewModel.RetrievedState
    readonly property bool missing: product.upid === "" || notes.state === ChangelogViewModel.FailedState
                                    || (retrieved && notes.changelog === "")

    function versionAfter(version) {
        const [major, minor, micro] = version.split(".").map(Number)
        return `${major}.${minor}.${micro + 1}`
    }

    verticalPadding: Theme.space
    centered: !html.visible
    Component.onCompleted: {
        if (product.upid === "") {
            console.log("Got empty upid, not retrieving changelog")
            return
        }
        const from = product.offersUpdate ? versionAfter(product.row.installedVersion) : ""
        notes.retrieveChangelog(product.upid, from, product.version)
    }
    Component.onDestruction: notes.reset()

    RichParagraph {
        id: html

        visible: root.retrieved && !root.missing
        markup: root.notes.changelog
    }

    Paragraph {
        visible: root.missing
        text: qsTr("There is no change information for this release/version.") + backend.i18n.workaroundString
        horizontalAlignment: Text.AlignHCenter
    }

    Spinner {
        visible: !root.retrieved && !root.missing
        size: Theme.iconSizeLarge

        Layout.alignment: Qt.AlignHCenter
    }
}
