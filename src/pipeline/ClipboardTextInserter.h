#pragma once

#include "pipeline/TextInserter.h"

#include <functional>

namespace murvo {

class ClipboardInserter;

// Insertion through the program's clipboard inserter; terminals get their own paste chord.
class ClipboardTextInserter : public TextInserter {
public:
    // `frontIsTerminal` answers whether the application in front pastes with Ctrl+Shift+V.
    ClipboardTextInserter(ClipboardInserter& inserter, std::function<bool()> frontIsTerminal = {});

    QCoro::Task<void> insertViaClipboard(QString text) override;
    std::optional<PendingRestore> takePendingRestore() override;
    void restoreAfterHold(const PasteboardSnapshot& snapshot, qint64 changeCount, bool keep) override;

private:
    ClipboardInserter& inserter_;
    std::function<bool()> frontIsTerminal_;
};

}  // namespace murvo
