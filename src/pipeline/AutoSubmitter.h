#pragma once

#include "input/SubmitRequest.h"
#include "pipeline/TargetAppProbe.h"
#include "platform/CancellationToken.h"
#include "platform/Clock.h"
#include "platform/Job.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace murvo {

// Presses Return for the user after an insertion, where Enter was pressed during the
// dictation. The desktop's one is DesktopAutoSubmitter; tests put a fake in.
class AutoSubmitter {
public:
    virtual ~AutoSubmitter() = default;

    // Starts reading where the focus of the application in front is now; invalid when no
    // application is in front.
    virtual Job<std::optional<SubmitIdentity>> makeAnchor() = 0;

    // Presses Return (Ctrl+Return with `command`) in `target` once the pasted `text` shows
    // there, only while the focus is still at `anchor`. Answers the outcome line.
    virtual QCoro::Task<QString> submit(QString text, std::optional<FrontApplication> target, bool command,
                                        Job<std::optional<SubmitIdentity>> anchor, MonoTime pastedAt,
                                        CancellationToken token) = 0;
};

}  // namespace murvo
