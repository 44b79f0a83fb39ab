import QtQuick
import "qrc:/Murvo/Kit/qml"

// The capsule naming the microphone dictation will use; it keeps to the leading edge of all the
// width it is given and never grows past it.
Item {
    id: root
    property var model
    implicitHeight: capsule.height
    implicitWidth: capsule.width

    Component.onCompleted: if (model) model.appear()
    Component.onDestruction: if (model) model.disappear()

    Rectangle {
        id: capsule
        objectName: "micCapsule"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        // Hugs its content up to the width the row leaves; beyond that the name is cut.
        width: Math.min(root.width, symbol.width + 5 + deviceLabel.implicitWidth + 16)
        height: Math.max(symbol.height, deviceLabel.implicitHeight) + 8
        radius: height / 2
        color: kit.primaryAt(0.04)

        Symbol {
            id: symbol
            objectName: "micSymbol"
            x: 8
            name: root.model ? root.model.symbolName : "mic.fill"
            size: 9
            tint: kit.secondary
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: deviceLabel
            objectName: "micName"
            x: symbol.x + symbol.width + 5
            width: Math.max(0, capsule.width - x - 8)
            // Shown as the device reports it, never translated.
            text: root.model ? root.model.deviceName : "Unknown"
            font.pixelSize: 10
            color: kit.secondary
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
