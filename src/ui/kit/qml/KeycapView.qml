import QtQuick

// One key cap: a raised key (light face, darker lip, drop shadow) or a flat tinted chip. The cap
// grows with its label and never cuts it.
Item {
    id: root
    property string label
    property bool raised: false
    readonly property var look: kit.keycap(raised)
    readonly property size capSize: kit.keycapSize(raised, text.implicitWidth, text.implicitHeight)
    implicitWidth: capSize.width
    implicitHeight: capSize.height
    width: implicitWidth
    height: implicitHeight

    // Drop shadow, then the lip (raised only), then the face and its edge. The faces are
    // translucent, so the shadow is drawn only where it shows below the cap.
    Item {
        y: parent.height
        width: parent.width
        height: root.look.shadowOffsetY + root.look.shadowBlur / 2 + (root.raised ? 1 : 0)
        clip: true
        Rectangle {
            objectName: "capShadow"
            y: -root.height + root.look.shadowOffsetY + (root.raised ? 1 : 0)
            width: root.width
            height: root.height + root.look.shadowBlur / 2
            radius: root.look.cornerRadius
            color: root.look.shadow
        }
    }
    Rectangle {
        objectName: "capLip"
        visible: root.raised
        y: 1
        width: parent.width
        height: parent.height
        radius: root.look.cornerRadius
        color: root.look.lip
    }
    Rectangle {
        objectName: "capFace"
        anchors.fill: parent
        radius: root.look.cornerRadius
        color: root.look.face
        border.width: root.look.edgeWidth
        border.color: root.look.edge
    }
    Text {
        id: text
        objectName: "capLabel"
        anchors.centerIn: parent
        text: root.label
        font.pixelSize: root.look.fontSize
        font.weight: Font.Medium
        color: kit.primary
        wrapMode: Text.NoWrap
        maximumLineCount: 1
    }
}
