import QtQuick
import QtQuick.Controls
import "qrc:/Murvo/Kit/qml"

// One permission: a green check when granted, else a button that asks for it.
SettingsRow {
    id: root
    property bool granted: false
    property string buttonText: kit.text("授予權限", kit.revision)
    signal requested()

    Item {
        implicitWidth: root.granted ? check.width : button.implicitWidth
        implicitHeight: root.granted ? check.height : button.implicitHeight
        Symbol {
            id: check
            objectName: "permissionGranted"
            visible: root.granted
            name: "checkmark.circle.fill"
            size: 17
            tint: "#34c759"
        }
        PushButton {
            id: button
            objectName: "permissionButton"
            visible: !root.granted
            text: root.buttonText
            font.pixelSize: 12
            padding: 4
            leftPadding: 10
            rightPadding: 10
            onClicked: root.requested()
            PointingHand {}
        }
    }
}
