import QtQuick 2.15
import QtQuick.Layouts 1.15

import "../components"
import "../theme"

// The hidden page that F10 shows and hides. Nothing on it counts until it is saved.
FormDialog {
    objectName: "developerDialog"
    title: qsTr("Developer preferences") + backend.i18n.workaroundString
    acceptText: qsTr("Save and close") + backend.i18n.workaroundString
    onAboutToShow: {
        ignoreToggles.checked = backend.featureToggles.ignoreRemoteFeatureToggles
        ownedProducts.text = backend.preferences.additionalOwnedUpids
        language.text = ""
    }
    onAccepted: {
        backend.featureToggles.save(ignoreToggles.checked)
        backend.preferences.additionalOwnedUpids = ownedProducts.text
        if (language.text !== "")
            backend.i18n.changeLanguage(language.text)
    }

    FormField {
        id: ownedProducts

        objectName: "additionalOwnedUpidsField"
        label: qsTr("Additional owned products") + backend.i18n.workaroundString
        placeholderText: qsTr("UPIDs, separated by blanks") + backend.i18n.workaroundString

        Layout.topMargin: Theme.spaceSmall
    }

    FormField {
        id: language

        objectName: "languageField"
        label: qsTr("Switch language") + backend.i18n.workaroundString
        placeholderText: qsTr("A code such as en") + backend.i18n.workaroundString
    }

    CheckOption {
        id: ignoreToggles

        objectName: "ignoreFeatureTogglesOption"
        text: qsTr("Ignore feature toggles from the API") + backend.i18n.workaroundString
    }
}
