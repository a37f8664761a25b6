import QtQuick 2.15

import "../components"
import "../screens/product"

// Carries out what the user asks for a product, with the dialogs that lie on the way. Each is made when first opened.
Item {
    id: root

    function showDetails(list, position) {
        details.make().openFor(list, position)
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
            library.make().openFor(product, action === Product.AddLibrary)
            break
        case Product.Relocate:
            relocation.make().openFor(product)
            break
        default:
            deploy(product.row.downloadID, product.upid, product.isReinstall)
        }
    }

    // Takes values, not the product: its delegate may show another row by the time the user confirms.
    function deploy(downloadID, upid, isReinstall) {
        firstInstallation.make().whenConfirmed(() => backend.downloader.deploy(downloadID, upid, isReinstall))
    }

    function installAll() {
        firstInstallation.make().whenConfirmed(() => {
            backend.usageLog.notifyInstallAllFullProductsRequested()
            backend.downloader.deployAllFromNotInstalled()
        })
    }

    function updateAll() {
        firstInstallation.make().whenConfirmed(() => backend.downloader.deployAllFromAvailableUpdates())
    }

    function relocateAll() {
        batchRelocation.make().open()
    }

    function closeAll() {
        for (const dialog of [firstInstallation, library, relocation, batchRelocation, details]) {
            if (dialog.item)
                dialog.item.close()
        }
    }

    OnDemand {
        id: details

        sourceComponent: DetailDialog {
            onActionRequested: (action, product) => root.perform(action, product)
        }
    }

    OnDemand {
        id: firstInstallation

        sourceComponent: FirstInstallationDialog {}
    }

    OnDemand {
        id: library

        sourceComponent: LibraryDialog {}
    }

    OnDemand {
        id: relocation

        sourceComponent: RelocationDialog {}
    }

    OnDemand {
        id: batchRelocation

        sourceComponent: BatchRelocationDialog {}
    }
}
