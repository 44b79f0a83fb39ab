import QtQuick
import "qrc:/Murvo/Kit/qml"

// Stands in for a page this build does not have yet: its title in the middle of the page area.
Item {
    id: root
    property var model

    Text {
        objectName: "placeholderTitle"
        anchors.centerIn: parent
        text: root.model ? kit.text(root.model.pageTitle, kit.revision) : ""
        font.pixelSize: 15
        color: kit.tertiary
    }
}
