import QtQuick
import QtQuick.Layouts

// The hairline between rows, starting `inset` points from the leading edge.
Item {
    id: root
    property real inset: 0
    Layout.fillWidth: true
    implicitHeight: line.height
    Hairline {
        id: line
        objectName: "dividerLine"
        x: root.inset
        width: root.width - root.inset
        color: kit.primaryAt(0.08)
    }
}
