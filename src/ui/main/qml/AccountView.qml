import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"

// The account page: who is signed in, the button that signs in or out, and the question a
// sign-out asks when edits could not be sent.
MainPageScroll {
    id: root
    property var account

    header: PageHeader {
        width: 750
        title: kit.text("帳戶", kit.revision)
        subtitle: root.account ? (kit.revision, root.account.subtitle) : ""
    }

    ColumnLayout {
        width: 750
        spacing: 28
        SettingsSection {
            Layout.fillWidth: true
            title: kit.text("帳號", kit.revision)
            icon: "person.crop.circle"
            SettingsCard {
                Item {
                    objectName: "accountRow"
                    Layout.fillWidth: true
                    implicitHeight: Math.max(52, row.implicitHeight + 20)
                    RowLayout {
                        id: row
                        anchors.fill: parent
                        anchors.leftMargin: 20
                        anchors.rightMargin: 20
                        spacing: 12
                        UserAvatar {
                            objectName: "accountAvatar"
                            visible: root.account && root.account.signedIn
                            name: root.account ? root.account.displayName : ""
                            imageURL: root.account ? root.account.imageURL : ""
                            size: 32
                        }
                        SettingsRowIcon {
                            objectName: "accountIcon"
                            visible: !(root.account && root.account.signedIn)
                            name: "person.crop.circle"
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                objectName: "accountName"
                                Layout.fillWidth: true
                                text: root.account ? (kit.revision, root.account.displayName) : ""
                                font.pixelSize: 15
                                font.weight: Font.Medium
                                color: kit.primary
                                wrapMode: Text.Wrap
                            }
                            Text {
                                objectName: "accountStatus"
                                Layout.fillWidth: true
                                text: root.account ? (kit.revision, root.account.statusLine) : ""
                                font.pixelSize: 13
                                color: kit.secondary
                                maximumLineCount: 1
                                elide: Text.ElideRight
                            }
                        }
                        Item { Layout.minimumWidth: 12; Layout.preferredWidth: 12 }
                        BusyIndicator {
                            objectName: "signOutBusy"
                            visible: root.account && root.account.signingOut
                            running: visible
                            Layout.preferredWidth: 24
                            Layout.preferredHeight: 24
                        }
                        PushButton {
                            objectName: "accountButton"
                            text: root.account ? (kit.revision, root.account.buttonTitle) : ""
                            enabled: root.account && !root.account.signingOut && !root.account.asksToDiscard
                            onClicked: root.account.activate()
                            HoverHandler { cursorShape: Qt.PointingHandCursor }
                        }
                    }
                }
                Item {
                    objectName: "signInStatusRow"
                    Layout.fillWidth: true
                    visible: signInStatus.hasContent
                    implicitHeight: signInStatus.implicitHeight + 20
                    SignInStatusView {
                        id: signInStatus
                        x: 20; y: 10
                        width: parent.width - 40
                        status: root.account ? root.account.signInStatus : null
                    }
                }
            }
            SettingsCard {
                objectName: "discardQuestion"
                visible: root.account && root.account.asksToDiscard
                // Return, Enter and Escape all keep the data.
                onVisibleChanged: if (visible) stayButton.forceActiveFocus()
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.margins: 20
                    spacing: 10
                    Text {
                        objectName: "discardQuestionText"
                        Layout.fillWidth: true
                        text: root.account ? (kit.revision, root.account.discardQuestion) : ""
                        font.pixelSize: 15
                        font.weight: Font.Medium
                        color: kit.primary
                        wrapMode: Text.Wrap
                    }
                    Text {
                        Layout.fillWidth: true
                        text: root.account ? (kit.revision, root.account.discardDetail) : ""
                        font.pixelSize: 13
                        color: kit.secondary
                        wrapMode: Text.Wrap
                    }
                    RowLayout {
                        Layout.alignment: Qt.AlignRight
                        spacing: 10
                        PushButton {
                            objectName: "discardButton"
                            text: root.account ? (kit.revision, root.account.discardButtonTitle) : ""
                            onClicked: root.account.discardAndSignOut()
                            HoverHandler { cursorShape: Qt.PointingHandCursor }
                        }
                        // The default: the edits stay and go out once the service answers.
                        PushButton {
                            id: stayButton
                            objectName: "stayButton"
                            highlighted: true
                            text: root.account ? (kit.revision, root.account.stayButtonTitle) : ""
                            onClicked: root.account.staySignedIn()
                            Keys.onEscapePressed: clicked()
                            HoverHandler { cursorShape: Qt.PointingHandCursor }
                        }
                    }
                }
            }
        }
    }
}
