import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"

// The sidebar's bottom block: the sign-in button while nobody is signed in, else a divider and
// the profile button whose popover offers the account settings and signing out.
Item {
    id: root
    property var model
    readonly property bool signedIn: model ? model.signedIn : false
    implicitHeight: signedIn ? profile.implicitHeight + divider.height : signInButton.implicitHeight + 16

    PressableItem {
        id: signInButton
        objectName: "signInButton"
        visible: !root.signedIn
        x: 16
        width: root.width - 32
        implicitHeight: signInLabel.implicitHeight + 16
        height: implicitHeight
        focusRadius: 8
        accessibleName: signInLabel.text
        signal clicked()
        onActivated: clicked()
        onClicked: root.model.signIn()
        Rectangle { anchors.fill: parent; radius: 8; color: kit.accent }
        Text {
            id: signInLabel
            objectName: "signInLabel"
            anchors.centerIn: parent
            text: kit.text("登入 / 註冊", kit.revision)
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: "white"
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: signInButton.activated() }
    }

    Hairline {
        id: divider
        visible: root.signedIn
        x: 16
        width: root.width - 32
        color: kit.primaryAt(0.1)
    }

    PressableItem {
        id: profile
        objectName: "profileButton"
        visible: root.signedIn
        y: divider.height
        width: root.width
        implicitHeight: Math.max(28, lines.implicitHeight) + 20
        height: implicitHeight
        property bool isHovered: false
        signal clicked()
        onClicked: root.model.togglePopover()
        accessibleName: nameLine.text
        focusRadius: 4
        onActivated: clicked()

        Rectangle {
            objectName: "profileFill"
            anchors.fill: parent
            color: profile.isHovered ? kit.primaryAt(0.06) : "transparent"
        }
        RowLayout {
            x: 12
            width: parent.width - 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            UserAvatar {
                objectName: "profileAvatar"
                size: 28
                name: root.model ? root.model.displayName : ""
                imageURL: root.model ? root.model.imageURL : ""
            }
            Column {
                id: lines
                spacing: 1
                Layout.fillWidth: true
                Text {
                    id: nameLine
                    objectName: "profileName"
                    width: parent.width
                    text: root.model ? root.model.nameLine : ""
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: kit.primary
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "profileEmail"
                    visible: root.model ? root.model.hasEmail : false
                    width: parent.width
                    text: root.model ? root.model.email : ""
                    font.pixelSize: 10
                    color: kit.secondary
                    maximumLineCount: 1
                    elide: Text.ElideMiddle
                }
            }
            Symbol { name: "chevron.up"; size: 9; tint: kit.tertiary }
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor; onHoveredChanged: profile.isHovered = hovered }
        TapHandler { onTapped: profile.activated() }

        Popup {
            id: popover
            objectName: "profilePopover"
            width: 220
            y: -height - 4
            padding: 0
            topPadding: 4
            bottomPadding: 4
            // A press on the profile button itself is its own toggle, not a press outside.
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
            // Opened from the keyboard, Tab goes on into its rows.
            focus: true
            onClosed: if (root.model) root.model.popoverOpen = false
            background: Rectangle {
                color: kit.dark ? "#2c2c2e" : "white"
                radius: 10
                border.width: 0.5
                border.color: kit.primaryAt(0.1)
            }
            contentItem: Column {
                RowLayout {
                    x: 16
                    width: 220 - 32
                    spacing: 10
                    height: implicitHeight + 24
                    UserAvatar {
                        size: 36
                        name: root.model ? root.model.displayName : ""
                        imageURL: root.model ? root.model.imageURL : ""
                    }
                    Column {
                        spacing: 2
                        Layout.fillWidth: true
                        Text {
                            objectName: "popoverName"
                            width: parent.width
                            text: root.model ? root.model.nameLine : ""
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: kit.primary
                            wrapMode: Text.Wrap
                        }
                        Text {
                            objectName: "popoverEmail"
                            visible: root.model ? root.model.hasEmail : false
                            width: parent.width
                            text: root.model ? root.model.email : ""
                            font.pixelSize: 11
                            color: kit.secondary
                            wrapMode: Text.WrapAnywhere
                        }
                    }
                }
                Hairline { width: 220; color: kit.primaryAt(0.1) }
                SidebarPopoverRow {
                    objectName: "accountSettingsRow"
                    symbol: "person.circle"
                    title: "帳戶設定"
                    onClicked: root.model.openAccountSettings()
                }
                Hairline { width: 220; color: kit.primaryAt(0.1) }
                SidebarPopoverRow {
                    objectName: "signOutRow"
                    symbol: "rectangle.portrait.and.arrow.right"
                    title: "登出"
                    onClicked: root.model.signOut()
                }
            }
        }
        readonly property bool wantsPopover: root.model ? root.model.popoverOpen && root.signedIn : false
        onWantsPopoverChanged: if (wantsPopover) popover.open(); else popover.close()
    }
}
