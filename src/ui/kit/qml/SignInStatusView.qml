import QtQuick
import QtQuick.Controls

// A sign-in under way (where it stands; the address to open by hand with its copy button;
// reopen and cancel) and the keyring notice with its retry. Empty when there is nothing to say.
Column {
    id: root
    property var status  // SignInStatusModel, or null
    property color ink: kit.primary
    property color mutedInk: kit.secondary
    property color fieldFill: kit.groupedRowFill
    // Off where the page has a reopen button of its own.
    property bool offersReopen: true
    // Whether there is anything to show (a parent can follow it; `visible` also reflects the parent's).
    readonly property bool hasContent: !!status && (status.active || status.hasKeyringNotice)
    spacing: 8
    visible: hasContent

    Row {
        width: parent.width
        spacing: 8
        visible: !!root.status && root.status.active
        BusyIndicator {
            objectName: "signInBusy"
            width: 16; height: 16
            running: !!root.status && root.status.busy
            visible: running
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "signInStatusText"
            width: parent.width - (root.status && root.status.busy ? 24 : 0)
            text: root.status ? (kit.revision, root.status.statusText) : ""
            color: root.ink
            font.pixelSize: 12
            wrapMode: Text.Wrap
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Row {
        width: parent.width
        spacing: 6
        visible: !!root.status && root.status.showsAddress
        // The whole address, wrapped, so it can be read and selected as well as copied.
        Rectangle {
            width: parent.width - copyButton.width - 6
            height: Math.max(28, addressText.implicitHeight + 10)
            radius: 6
            color: root.fieldFill
            border.color: Qt.rgba(0.5, 0.5, 0.5, 0.35)
            TextEdit {
                id: addressText
                objectName: "signInAddress"
                x: 8; y: 5
                width: parent.width - 16
                text: root.status ? root.status.address : ""
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                color: root.ink
                font.pixelSize: 11
            }
        }
        PushButton {
            id: copyButton
            objectName: "copyAddressButton"
            height: 28
            text: root.status ? (kit.revision, root.status.copyTitle) : ""
            onClicked: root.status.copyAddress()
        }
    }
    Row {
        spacing: 14
        visible: !!root.status && root.status.active
        LinkText {
            id: reopenLink
            objectName: "reopenSignInButton"
            visible: root.offersReopen
            text: root.status ? (kit.revision, root.status.reopenTitle) : ""
            color: root.ink
            font.pixelSize: 11
            onClicked: root.status.reopen()
        }
        LinkText {
            id: cancelLink
            objectName: "cancelSignInButton"
            text: root.status ? (kit.revision, root.status.cancelTitle) : ""
            color: root.mutedInk
            font.pixelSize: 11
            onClicked: root.status.cancel()
        }
    }
    Rectangle {
        objectName: "keyringNotice"
        width: parent.width
        visible: !!root.status && root.status.hasKeyringNotice
        height: visible ? noticeColumn.implicitHeight + 16 : 0
        radius: 8
        color: Qt.rgba(0.95, 0.6, 0.1, 0.14)
        border.color: Qt.rgba(0.9, 0.55, 0.1, 0.5)
        Column {
            id: noticeColumn
            x: 10; y: 8
            width: parent.width - 20
            spacing: 6
            Text {
                objectName: "keyringNoticeText"
                width: parent.width
                text: root.status ? (kit.revision, root.status.keyringNotice) : ""
                color: root.ink
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
            PushButton {
                objectName: "retryKeyringButton"
                height: 26
                text: root.status ? (kit.revision, root.status.retryTitle) : ""
                onClicked: root.status.retrySave()
            }
        }
    }
}
