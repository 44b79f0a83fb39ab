import QtQuick
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"
import "qrc:/Murvo/Demo/qml"
import Murvo.Demo

// Second step: sign in through the browser; the host moves on once the account reports it.
Item {
    id: page
    property QtObject colors: OnboardingColors { dark: kit.dark }
    property var host
    property var step

    anchors.fill: parent

    function primaryAction() {
        if (!step) return
        if (step.showsSignedInCard) step.startUsing()
        else step.continueWithGoogle()
    }

    // The step's entrance: the header lines and the panel come in on this clock.
    StageClock { id: stageClock }

    OnboardingStageLayout {
    lead: Column {
        id: lead
        width: 324
        opacity: page.step && page.step.exiting ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: 320; easing.type: Easing.OutCubic } }
        OnboardingStageHeader {
            t: stageClock.t
            eyebrow: kit.text("登入 Murvo", kit.revision)
            title: kit.text("按下快捷鍵，\n說完就寫好。", kit.revision)
            subtitle: kit.text("口語自動整理成通順文字，直接放進游標位置。", kit.revision)
        }
        Item { width: 1; height: 30 }
        OnboardingActionCard {
            objectName: "signInCard"
            visible: !(page.step && page.step.showsSignedInCard)
            highlight: googleHover.hovered ? 1 : 0
            StagePrimaryButton {
                id: googleButton
                objectName: "googleButton"
                fontSize: 14
                HoverHandler { id: googleHover }
                symbol: page.step && page.step.exiting ? "checkmark" : ""
                title: page.step ? (page.step.exiting ? kit.text("已登入", kit.revision) : kit.text(page.step.googleButtonTitle, kit.revision)) : ""
                onClicked: page.step.continueWithGoogle()
            }
            Row {
                spacing: 7
                Layout.fillWidth: true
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
            SignInStatusView {
                objectName: "signInStatus"
                Layout.fillWidth: true
                offersReopen: false  // the sign-in button above reopens
                status: page.step ? page.step.signInStatus : null
                ink: page.colors.ink
                mutedInk: page.colors.grayInk
            }
        }
        OnboardingActionCard {
            objectName: "signedInCard"
            visible: page.step ? page.step.showsSignedInCard : false
            Item {
                visible: page.step ? page.step.userEmail !== "" : false
                Layout.fillWidth: true
                Layout.preferredHeight: 20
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
                LinkText {
                    id: otherAccount
                    objectName: "otherAccountButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: kit.text("使用其他帳號", kit.revision)
                    color: page.colors.ink
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    onClicked: page.step.useOtherAccount()
                }
            }
            SignInStatusView {
                objectName: "signedInKeyringNotice"
                Layout.fillWidth: true
                status: page.step ? page.step.signInStatus : null
                ink: page.colors.ink
                mutedInk: page.colors.grayInk
            }
            StagePrimaryButton {
                objectName: "continueButton"
                title: kit.text("開始體驗", kit.revision)
                onClicked: page.step.startUsing()
            }
        }
    }
    stage: OnboardingStagePanel {
        appear: DemoUi.easeOutCubic(Math.min(1, stageClock.t / 0.5))
        contentPadding: 28
        Loader {
            id: stageDemonstration
            objectName: "stageDemonstration"
            anchors.fill: parent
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
}
