import QtQuick
import QtQuick.Controls
import "qrc:/Murvo/Kit/qml"

// The secure-input warning: whether notifications reach the user, and the way to their settings.
SettingsSection {
    id: root
    property var model
    title: kit.text("快捷鍵防護", kit.revision)
    icon: "lock.shield"

    SettingsCard {
        SettingsRow {
            id: row
            objectName: "hotkeyProtectionRow"
            icon: "lock.shield"
            title: kit.text("安全輸入警示", kit.revision)
            detail: root.model ? kit.text(root.model.hotkeyProtectionDetail, kit.revision) : ""

            Row {
                spacing: 10
                Symbol {
                    objectName: "notificationStatus"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.model ? root.model.notificationStatusKnown : false
                    name: root.model && root.model.notificationAuthorized ? "checkmark.circle.fill" : "exclamationmark.triangle.fill"
                    size: root.model && root.model.notificationAuthorized ? 17 : 15
                    tint: root.model && root.model.notificationAuthorized ? "#34c759" : "#ff9500"
                }
                PushButton {
                    objectName: "notificationSettingsButton"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.model ? root.model.canOpenNotificationSettings : false
                    text: kit.text("通知設定", kit.revision)
                    onClicked: root.model.openNotificationSettings()
                    PointingHand {}
                }
            }
            ToolTip.visible: row.isHovered
            ToolTip.delay: 800
            ToolTip.text: kit.text("其他 App（如密碼視窗）獨占鍵盤導致快捷鍵暫時失效時，Murvo Voice 會立即通知你，並在系統匣圖示顯示紅點警示。", kit.revision)
                          + "\n" + kit.text("想讓警示停留到手動關閉：在桌面的通知設定中讓 Murvo Voice 的通知不自動消失", kit.revision)
        }
    }
}
