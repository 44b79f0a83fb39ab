/*
 * Passes insertion, clipboard restore and the unread check on to the shared clipboard inserter,
 * which holds the state between these calls.
 */
#include "pipeline/ClipboardTextInserter.h"

#include "input/ClipboardInserter.h"

namespace murvo {

ClipboardTextInserter::ClipboardTextInserter(ClipboardInserter& inserter, std::function<PasteTarget()> frontTarget)
    : inserter_(inserter), frontTarget_(std::move(frontTarget)) {}

QCoro::Task<void> ClipboardTextInserter::insertViaClipboard(QString text) {
    // Asked at the call, so the target is the window in front now; without a function a default
    // PasteTarget goes along.
    const PasteTarget target = frontTarget_ ? frontTarget_() : PasteTarget{};
    auto inserting = inserter_.insertViaClipboard(std::move(text), target);
    co_await inserting;
}

std::optional<TextInserter::PendingRestore> ClipboardTextInserter::takePendingRestore() { return inserter_.takePending(); }

void ClipboardTextInserter::restoreAfterHold(const PendingRestore& taken, bool keep) { inserter_.restoreAfterHold(taken, keep); }

}  // namespace murvo

namespace murvo {

QCoro::Task<bool> ClipboardTextInserter::pasteWentUnread() {
    auto settling = inserter_.pasteFetch();
    const PasteFetch how = co_await settling;
    // Every result other than unfetched answers false.
    co_return how == PasteFetch::unfetched;
}

}  // namespace murvo
