/*
 * Implements the clock interface with real time and Qt timers, and holds the process-wide default
 * clock, which tests can replace.
 */
#include "platform/linux/SystemClock.h"

#include <QTimer>

namespace murvo {

namespace {

class QtTimer final : public Timer {
public:
    QtTimer() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { fire(); });
    }

    void start(Duration interval, bool repeating) override {
        timer_.setSingleShot(!repeating);
        // Rounded up so that a timer does not fire early: 1.2 ms becomes 2 ms, and 0.4 ms becomes
        // 1 ms instead of 0. Negative intervals are raised to 0 below.
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(interval);
        timer_.start(std::max<std::chrono::milliseconds>(ms, std::chrono::milliseconds(0)));
    }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

// Not owned: the installed clock must outlive its use, and null brings the SystemClock back.
Clock* installedClock = nullptr;

}  // namespace

MonoTime SystemClock::monotonicNow() const {
    return MonoTime{std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch())};
}

QDateTime SystemClock::wallNow() const { return QDateTime::currentDateTime(); }

std::unique_ptr<Timer> SystemClock::createTimer() { return std::make_unique<QtTimer>(); }

Clock& defaultClock() {
    if (installedClock) return *installedClock;
    static SystemClock clock;
    return clock;
}

void setDefaultClockForTesting(Clock* clock) { installedClock = clock; }

}  // namespace murvo
