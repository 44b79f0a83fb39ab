import QtQuick

// A step's main button: 44 tall, as wide as given, primary or neutral.
DemoButton {
    id: root
    objectName: "stagePrimaryButton"
    property real buttonWidth: 292
    cornerRadius: 10
    horizontalPadding: 12
    fontWeight: Font.DemiBold
    width: buttonWidth
    implicitWidth: buttonWidth
    implicitHeight: 44
    height: 44
}
