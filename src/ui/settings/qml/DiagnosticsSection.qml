import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"

// Where the program keeps its crash and hang reports, and a way to open that folder.
SettingsSection {
    id: root
    property var model
    objectName: "diagnosticsSection"
    title: kit.text("診斷", kit.revision)
    icon: "wrench"
    SettingsCard {
        SettingsRow {
            objectName: "diagnosticsFolderRow"
            icon: "folder"
            title: kit.text("當機與停頓報告", kit.revision)
            detail: root.model ? kit.text("保存在：", kit.revision) + root.model.diagnosticsFolder : ""
            PushButton {
                objectName: "openDiagnosticsFolder"
                text: kit.text("打開資料夾", kit.revision)
                font.pixelSize: 12
                padding: 4
                leftPadding: 10
                rightPadding: 10
                onClicked: root.model.openDiagnosticsFolder()
                PointingHand {}
            }
        }
    }
}
