#pragma once

#include "pipeline/TextInserter.h"

#include "input/ClipboardInserter.h"

#include <functional>

namespace murvo {

// Insertion through the program's clipboard inserter; terminals get their own paste chord,
// and only the front window's own reads of the text count as the paste.
class ClipboardTextInserter : public TextInserter {
public:
    // `frontTarget` answers the window in front at the moment of the paste.
    ClipboardTextInserter(ClipboardInserter& inserter, std::function<PasteTarget()> frontTarget = {});

    QCoro::Task<void> insertViaClipboard(QString text) override;
    std::optional<PendingRestore> takePendingRestore() override;
    void restoreAfterHold(const PendingRestore& taken, bool keep) override;
    QCoro::Task<bool> pasteWentUnread() override;

private:
    ClipboardInserter& inserter_;
    std::function<PasteTarget()> frontTarget_;
};

}  // namespace murvo
