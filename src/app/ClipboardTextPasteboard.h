#pragma once

#include "pipeline/TextPasteboard.h"

namespace murvo {

class Pasteboard;

// The pipeline's plain-text writes to the desktop clipboard.
class ClipboardTextPasteboard final : public TextPasteboard {
public:
    explicit ClipboardTextPasteboard(Pasteboard& pasteboard) : pasteboard_(pasteboard) {}

    void writePlainText(const QString& text) override;

private:
    Pasteboard& pasteboard_;
};

}  // namespace murvo
