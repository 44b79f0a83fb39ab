import QtQuick
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"
import Murvo.Demo

// The personal dictionary: a mis-heard name comes back right once it is added to the mock
// dictionary; replay goes back.
Item {
    id: root
    objectName: "dictionaryScene"
    property bool initiallyApplied: false
    property bool dark: kit.dark
    readonly property var pal: DemoUi.palette(dark)
    readonly property alias scene: scene
    // Changes animate only once the scene is on screen, never while it seeds its state.
    property bool ready: false
    readonly property bool animate: ready && !DemoUi.reduceMotion
    Component.onCompleted: Qt.callLater(() => ready = true)

    DictionarySceneModel {
        id: scene
        initiallyApplied: root.initiallyApplied
    }

    function localizedMarks(marks) {
        return marks.map(m => ({ phrase: m.phrase, wrong: m.wrong, tag: m.wrong ? "" : kit.text(m.tag, kit.revision) }))
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        FeatureCard {
            Layout.fillWidth: true
            dark: root.dark
            ColumnLayout {
                width: parent.width
                spacing: 6
                RowLayout {
                    Layout.fillWidth: true
                    Symbol { name: "book.closed"; size: 12; Layout.preferredWidth: 12; Layout.preferredHeight: 12; tint: root.pal.onboardingMutedInk }
                    Text { text: kit.text("我的字典", kit.revision); font.pixelSize: 11; font.weight: Font.Bold; color: root.pal.onboardingMutedInk }
                    Item { Layout.fillWidth: true }
                    Text {
                        objectName: "wordCount"
                        text: kit.textWith("%1 個詞", String(scene.wordCount), kit.revision)
                        font.pixelSize: 11
                        color: root.pal.onboardingFaintInk
                    }
                }
                Repeater {
                    model: scene.fixedWords
                    Rectangle {
                        required property string modelData
                        objectName: "dictionaryWord"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 30
                        radius: 7
                        color: root.pal.onboardingSubtleFill
                        Text { x: 10; anchors.verticalCenter: parent.verticalCenter; text: modelData; font.pixelSize: 13; color: root.pal.onboardingInk }
                    }
                }
                Item {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 30
                    // Before: the suggestion, with a dashed edge.
                    Item {
                        objectName: "suggestionRow"
                        anchors.fill: parent
                        opacity: scene.applied ? 0 : 1
                        visible: opacity > 0
                        Behavior on opacity { enabled: root.animate; NumberAnimation { duration: 300 } }
                        Canvas {
                            anchors.fill: parent
                            onPaint: {
                                const ctx = getContext("2d")
                                ctx.reset()
                                ctx.strokeStyle = root.pal.onboardingNeutralBorder
                                ctx.lineWidth = 1
                                ctx.setLineDash([4, 3])
                                ctx.beginPath()
                                ctx.roundedRect(0.5, 0.5, width - 1, height - 1, 7, 7)
                                ctx.stroke()
                            }
                        }
                        Text { x: 10; anchors.verticalCenter: parent.verticalCenter; text: "＋ LumaKit"; font.pixelSize: 13; color: root.pal.onboardingMutedInk }
                        Text {
                            anchors.right: parent.right; anchors.rightMargin: 10; anchors.verticalCenter: parent.verticalCenter
                            text: kit.text("建議加入", kit.revision); font.pixelSize: 11; color: root.pal.onboardingFaintInk
                        }
                    }
                    // After: the added word.
                    Rectangle {
                        objectName: "addedRow"
                        anchors.fill: parent
                        radius: 7
                        color: root.pal.onboardingBlueWash
                        border.width: 1
                        border.color: root.pal.accentBlue
                        opacity: scene.applied ? 1 : 0
                        visible: opacity > 0
                        Behavior on opacity { enabled: root.animate; NumberAnimation { duration: 300 } }
                        Text { x: 10; anchors.verticalCenter: parent.verticalCenter; text: "LumaKit"; font.pixelSize: 13; font.weight: Font.DemiBold; color: root.pal.onboardingInk }
                        Row {
                            anchors.right: parent.right; anchors.rightMargin: 10; anchors.verticalCenter: parent.verticalCenter
                            spacing: 3
                            Text { text: kit.text("剛加入", kit.revision); font.pixelSize: 11; font.weight: Font.DemiBold; color: root.pal.accentBlue }
                            Symbol { anchors.verticalCenter: parent.verticalCenter; name: "checkmark"; size: 10.5; tint: root.pal.accentBlue }
                        }
                    }
                }
            }
        }

        FeatureSaidOutputBox {
            Layout.fillWidth: true
            dark: root.dark
            animate: root.animate
            said: kit.text("「先修露瑪套件的登入，就是 use auth session 那段，再補測試，今天先不要上線。」", kit.revision)
            output: DemoUi.markedText(kit.text(scene.outputText, kit.revision), root.localizedMarks(scene.marks), root.dark, 14)
        }
        Item { Layout.fillHeight: true }

        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: true
            spacing: 6
            Text {
                objectName: "sceneLine"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.RichText
                font.pixelSize: 12
                color: root.pal.onboardingMutedInk
                text: scene.applied
                      ? DemoUi.emphasised(kit.text("use auth session 不在字典裡？畫面輔助會從螢幕讀到它。", kit.revision),
                                          kit.text("畫面輔助", kit.revision), root.pal.onboardingInk)
                      : kit.text("「露瑪套件」寫錯了。把正確名稱加進字典：", kit.revision)
            }
            DemoButton {
                objectName: "sceneButton"
                Layout.alignment: Qt.AlignHCenter
                dark: root.dark
                primary: !scene.applied
                title: scene.applied ? kit.text("重看示例", kit.revision) : kit.text("把 LumaKit 加入字典", kit.revision)
                symbol: scene.applied ? "arrow.counterclockwise" : ""
                onClicked: scene.applied ? scene.replay() : scene.apply()
            }
        }
    }
}
