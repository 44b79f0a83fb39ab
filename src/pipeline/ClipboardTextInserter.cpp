#include "pipeline/ClipboardTextInserter.h"

#include "input/ClipboardInserter.h"

namespace murvo {

ClipboardTextInserter::ClipboardTextInserter(ClipboardInserter& inserter, std::function<bool()> frontIsTerminal)
    : inserter_(inserter), frontIsTerminal_(std::move(frontIsTerminal)) {}

QCoro::Task<void> ClipboardTextInserter::insertViaClipboard(QString text) {
    const bool terminal = frontIsTerminal_ && frontIsTerminal_();
    co_await inserter_.insertViaClipboard(std::move(text), terminal);
}

std::optional<TextInserter::PendingRestore> ClipboardTextInserter::takePendingRestore() {
    auto pending = inserter_.takePending();
    if (!pending) return std::nullopt;
    return PendingRestore{std::move(pending->snapshot), pending->changeCount};
}

void ClipboardTextInserter::restoreAfterHold(const PasteboardSnapshot& snapshot, qint64 changeCount, bool keep) {
    inserter_.restoreAfterHold(snapshot, changeCount, keep);
}

}  // namespace murvo
