#pragma once

#include "input/ActiveApp.h"
#include "pipeline/AutoSubmitter.h"

#include <functional>

namespace murvo {

class Accessibility;
class ClipboardInserter;

// Return after an insertion on the desktop: the focus is read through accessibility and the
// key is posted by the clipboard inserter, which also posts the paste chord, so the two never
// interleave.
class DesktopAutoSubmitter final : public AutoSubmitter {
public:
    // `frontApp` answers the application in front now; by default the desktop's.
    DesktopAutoSubmitter(Accessibility& ax, Clock& clock, ClipboardInserter& inserter,
                         std::function<std::optional<ActiveApp>()> frontApp = {});

    Job<std::optional<SubmitIdentity>> makeAnchor() override;
    QCoro::Task<QString> submit(QString text, std::optional<FrontApplication> target, bool command,
                                Job<std::optional<SubmitIdentity>> anchor, MonoTime pastedAt,
                                CancellationToken token) override;

private:
    Accessibility& ax_;
    Clock& clock_;
    ClipboardInserter& inserter_;
    std::function<std::optional<ActiveApp>()> frontApp_;
};

}  // namespace murvo
