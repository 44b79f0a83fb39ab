import QtQuick
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"

// The sheet's header row: the round close button and the heading.
Item {
    id: root
    property string title
    signal closeClicked()
    implicitHeight: 22 + 28

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 8
        PressableItem {
            id: closeButton
            objectName: "sheetClose"
            width: 22; height: 22
            focusRadius: 11
            accessibleName: kit.text("關閉視窗", kit.revision)
            onActivated: root.closeClicked()
            Rectangle { anchors.fill: parent; radius: 11; color: kit.primaryAt(0.06) }
            Symbol { anchors.centerIn: parent; name: "xmark"; size: 10; tint: kit.secondary }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: closeButton.activated() }
        }
        Text {
            objectName: "sheetTitle"
            Layout.fillWidth: true
            text: root.title
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: kit.primary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: kit.primaryAt(0.08) }
}
