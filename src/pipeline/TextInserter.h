#pragma once

#include "input/ClipboardInserter.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace murvo {

// Pastes text at the cursor of the application in front through the clipboard, and puts the
// user's clipboard back on its own shortly after, unless a caller takes that restore over.
class TextInserter {
public:
    virtual ~TextInserter() = default;

    // The user's contents to put back, as the clipboard inserter keeps them.
    using PendingRestore = ClipboardInserter::Pending;

    virtual QCoro::Task<void> insertViaClipboard(QString text) = 0;
    // Takes the pending restore of the latest paste over; its own restore then does nothing.
    virtual std::optional<PendingRestore> takePendingRestore() = 0;
    // Puts a taken snapshot back, unless `keep` (the text stays for the user) or the user
    // changed the clipboard since.
    virtual void restoreAfterHold(const PendingRestore& taken, bool keep) = 0;
    // Waits (briefly) until the latest paste is settled; true when the target never read the
    // text, so the paste did not land and the text was left on the clipboard.
    virtual QCoro::Task<bool> pasteWentUnread() { co_return false; }
};

}  // namespace murvo
