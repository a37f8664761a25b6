import QtQuick 2.15
import QtQuick.Layouts 1.15

import "../../components"
import "../../theme"

EntranceScreen {
    id: root

    readonly property bool failed: backend.selfUpdate.error !== ""

    objectName: "selfUpdateScreen"
    iconName: failed ? "alert" : "update"
    alarming: failed
    title: backend.selfUpdate.title
    defaultButton: retryButton

    ProgressLine {
        objectName: "selfUpdateProgress"
        value: backend.selfUpdate.progress

        Accessible.name: root.title
        Layout.fillWidth: true
    }

    RowLayout {
        Paragraph {
            text: backend.selfUpdate.message
            color: root.failed ? Theme.danger : Theme.textMuted
            lineHeight: 1
        }

        PlainText {
            text: qsTr("%1%").arg(Math.round(100 * backend.selfUpdate.progress)) + backend.i18n.workaroundString
            font: Theme.labelFont
        }
    }

    RichParagraph {
        visible: root.failed
        markup: backend.selfUpdate.error
    }

    SubmitButton {
        id: retryButton

        objectName: "retrySelfUpdateButton"
        visible: root.failed
        text: qsTr("Retry") + backend.i18n.workaroundString
        onClicked: backend.selfUpdate.retry()
    }
}
