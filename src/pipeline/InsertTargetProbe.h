#pragma once

#include "input/PasteLanding.h"
#include "pipeline/TargetAppProbe.h"
#include "platform/CancellationToken.h"
#include "platform/Clock.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace murvo {

// Reads where a pasted text went: the focus of an application right after the paste, what
// an element of the start snapshot still answers, and the focused field's text. Every read
// runs its blocking work off the main thread and resumes on it; one that cannot read
// answers nothing.
class InsertTargetProbe {
public:
    virtual ~InsertTargetProbe() = default;

    // The focused window, element and its role (no web area).
    virtual QCoro::Task<FocusSnapshot> captureInsertFocus(qint64 processId) = 0;
    // The element's role; nothing when the element no longer answers.
    virtual QCoro::Task<std::optional<QString>> elementRole(AccessibleRef element) = 0;
    // The nearest web area at or above the element.
    virtual QCoro::Task<std::optional<AccessibleRef>> findWebArea(AccessibleRef element) = 0;
    // The text of the application's focused field.
    virtual QCoro::Task<std::optional<QString>> focusedValue(qint64 processId) = 0;
    // Samples the focused field until it shows `text`: at most until 0.5 s after `pastedAt`,
    // or 0.15 s after it once a value could not be read; `before` is the field's value read
    // before the paste, so text that was already there does not count.
    virtual QCoro::Task<PasteLanding> checkLanding(qint64 processId, QString text, MonoTime pastedAt,
                                                   std::optional<QString> before, CancellationToken token) = 0;
};

}  // namespace murvo
