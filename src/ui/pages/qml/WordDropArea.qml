import QtQuick

// Takes dragged word cards (and plain text from elsewhere) and hands on the texts of one drop.
DropArea {
    id: root
    signal textsDropped(var texts)
    keys: ["text/plain"]

    onDropped: function(drop) {
        let texts = []
        if (drop.source && drop.source.dragTexts !== undefined) texts = drop.source.dragTexts
        else if (drop.hasText) texts = drop.text.split("\n").filter(t => t !== "")
        root.textsDropped(texts)
        if (texts.length > 0) drop.accept(Qt.MoveAction)
    }
}
