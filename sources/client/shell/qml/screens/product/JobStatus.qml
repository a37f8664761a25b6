import QtQuick 2.15

// A product's running job or its trouble. Most products have neither, and then nothing is made.
Loader {
    id: root

    required property Product product
    property int maximumLineCount: 2

    visible: active
    active: product.running || product.troubled
    sourceComponent: product.troubled ? trouble : progress

    Component {
        id: progress

        JobProgress {
            product: root.product
        }
    }

    Component {
        id: trouble

        JobTrouble {
            product: root.product
            maximumLineCount: root.maximumLineCount
        }
    }
}
