import QtQuick 2.15
import QtQuick.Layouts 1.15
import com.velmora.client.Scene 1.0

import "../../components"
import "../../theme"
import "../../screens/product"

ScrollColumn {
    id: root

    required property Product product

    verticalPadding: Theme.space
    spacing: Theme.spaceMedium

    Paragraph {
        visible: text !== ""
        text: root.product.row.descriptionShort
        color: Theme.text

        Layout.bottomMargin: Theme.spaceTiny
    }

    Fact {
        label: qsTr("Available version") + backend.i18n.workaroundString
        value: root.product.row.version === root.product.row.installedVersion ? "" : root.product.row.version
    }

    Fact {
        label: qsTr("Installed version") + backend.i18n.workaroundString
        value: root.product.row.installedVersion
    }

    Fact {
        label: qsTr("Install medium") + backend.i18n.workaroundString
        value: root.product.mediumName
    }

    Fact {
        label: qsTr("Part of") + backend.i18n.workaroundString
        value: root.product.row.bundleName
    }

    Fact {
        label: qsTr("Company") + backend.i18n.workaroundString
        value: root.product.row.company
    }

    Fact {
        label: qsTr("Vendor") + backend.i18n.workaroundString
        value: root.product.row.vendor === root.product.row.company ? "" : root.product.row.vendor
    }

    Fact {
        visible: website.text !== ""
        label: qsTr("Website") + backend.i18n.workaroundString

        LinkButton {
            id: website

            text: root.product.row.website
            onClicked: Links.open(text)

            Layout.fillWidth: true
            Layout.maximumWidth: Math.ceil(implicitWidth)
        }
    }
}
