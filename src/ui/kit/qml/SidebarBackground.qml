import QtQuick

Rectangle { color: kit.sidebarBackground }
