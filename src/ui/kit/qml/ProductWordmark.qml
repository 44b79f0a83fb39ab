import QtQuick

// The logo followed by "Murvo Voice", all sized from one height: logo 1.25 × h high, a gap of
// 0.4 × h, the name set at 0.92 × h.
Row {
    id: root
    property real markHeight: 18
    property color color: kit.primary
    spacing: 0.4 * markHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: "Murvo Voice"

    Image {
        id: logo
        objectName: "wordmarkLogo"
        source: "qrc:/Murvo/Kit/icons/VoiceLogo.svg"
        height: 1.25 * root.markHeight
        // Our logo is square.
        width: height
        sourceSize: Qt.size(Math.max(1, width * 2), Math.max(1, height * 2))
        fillMode: Image.PreserveAspectFit
        anchors.verticalCenter: parent.verticalCenter
        smooth: true
        Accessible.ignored: true
    }
    Text {
        objectName: "wordmarkName"
        text: "Murvo Voice"
        font.pixelSize: 0.92 * root.markHeight
        font.weight: Font.DemiBold
        color: root.color
        wrapMode: Text.NoWrap
        anchors.verticalCenter: parent.verticalCenter
        Accessible.ignored: true
    }
}
