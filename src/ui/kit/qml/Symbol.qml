import QtQuick

// One of our own SVG symbols, by its symbol name, drawn in one colour.
Image {
    property string name
    property color tint: kit.primary
    property real size: 12
    width: size
    height: size
    sourceSize: Qt.size(Math.max(1, size * 2), Math.max(1, size * 2))
    smooth: true
    cache: false
    source: name === "" ? "" : "image://kitsymbol/" + name + "?color=" + encodeURIComponent(tint.toString())
}
