import QtQuick

Rectangle { color: kit.pageBackground }
