#pragma once

#include "platform/Clock.h"

#include <QTimeZone>

#include <cstdint>
#include <map>

namespace murvo {

// Virtual time for tests. Nothing moves until advance() is called; timers then fire in
// due order, each with the clock set to its due time, so a callback that starts or stops
// other timers sees a consistent timeline.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime wallStart = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC));
    ~FakeClock() override;

    MonoTime monotonicNow() const override { return now_; }
    QDateTime wallNow() const override;
    std::unique_ptr<Timer> createTimer() override;

    // Moves time forward by `by`, firing every timer that falls due on the way.
    void advance(Duration by);
    // Fires timers due at the current time without moving it.
    void runDue() { advance(Duration::zero()); }
    void setWallTime(const QDateTime& wall);
    int activeTimerCount() const { return static_cast<int>(queue_.size()); }
    // Time until the next timer falls due, or a negative duration when none is active.
    Duration untilNextTimer() const;

private:
    class FakeTimer;
    friend class FakeTimer;

    struct Key {
        MonoTime due;
        std::uint64_t sequence;
        friend auto operator<=>(const Key&, const Key&) = default;
    };

    Key schedule(FakeTimer* timer, Duration delay);
    void unschedule(const Key& key);

    MonoTime now_{};
    QDateTime wallAtOrigin_;
    std::uint64_t nextSequence_ = 0;
    std::map<Key, FakeTimer*> queue_;
};

}  // namespace murvo
