import QtQuick
import "qrc:/Murvo/Kit/qml"

// The switch of the anonymous install ping ("usagePingEnabled").
SettingsToggleRow {
    id: root
    property var model
    objectName: "usagePingRow"
    icon: "chart.bar"
    title: kit.text("傳送匿名使用資料", kit.revision)
    detail: model ? kit.text("預設開啟。啟動時與每天約一次，傳送隨機裝置碼與 App 版本給 ", kit.revision) + model.serviceDomain
                    + kit.text("，只用來計算安裝數；不含帳號、用量或口述內容。可隨時關閉。", kit.revision) : ""
    value: model ? model.usagePingEnabled : true
    changeTo: on => model.usagePingEnabled = on
}
