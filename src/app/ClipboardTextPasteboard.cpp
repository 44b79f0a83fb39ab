#include "app/ClipboardTextPasteboard.h"

#include "platform/Pasteboard.h"

namespace murvo {

void ClipboardTextPasteboard::writePlainText(const QString& text) {
    PasteboardSnapshot contents;
    // Both names: some programs ask only for the one with the character set.
    contents.entries.emplace_back(QStringLiteral("text/plain;charset=utf-8"), text.toUtf8());
    contents.entries.emplace_back(QStringLiteral("text/plain"), text.toUtf8());
    pasteboard_.write(contents);
}

}  // namespace murvo
