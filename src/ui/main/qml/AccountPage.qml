import QtQuick

// The account page as the main window hosts it.
AccountView {
    property var model
    account: model
}
