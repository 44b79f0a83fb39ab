#pragma once

#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>

namespace murvo {

using Duration = std::chrono::nanoseconds;

// A point on the machine's monotonic tick counter. Audio buffers and key events are
// stamped with it; only differences between two points mean anything.
struct MonoTime {
    Duration sinceOrigin{0};

    friend auto operator<=>(const MonoTime&, const MonoTime&) = default;
    friend MonoTime operator+(MonoTime t, Duration d) { return MonoTime{t.sinceOrigin + d}; }
    friend Duration operator-(MonoTime a, MonoTime b) { return a.sinceOrigin - b.sinceOrigin; }
    double milliseconds() const { return std::chrono::duration<double, std::milli>(sinceOrigin).count(); }
};

// A timer owned by whoever started it; destroying it stops it. The callback runs on the
// thread that owns the clock (the main thread for the program's clock).
class Timer {
public:
    virtual ~Timer() = default;
    void setCallback(std::function<void()> callback) { callback_ = std::move(callback); }
    virtual void start(Duration interval, bool repeating) = 0;
    void startSingleShot(Duration delay) { start(delay, false); }
    void startRepeating(Duration interval) { start(interval, true); }
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

protected:
    void fire() {
        // Copy first: the callback may replace itself or destroy the timer.
        auto callback = callback_;
        if (callback) callback();
    }

private:
    std::function<void()> callback_;
};

// Monotonic time, wall time and timers. The program uses SystemClock; tests use FakeClock,
// which advances virtual time so debounces, deadlines and spacings run instantly.
class Clock {
public:
    virtual ~Clock() = default;
    virtual MonoTime monotonicNow() const = 0;
    virtual QDateTime wallNow() const = 0;
    virtual std::unique_ptr<Timer> createTimer() = 0;

    // A timer that starts at once and calls `callback` once after `delay`.
    std::unique_ptr<Timer> singleShot(Duration delay, std::function<void()> callback) {
        auto timer = createTimer();
        timer->setCallback(std::move(callback));
        timer->startSingleShot(delay);
        return timer;
    }
};

// The clock used where none is injected: a SystemClock, unless a test installed another.
Clock& defaultClock();
void setDefaultClockForTesting(Clock* clock);

}  // namespace murvo
