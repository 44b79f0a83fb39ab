/*
 * Runs timers on virtual time that advance() moves. Active timers sit in a map ordered by due time
 * and then by start sequence, so timers due together fire in the order they were scheduled. The
 * queue holds plain pointers: a timer removes itself when stopped or destroyed, and the clock must
 * outlive its active timers.
 */
#include "platform/fake/FakeClock.h"

#include <optional>

namespace murvo {

class FakeClock::FakeTimer final : public Timer {
public:
    explicit FakeTimer(FakeClock* clock) : clock_(clock) {}
    ~FakeTimer() override { stop(); }

    void start(Duration interval, bool repeating) override {
        stop();
        interval_ = std::max(interval, Duration::zero());
        repeating_ = repeating;
        key_ = clock_->schedule(this, interval_);
    }
    void stop() override {
        if (key_) clock_->unschedule(*key_);
        key_.reset();
    }
    bool isActive() const override { return key_.has_value(); }

    // Called by the clock when the timer is due; it is already out of the queue.
    void trigger() {
        // The old key is dropped and a repeat queued before fire(), so the callback can stop or
        // restart this timer.
        key_.reset();
        // A zero interval would repeat forever at one instant; real timers move on too.
        if (repeating_) key_ = clock_->schedule(this, std::max(interval_, Duration(1)));
        fire();
    }

private:
    FakeClock* clock_;
    Duration interval_{};
    bool repeating_ = false;
    std::optional<Key> key_;
};

FakeClock::FakeClock(QDateTime wallStart) : wallAtOrigin_(std::move(wallStart)) {}

FakeClock::~FakeClock() = default;

QDateTime FakeClock::wallNow() const {
    return wallAtOrigin_.addMSecs(std::chrono::duration_cast<std::chrono::milliseconds>(now_.sinceOrigin).count());
}

void FakeClock::setWallTime(const QDateTime& wall) {
    // Stores the wall time that belongs to the origin. Setting 12:00:00 after 5 seconds stores
    // 11:59:55, and due times are unaffected.
    wallAtOrigin_ = wall.addMSecs(-std::chrono::duration_cast<std::chrono::milliseconds>(now_.sinceOrigin).count());
}

std::unique_ptr<Timer> FakeClock::createTimer() { return std::make_unique<FakeTimer>(this); }

FakeClock::Key FakeClock::schedule(FakeTimer* timer, Duration delay) {
    Key key{now_ + delay, nextSequence_++};
    queue_.emplace(key, timer);
    return key;
}

void FakeClock::unschedule(const Key& key) { queue_.erase(key); }

void FakeClock::advance(Duration by) {
    const MonoTime target = now_ + std::max(by, Duration::zero());
    while (!queue_.empty() && queue_.begin()->first.due <= target) {
        auto it = queue_.begin();
        FakeTimer* timer = it->second;
        now_ = std::max(now_, it->first.due);
        // The entry is erased before the callback, which may change the queue, so each pass starts
        // again from begin(). With a repeating 10 ms timer, advancing 25 ms from its start fires
        // at 10 and 20.
        queue_.erase(it);
        timer->trigger();
    }
    now_ = target;
}

Duration FakeClock::untilNextTimer() const {
    if (queue_.empty()) return Duration(-1);
    return queue_.begin()->first.due - now_;
}

}  // namespace murvo
