import QtQuick

// A row's symbol, 17 pt in a 24 pt column.
Item {
    property string name
    width: 24
    height: 20
    Symbol { anchors.centerIn: parent; name: parent.name; size: 17; tint: kit.secondary }
}
