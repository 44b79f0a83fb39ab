#pragma once

#include <QString>

namespace murvo {

// The desktop's clipboard, as far as the pipeline's prompts use it.
class TextPasteboard {
public:
    virtual ~TextPasteboard() = default;
    // Replaces the clipboard's contents with `text` as plain text.
    virtual void writePlainText(const QString& text) = 0;
};

}  // namespace murvo
