import QtQuick
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"
import Murvo.Demo

// The header of a feature demonstration: the feature's badge, its one-line promise and "示例".
RowLayout {
    id: root
    objectName: "featureDemoHeader"
    // "dictionary", "mode" or "screenContext"
    property string feature: "dictionary"
    property bool dark: kit.dark
    readonly property var pal: DemoUi.palette(dark)
    readonly property var info: DemoUi.feature(feature)
    implicitHeight: 24
    spacing: 8

    Rectangle {
        Layout.preferredHeight: 24
        Layout.preferredWidth: badge.implicitWidth + 20
        radius: 12
        color: root.pal.onboardingBlueWash
        Row {
            id: badge
            anchors.centerIn: parent
            spacing: 5
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: root.info.symbol
                size: 12
                tint: root.pal.accentBlue
            }
            Text {
                objectName: "featureTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: kit.text(root.info.title, kit.revision)
                font.pixelSize: 12
                font.weight: Font.Bold
                color: root.pal.accentBlue
            }
        }
    }
    Text {
        objectName: "featureSubtitle"
        Layout.fillWidth: true
        text: kit.text(root.info.subtitle, kit.revision)
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 12
        // A promise longer in another language shrinks a little before it is cut.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 10
        color: root.pal.onboardingMutedInk
    }
    Text {
        text: kit.text("示例", kit.revision)
        font.pixelSize: 11
        color: root.pal.onboardingFaintInk
    }
}
