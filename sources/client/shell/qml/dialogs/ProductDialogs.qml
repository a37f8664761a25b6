import QtQuick 2.15

import "../screens/product"

// Carries out what the user asks for a product, with the dialogs that lie on the way.
Item {
    id: root

    function showDetails(list, position) {
        details.openFor(list, position)
    }

    function perform(action, product) {
        switch (action) {
        case Product.Pause:
            backend.downloader.pause(product.upid)
            break
        case Product.Cancel:
            backend.downloader.cancel(product.upid)
            break
        case Product.AddLibrary:
        case Product.LocateLibrary:
            library.openFor(product, action === Product.AddLibrary)
            break
        case Product.Relocate:
            relocation.openFor(product)
            break
        default:
            deploy(product.row.downloadID, product.upid, product.isReinstall)
        }
    }

    // Takes values, not the product: its delegate may show another row by the time the user confirms.
    function deploy(downloadID, upid, isReinstall) {
        firstInstallation.whenConfirmed(() => backend.downloader.deploy(downloadID, upid, isReinstall))
    }

    function installAll() {
        firstInstallation.whenConfirmed(() => {
            backend.usageLog.notifyInstallAllFullProductsRequested()
            backend.downloader.deployAllFromNotInstalled()
        })
    }

    function updateAll() {
        firstInstallation.whenConfirmed(() => backend.downloader.deployAllFromAvailableUpdates())
    }

    function relocateAll() {
        batchRelocation.open()
    }

    function closeAll() {
        for (const dialog of [firstInstallation, library, relocation, batchRelocation, details])
            dialog.close()
    }

    DetailDialog {
        id: details

        onActionRequested: (action, product) => root.perform(action, product)
    }

    FirstInstallationDialog {
        id: firstInstallation
    }

    LibraryDialog {
        id: library
    }

    RelocationDialog {
        id: relocation
    }

    BatchRelocationDialog {
        id: batchRelocation
    }
}
