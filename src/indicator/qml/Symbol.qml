import QtQuick

// One of our own SVG symbols, by its symbol name, drawn in one colour.
Image {
    property string name
    property color tint: "white"
    property real size: 12
    width: size
    height: size
    sourceSize: Qt.size(size * 2, size * 2)
    smooth: true
    // Tiny and drawn per colour: not worth the shared pixmap cache.
    cache: false
    source: name === "" ? "" : "image://symbol/" + name + "?color=" + encodeURIComponent(tint.toString())
}
