import QtQuick
import Murvo.Kit

// The user's round picture, or their initial on a tinted disc while there is none: no address,
// an address that does not parse, while it loads, and when loading fails.
Item {
    id: root
    property string name
    property string imageURL
    property real size: 32
    width: size
    height: size
    implicitWidth: size
    implicitHeight: size

    Rectangle {
        objectName: "avatarDisc"
        anchors.fill: parent
        radius: width / 2
        color: kit.accentFaint
        visible: !picture.ready
        Text {
            objectName: "avatarInitial"
            anchors.centerIn: parent
            text: kit.avatarInitial(root.name)
            font.pixelSize: Math.round(0.42 * root.size)
            font.bold: true
            color: kit.accent
        }
    }
    RoundImage {
        id: picture
        objectName: "avatarPicture"
        anchors.fill: parent
        source: kit.avatarPictureUrl(root.imageURL)
    }
}
