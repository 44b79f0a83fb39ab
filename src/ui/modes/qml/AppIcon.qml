import QtQuick

// An installed application's icon by its desktop-file Icon value; nothing for an empty one.
Image {
    property string icon
    property real size: 28
    width: size
    height: size
    sourceSize: Qt.size(size * 2, size * 2)
    smooth: true
    mipmap: true
    visible: icon !== "" && status === Image.Ready
    source: icon === "" ? "" : "image://appicon/" + encodeURIComponent(icon)
}
