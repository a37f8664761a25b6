import QtQuick 2.15
import com.velmora.client.Scene 1.0
import OrvaneTypes 1.0

// What a row of a product list means: where the product stands, and what the user can do about it.
QtObject {
    enum Phase {
        Idle, Broken,
        DownloadQueued, Downloading, Reconnecting, Paused, DownloadFailed,
        InstallQueued, Installing, Installed, InstallFailed
    }

    enum Action { None, Install, Update, Reinstall, Resume, Retry, Pause, Cancel, AddLibrary, LocateLibrary, Relocate }

    // The roles of the row, by name.
    required property var row
    required property ProductList list

    readonly property string upid: row.upid
    readonly property string name: row.name
    readonly property int status: row.status
    readonly property bool importable: row.productIsImportable
    // The row of a library that was added from a folder stands for no download.
    readonly property bool downloadable: row.artifactAvailable && /[^0-]/.test(row.downloadID)
    readonly property bool hasBrokenFolder: row.contentDirBroken || row.installDirBroken
                                            || row.installDirVstBroken || row.installDirVst64Broken

    readonly property string version: list.kind === ProductList.Installed ? row.installedVersion : row.version
    // Among the updates, a row that brings no newer version offers the product whole again.
    readonly property bool offersUpdate: list.kind === ProductList.Updates && row.offersUpdate
    readonly property bool isReinstall: list.kind === ProductList.Installed
                                        || (list.kind === ProductList.Updates && !offersUpdate)
    readonly property string mediumName: row.deploymentSource === DownloadListModel.DownloadDeploymentSource
                                         ? "" : row.localInstallMediaName
    readonly property string downloadSize: row.deploymentSource !== DownloadListModel.MediaDeploymentSource
                                           && row.downloadBytes > 0 ? Format.dataSize(row.downloadBytes) : ""

    // "1.0.0 → 1.1.0 · 1.4 GB"
    readonly property string summary: [offersUpdate ? `${row.installedVersion} → ${version}` : version, downloadSize]
                                      .filter(part => part !== "").join(" · ")

    readonly property int phase: {
        switch (status) {
        case DownloadListModel.FullProductDownloadQueuedStatus:
        case DownloadListModel.UpdateDownloadQueuedStatus:
            return Product.DownloadQueued
        case DownloadListModel.FullProductDownloadActiveStatus:
        case DownloadListModel.UpdateDownloadActiveStatus:
            return Product.Downloading
        case DownloadListModel.FullProductDownloadProblemStatus:
        case DownloadListModel.UpdateDownloadProblemStatus:
            return Product.Reconnecting
        case DownloadListModel.FullProductDownloadPausedStatus:
        case DownloadListModel.UpdateDownloadPausedStatus:
            return Product.Paused
        case DownloadListModel.FullProductDownloadFailedStatus:
        case DownloadListModel.UpdateDownloadFailedStatus:
            return Product.DownloadFailed
        case DownloadListModel.FullProductDownloadCompleteStatus:
            // What lies on an install medium is complete from the start, and waits for the user.
            return row.deploymentSource === DownloadListModel.MediaDeploymentSource ? Product.Idle
                                                                                    : Product.InstallQueued
        case DownloadListModel.UpdateDownloadCompleteStatus:
        case DownloadListModel.FullProductInstallQueuedStatus:
        case DownloadListModel.UpdateInstallQueuedStatus:
            return Product.InstallQueued
        case DownloadListModel.FullProductInstallActiveStatus:
        case DownloadListModel.UpdateInstallActiveStatus:
            return Product.Installing
        case DownloadListModel.FullProductInstallSuccessStatus:
        case DownloadListModel.UpdateInstallSuccessStatus:
            return hasBrokenFolder ? Product.Broken : Product.Installed
        case DownloadListModel.FullProductInstallFailedStatus:
        case DownloadListModel.UpdateInstallFailedStatus:
            return Product.InstallFailed
        case DownloadListModel.InstallationBrokenStatus:
            return Product.Broken
        default:
            return Product.Idle
        }
    }

    readonly property bool downloading: [Product.DownloadQueued, Product.Downloading, Product.Reconnecting,
                                         Product.Paused].includes(phase)
    readonly property bool running: downloading || phase === Product.InstallQueued || phase === Product.Installing
    readonly property bool troubled: [Product.Broken, Product.DownloadFailed, Product.InstallFailed].includes(phase)

    readonly property int primaryAction: {
        switch (phase) {
        case Product.Idle:
            if (list.kind === ProductList.Installed)
                return downloadable ? Product.Reinstall : Product.None
            if (list.kind === ProductList.Updates)
                return isReinstall ? Product.Reinstall : Product.Update
            return importable && !downloadable ? Product.AddLibrary : Product.Install
        case Product.Broken:
            return importable ? Product.LocateLibrary : Product.Relocate
        case Product.DownloadQueued:
        case Product.Downloading:
        case Product.Reconnecting:
            return Product.Pause
        case Product.Paused:
            return Product.Resume
        case Product.DownloadFailed:
        case Product.InstallFailed:
            return importable && !downloadable ? Product.AddLibrary : Product.Retry
        default:
            return Product.None
        }
    }

    readonly property int secondaryAction: {
        if (downloading)
            return Product.Cancel
        if (phase === Product.Broken && downloadable)
            return Product.Reinstall
        if (primaryAction === Product.Install && importable)
            return Product.LocateLibrary
        return Product.None
    }

    function allows(action) {
        const needsDownload = [Product.Install, Product.Update, Product.Reinstall, Product.Retry].includes(action)
        return downloadable || !needsDownload
    }
}
