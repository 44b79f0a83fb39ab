import QtQuick
import QtQuick.Layouts
import Murvo.Demo

// Screen context: a mock editor, a sentence with mis-heard names, and the button that turns
// screen assistance on; a band scans the editor and the names come back right, tagged "畫面".
Item {
    id: root
    objectName: "screenContextScene"
    property bool initiallyApplied: false
    property bool dark: kit.dark
    readonly property var pal: DemoUi.palette(dark)
    readonly property alias scene: scene
    readonly property color ink: Qt.rgba(0.88, 0.89, 0.92, 1)
    readonly property color muted: Qt.rgba(0.57, 0.60, 0.65, 1)
    readonly property color purple: Qt.rgba(0.76, 0.59, 0.91, 1)
    readonly property color blue: Qt.rgba(0.40, 0.68, 1.0, 1)
    readonly property bool found: scene.phase === ScreenContextSceneModel.Found

    ScreenContextSceneModel {
        id: scene
        initiallyApplied: root.initiallyApplied
    }
    Component.onDestruction: scene.setOnScreen(false)

    function localizedMarks(marks) {
        return marks.map(m => ({ phrase: m.phrase, wrong: m.wrong, tag: m.wrong ? "" : kit.text(m.tag, kit.revision) }))
    }

    component Token: Rectangle {
        property string word
        objectName: "codeToken"
        width: tokenText.implicitWidth + 4
        height: tokenText.implicitHeight + 2
        radius: 2
        color: root.found ? Qt.rgba(root.blue.r, root.blue.g, root.blue.b, 0.16) : "transparent"
        border.width: root.found ? 1.5 : 0
        border.color: root.blue
        Text {
            id: tokenText
            anchors.centerIn: parent
            text: parent.word
            font.family: "monospace"
            font.pixelSize: 11
            color: root.found ? root.blue : root.ink
        }
    }
    component Code: Text {
        font.family: "monospace"
        font.pixelSize: 11
        color: root.ink
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        // The mock editor; dark in both appearances.
        Rectangle {
            objectName: "miniScreen"
            Layout.fillWidth: true
            Layout.preferredHeight: 146
            radius: 10
            color: Qt.rgba(0.11, 0.12, 0.14, 1)
            clip: true
            Accessible.role: Accessible.Graphic
            Accessible.name: kit.text("示意編輯器：lumakit 的 auth.ts", kit.revision)

            Column {
                anchors.fill: parent
                Rectangle {
                    width: parent.width
                    height: 22
                    color: Qt.rgba(1, 1, 1, 0.04)
                    radius: 10
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        x: 12
                        spacing: 6
                        Repeater {
                            model: ["#ff5e57", "#ffbf4a", "#3dcc59"]
                            Rectangle { required property string modelData; width: 6; height: 6; radius: 3; color: modelData; anchors.verticalCenter: parent.verticalCenter }
                        }
                        Text { leftPadding: 6; text: "lumakit / auth.ts"; font.pixelSize: 10; color: root.muted }
                    }
                }
                Column {
                    id: code
                    x: 14
                    topPadding: 8
                    spacing: 5
                    // The comment's "LumaKit" is a token; a translation without it is all comment.
                    readonly property string comment: kit.text("// LumaKit 登入狀態", kit.revision)
                    readonly property int at: comment.indexOf("LumaKit")
                    Row {
                        Code { text: code.at < 0 ? code.comment : code.comment.slice(0, code.at); color: root.muted }
                        Token { word: "LumaKit"; visible: code.at >= 0 }
                        Code { text: code.at < 0 ? "" : code.comment.slice(code.at + "LumaKit".length); color: root.muted }
                    }
                    Row {
                        Code { text: "export function "; color: root.purple }
                        Token { word: "useAuthSession" }
                        Code { text: "() {" }
                    }
                    Row { Code { text: "  const "; color: root.purple } Code { text: "session = getSession()" } }
                    Row { Code { text: "  if "; color: root.purple } Code { text: "(!session) redirect('/login')" } }
                    Row { Code { text: "  return "; color: root.purple } Code { text: "session" } }
                    Code { text: "}" }
                }
            }
            // off: a veil
            Rectangle {
                objectName: "miniScreenVeil"
                anchors.fill: parent
                visible: scene.phase === ScreenContextSceneModel.Off
                radius: 10
                color: Qt.rgba(0.08, 0.08, 0.08, 0.62)
                Text {
                    anchors.centerIn: parent
                    text: kit.text("畫面輔助關閉中", kit.revision)
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: root.ink
                }
            }
            // scanning: a band that crosses once; made anew each time, so it starts at the top.
            Loader {
                anchors.fill: parent
                active: scene.phase === ScreenContextSceneModel.Scanning
                sourceComponent: Item {
                    objectName: "scanBand"
                    Rectangle {
                        id: band
                        width: parent.width
                        height: 26
                        gradient: Gradient {
                            GradientStop { position: 0; color: "transparent" }
                            GradientStop { position: 0.5; color: Qt.rgba(root.blue.r, root.blue.g, root.blue.b, 0.35) }
                            GradientStop { position: 1; color: "transparent" }
                        }
                        NumberAnimation on y { from: 0; to: 146 - 26; duration: 600 }
                    }
                }
            }
            // found: corner brackets
            Canvas {
                objectName: "miniScreenCorners"
                anchors.fill: parent
                anchors.margins: 6
                visible: root.found
                onVisibleChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    ctx.strokeStyle = root.blue
                    ctx.lineWidth = 2
                    ctx.lineCap = "butt"
                    ctx.lineJoin = "miter"
                    const a = 12, w = width, h = height
                    ctx.beginPath()
                    ctx.moveTo(a, 0); ctx.lineTo(0, 0); ctx.lineTo(0, a)
                    ctx.moveTo(w - a, 0); ctx.lineTo(w, 0); ctx.lineTo(w, a)
                    ctx.moveTo(a, h); ctx.lineTo(0, h); ctx.lineTo(0, h - a)
                    ctx.moveTo(w - a, h); ctx.lineTo(w, h); ctx.lineTo(w, h - a)
                    ctx.stroke()
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 10
                color: "transparent"
                border.width: 1
                border.color: root.pal.onboardingHairline
            }
        }

        // Status row
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 22
            RowLayout {
                objectName: "statusOff"
                anchors.fill: parent
                visible: scene.phase === ScreenContextSceneModel.Off
                spacing: 8
                Item {
                    width: 30; height: 18
                    Accessible.ignored: true
                    Rectangle { anchors.fill: parent; radius: 9; color: root.pal.onboardingFaintInk }
                    Rectangle { x: 2; y: 2; width: 14; height: 14; radius: 7; color: "white" }
                }
                Text { text: kit.text("畫面輔助", kit.revision); font.pixelSize: 12; font.weight: Font.DemiBold; color: root.pal.onboardingInk }
                Text { text: kit.text("關閉時，只聽得到聲音", kit.revision); font.pixelSize: 11; color: root.pal.onboardingMutedInk }
                Item { Layout.fillWidth: true }
            }
            RowLayout {
                objectName: "statusScanning"
                anchors.fill: parent
                visible: scene.phase === ScreenContextSceneModel.Scanning
                Text { text: kit.text("讀取畫面中…", kit.revision); font.pixelSize: 11; color: root.pal.onboardingMutedInk }
                Item { Layout.fillWidth: true }
            }
            RowLayout {
                objectName: "statusFound"
                anchors.fill: parent
                visible: root.found
                spacing: 6
                Text { text: kit.text("從畫面讀到：", kit.revision); font.pixelSize: 11; color: root.pal.onboardingMutedInk }
                Repeater {
                    model: ["LumaKit", "useAuthSession"]
                    Rectangle {
                        required property string modelData
                        objectName: "foundChip"
                        width: chip.implicitWidth + 14
                        height: 20
                        radius: 5
                        color: root.pal.onboardingBlueWash
                        Text { id: chip; anchors.centerIn: parent; text: modelData; font.family: "monospace"; font.pixelSize: 11; font.weight: Font.DemiBold; color: root.pal.accentBlue }
                    }
                }
                Item { Layout.fillWidth: true }
            }
        }

        FeatureSaidOutputBox {
            Layout.fillWidth: true
            dark: root.dark
            animate: scene.animateChange
            said: kit.text("「先修露瑪套件的登入，就是 use auth session 那段，再補測試，今天先不要上線。」", kit.revision)
            output: DemoUi.markedText(kit.text(scene.outputText, kit.revision), root.localizedMarks(scene.marks), root.dark, 14)
        }
        Item { Layout.fillHeight: true }

        DemoButton {
            objectName: "sceneButton"
            Layout.alignment: Qt.AlignHCenter
            dark: root.dark
            primary: !root.found
            isEnabled: root.found || scene.actionEnabled
            title: root.found ? kit.text("重看示例", kit.revision) : kit.text("開啟畫面輔助，再寫一次", kit.revision)
            symbol: root.found ? "arrow.counterclockwise" : ""
            onClicked: root.found ? scene.replay() : scene.start()
        }
    }
}
