#pragma once

#include "platform/Clock.h"
#include "platform/WindowSystem.h"

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <memory>

namespace murvo {

// Calls onFocusChange whenever the active application or its focused window changes (the
// desktop's active window), and every 0.25 s as a fallback, while started. The receiver makes
// the calls cheap and idempotent; the tracker compares nothing. Main thread only.
class FocusedWindowTracker : public QObject {
    Q_OBJECT
public:
    explicit FocusedWindowTracker(WindowSystem& windows, Clock& clock = defaultClock(), QObject* parent = nullptr);
    ~FocusedWindowTracker() override;

    // Read at each trigger.
    std::function<void()> onFocusChange;

    // Ends any earlier observation first, so starting twice observes once.
    void start();
    void stop();
    bool isStarted() const { return fallbackTimer_ != nullptr; }

private:
    void trigger();

    WindowSystem& windows_;
    Clock& clock_;
    QMetaObject::Connection activeWindowObserver_;
    std::unique_ptr<Timer> fallbackTimer_;
};

}  // namespace murvo
