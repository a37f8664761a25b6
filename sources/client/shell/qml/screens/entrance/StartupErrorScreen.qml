import QtQuick 2.15
import com.velmora.client.Types 1.0

EntranceScreen {
    id: root

    readonly property bool needsPermission: backend.startupError.errorType === StartupErrorViewModel.HelperToolErrorType

    objectName: "startupErrorScreen"
    iconName: needsPermission ? "lock" : "alert"
    alarming: !needsPermission
    title: backend.startupError.title
    text: backend.startupError.message
    defaultButton: retryButton

    SubmitButton {
        id: retryButton

        objectName: "retryHelperToolButton"
        visible: root.needsPermission
        text: qsTr("Retry") + backend.i18n.workaroundString
        onClicked: backend.startupError.requestRetryInstallHelperTool()
    }
}
