import QtQuick 2.15

// One of the three lists: its rows, its scan, and the words for it.
QtObject {
    enum Kind { NotInstalled, Updates, Installed }

    required property int kind
    required property QtObject model
    required property QtObject scan
    required property string iconName
    required property string title
    required property string emptyTitle
    required property string emptyText
    // The rows that match the search. The model does not tell, so its view does.
    property int count: 0
}
