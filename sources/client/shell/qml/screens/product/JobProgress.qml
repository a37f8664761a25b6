import QtQuick 2.15
import QtQuick.Layouts 1.15
import com.velmora.client.Scene 1.0

import "../../components"
import "../../theme"

// The phase of a running job, its bar, and what is left of a download.
ColumnLayout {
    id: root

    required property Product product

    readonly property bool moving: product.phase === Product.Downloading || product.phase === Product.Installing
    readonly property real remainingBytes: product.downloading ? product.row.remainingBytes : 0

    // A download that stands still reports no progress, only what is left.
    readonly property real progress: {
        if (moving)
            return product.row.progress
        return remainingBytes > 0 ? Math.max(0, 1 - remainingBytes / product.row.downloadBytes) : 0
    }

    function phaseText() {
        switch (product.phase) {
        case Product.DownloadQueued: return qsTr("Queued")
        case Product.Downloading: return qsTr("Downloading")
        case Product.Reconnecting: return qsTr("Reconnecting")
        case Product.Paused: return qsTr("Paused")
        case Product.InstallQueued: return qsTr("Waiting to install")
        default: return qsTr("Installing")
        }
    }

    function durationText(seconds) {
        const minutes = Math.round(seconds / 60)
        if (seconds < 60)
            return qsTr("%1 s").arg(seconds)
        if (minutes < 60)
            return qsTr("%1 min").arg(minutes)
        return qsTr("%1 h %2 min").arg(Math.floor(minutes / 60)).arg(minutes % 60)
    }

    function remainderText() {
        if (remainingBytes <= 0)
            return progress > 0 ? qsTr("%1%").arg(Math.round(100 * progress)) : ""
        const size = Format.dataSize(remainingBytes)
        const seconds = product.row.remainingSeconds
        return moving && seconds > 0 ? qsTr("%1 · %2 left").arg(size).arg(durationText(seconds))
                                     : qsTr("%1 left").arg(size)
    }

    spacing: Theme.spaceSmall

    RowLayout {
        spacing: Theme.spaceSmall

        PlainText {
            id: phaseLabel

            text: root.phaseText() + backend.i18n.workaroundString
            font: Theme.labelFont
        }

        PlainText {
            text: root.remainderText() + backend.i18n.workaroundString
            color: Theme.textMuted
            font: Theme.captionFont
            horizontalAlignment: Text.AlignRight

            Layout.fillWidth: true
        }
    }

    ProgressLine {
        value: root.progress
        indeterminate: root.product.phase === Product.Installing && root.progress === 0
        color: root.moving ? Theme.accent : Theme.textMuted

        Accessible.name: phaseLabel.text
        Layout.fillWidth: true
    }
}
