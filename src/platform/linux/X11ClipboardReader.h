#pragma once

#include "platform/Pasteboard.h"

#include <QStringList>

#include <chrono>

namespace murvo {

struct ClipboardRead {
    PasteboardSnapshot snapshot;
    // Formats the owner offered but did not answer in time (or answered with nothing usable).
    QStringList skipped;
};

// Reads every format of a selection (CLIPBOARD unless named) over a display connection of its own, so the
// caller's thread may be any thread. A format that does not answer within `perFormat` is
// skipped, and so is every format left when `budget` has run out. Text comes back under the
// names the program writes ("text/plain;charset=utf-8" and "text/plain"); other formats under
// their X target names. Blocks for at most about `budget`.
ClipboardRead readClipboardSelection(std::chrono::milliseconds perFormat, std::chrono::milliseconds budget,
                                     const char* selection = "CLIPBOARD");

}  // namespace murvo
