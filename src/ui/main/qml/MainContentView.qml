import QtQuick
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"

// The main window's content: the sidebar, the banners over the page, the page, then the mode
// sheet and the blocking update screen over everything. Every decision is the model's.
Item {
    id: root
    property var model
    onModelChanged: { page.reload(); modeSheet.reload() }
    // While the mode sheet or the blocking screen covers the window, what lies below takes no
    // input: pointer handlers under another item still see its clicks, so covering is not enough.
    readonly property bool covered: (!!modeSheet.item && !!modeSheet.item.isOpen)
                                    || (!!root.model && root.model.updateOverlayVisible)

    // Loads a shell view with its model given as an initial property (the views require it).
    component ShellView: Loader {
        property var view: ({})
        function reload() {
            if (view && view.qml) {
                var properties = {}
                properties[view.property] = view.model
                setSource(view.qml, properties)
            } else {
                source = ""
            }
        }
        onViewChanged: reload()
        Component.onCompleted: reload()
    }

    RowLayout {
        objectName: "windowContent"
        anchors.fill: parent
        spacing: 0
        enabled: !root.covered

        Item {
            objectName: "sidebarColumn"
            Layout.preferredWidth: 220
            Layout.fillHeight: true
            SidebarBackground { anchors.fill: parent }
            ColumnLayout {
                anchors.fill: parent
                spacing: 0
                SidebarView {
                    objectName: "sidebar"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    sidebar: root.model ? root.model.sidebar : null
                    mic: root.model ? root.model.mic : null
                }
                SidebarFooter {
                    objectName: "sidebarFooter"
                    Layout.fillWidth: true
                    visible: root.model && root.model.footer !== null
                    model: root.model ? root.model.footer : null
                }
            }
        }

        Item {
            objectName: "pageColumn"
            Layout.fillWidth: true
            Layout.fillHeight: true
            SettingsPageBackground { anchors.fill: parent }
            ColumnLayout {
                anchors.fill: parent
                spacing: 0
                ShellView {
                    objectName: "permissionBanner"
                    view: root.model ? root.model.permissionBanner : ({})
                    active: root.model && root.model.permissionBannerVisible
                    visible: active
                    Layout.fillWidth: true
                    Layout.leftMargin: 40
                    Layout.rightMargin: 40
                    Layout.topMargin: 8
                    onLoaded: if (item && "screenContextEnabled" in item)
                                  item.screenContextEnabled = Qt.binding(() => root.model.screenContextEnabled)
                }
                ShellView {
                    objectName: "updateBanner"
                    view: root.model ? root.model.updateBanner : ({})
                    active: root.model && root.model.updateBannerVisible
                    visible: active
                    Layout.fillWidth: true
                    Layout.leftMargin: 40
                    Layout.rightMargin: 40
                    Layout.topMargin: 8
                }
                ShellView {
                    objectName: "secureInputBanner"
                    view: root.model ? root.model.secureInputBanner : ({})
                    active: root.model && root.model.secureInputBannerVisible
                    visible: active
                    Layout.fillWidth: true
                    Layout.leftMargin: 40
                    Layout.rightMargin: 40
                    Layout.topMargin: 8
                }
                Loader {
                    id: page
                    objectName: "page"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    function reload() {
                        if (!root.model) { source = ""; return }
                        // The placeholder shows the page's title; a real page gets its own model.
                        var placeholder = root.model.pageSource.toString().endsWith("/PlaceholderPage.qml")
                        setSource(root.model.pageSource, {"model": placeholder ? root.model : root.model.pageModel})
                    }
                    Connections {
                        target: root.model
                        ignoreUnknownSignals: true
                        function onPageChanged() { page.reload() }
                    }
                    Component.onCompleted: reload()
                }
            }
        }
    }

    Loader {
        id: modeSheet
        objectName: "modeSheetOverlay"
        anchors.fill: parent
        function reload() {
            if (root.model && root.model.modeSheetOverlay.toString() !== "")
                setSource(root.model.modeSheetOverlay, {"sheet": root.model.modeSheet})
            else
                source = ""
        }
        Component.onCompleted: reload()
    }

    ShellView {
        objectName: "updateOverlay"
        anchors.fill: parent
        view: root.model ? root.model.updateOverlay : ({})
        // The blocking screen fades itself in and out; here it only takes the window's size.
    }
}
