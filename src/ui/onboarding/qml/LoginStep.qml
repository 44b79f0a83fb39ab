import QtQuick
import "qrc:/Murvo/Kit/qml"

// Second step: sign in through the browser; the host moves on once the account reports it.
Item {
    id: page
    property QtObject colors: OnboardingColors { dark: kit.dark }
    property var host
    property var step

    Column {
        id: lead
        width: 340
        opacity: page.step && page.step.exiting ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: 320; easing.type: Easing.OutCubic } }
        StageHeader {
            colors: page.colors
            eyebrow: kit.text("登入 Murvo", kit.revision)
            title: kit.text("按下快捷鍵，\n說完就寫好。", kit.revision)
            subtitle: kit.text("口語自動整理成通順文字，直接放進游標位置。", kit.revision)
        }
        Item { width: 1; height: 30 }
        ActionCard {
            objectName: "signInCard"
            visible: !(page.step && page.step.showsSignedInCard)
            colors: page.colors
            highlight: googleButton.hovering ? 1 : 0
            OnboardingButton {
                id: googleButton
                objectName: "googleButton"
                colors: page.colors
                width: 292
                height: 44
                fontSize: 14
                symbol: page.step && page.step.exiting ? "checkmark" : ""
                title: page.step ? (page.step.exiting ? kit.text("已登入", kit.revision) : kit.text(page.step.googleButtonTitle, kit.revision)) : ""
                onClicked: page.step.continueWithGoogle()
            }
            Row {
                spacing: 7
                width: parent.width
                Symbol { name: page.step ? page.step.privacySymbol : "lock.fill"; size: 10; tint: page.colors.grayInk; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    objectName: "privacyNote"
                    width: parent.width - 20
                    text: page.step ? kit.text(page.step.privacyNote, kit.revision) : ""
                    color: page.colors.grayInk
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
            }
        }
        ActionCard {
            objectName: "signedInCard"
            visible: page.step ? page.step.showsSignedInCard : false
            colors: page.colors
            Item {
                visible: page.step ? page.step.userEmail !== "" : false
                width: parent.width
                height: 20
                Text {
                    objectName: "userEmail"
                    anchors.left: parent.left
                    anchors.right: otherAccount.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: page.step ? page.step.userEmail : ""
                    color: page.colors.mutedInk
                    font.pixelSize: 12
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                }
                Text {
                    id: otherAccount
                    objectName: "otherAccountButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: kit.text("使用其他帳號", kit.revision)
                    color: page.colors.ink
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    font.underline: true
                    signal clicked()
                    onClicked: page.step.useOtherAccount()
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: otherAccount.clicked() }
                }
            }
            OnboardingButton {
                objectName: "continueButton"
                colors: page.colors
                width: 292
                height: 40
                title: kit.text("開始體驗", kit.revision)
                onClicked: page.step.startUsing()
            }
        }
    }
    StagePanel {
        colors: page.colors
        x: 380; width: 404; height: 528
        // The demonstration, once the build has it (a missing one leaves the panel empty).
        Loader {
            id: stageDemonstration
            objectName: "stageDemonstration"
            x: 28; y: 56
            width: 404 - 56; height: 528 - 112
            Component.onCompleted: setSource("qrc:/Murvo/Demo/qml/PromptDemonstration.qml", {"scriptName": "teamChat"})
            Binding {
                target: stageDemonstration.item
                property: "tool"
                value: page.host ? page.host.tool : "claude"
                when: stageDemonstration.item !== null
            }
        }
    }
}
