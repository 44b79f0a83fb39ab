#pragma once

#include "platform/Clock.h"

namespace murvo {

// Real time: steady_clock for monotonic time, the system clock for wall time, QTimer for timers.
class SystemClock final : public Clock {
public:
    MonoTime monotonicNow() const override;
    QDateTime wallNow() const override;
    std::unique_ptr<Timer> createTimer() override;
};

}  // namespace murvo
