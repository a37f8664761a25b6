import QtQuick 2.15
import QtQuick.Controls 2.15
import com.velmora.client.Scene 1.0

import "../screens/product"
import "../theme"
import "details"

// Everything about one product, kept up to date while its job runs.
BaseDialog {
    id: root

    property ProductList list

    signal actionRequested(int action, Product product)

    function openFor(productList, position) {
        list = productList
        tracker.follow(list.model, position)
        open()
    }

    objectName: "detailDialog"
    width: Theme.detailDialogSize.width
    height: Math.min(Theme.detailDialogSize.height, maximumHeight)
    title: tracker.row.name ?? ""
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onAboutToShow: backend.usageLog.notifyProductDetailViewOpened()

    contentItem: Loader {
        active: root.visible
        focus: true

        sourceComponent: ProductDetails {
            focus: true
            onActionRequested: action => root.actionRequested(action, product)
            onCloseRequested: root.close()

            product: Product {
                row: tracker.row
                list: root.list
            }
        }
    }

    ProductTracker {
        id: tracker
    }
}
