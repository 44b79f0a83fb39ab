#pragma once

#include "platform/CancellationToken.h"
#include "platform/Clock.h"

#include <QCoro/QCoroTask>

namespace murvo {

// Waits `delay` on `clock`. Answers true when the time has passed, false when `token` was
// cancelled first; a cancellation resumes the caller on a later turn of the main loop.
QCoro::Task<bool> sleepFor(Clock& clock, Duration delay, CancellationToken token = {});

}  // namespace murvo
