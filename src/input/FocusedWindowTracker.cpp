#include "input/FocusedWindowTracker.h"

namespace murvo {

namespace {
constexpr Duration kFallbackInterval = std::chrono::milliseconds(250);
}

FocusedWindowTracker::FocusedWindowTracker(WindowSystem& windows, Clock& clock, QObject* parent)
    : QObject(parent), windows_(windows), clock_(clock) {}

FocusedWindowTracker::~FocusedWindowTracker() { stop(); }

void FocusedWindowTracker::start() {
    stop();
    // The desktop's active window changes both when another application is activated and when
    // the application in front focuses another of its windows.
    activeWindowObserver_ = connect(&windows_, &WindowSystem::activeWindowChanged, this, [this] { trigger(); });
    windows_.setWatching(true);
    fallbackTimer_ = clock_.createTimer();
    fallbackTimer_->setCallback([this] { trigger(); });
    fallbackTimer_->startRepeating(kFallbackInterval);
}

void FocusedWindowTracker::stop() {
    if (activeWindowObserver_) {
        disconnect(activeWindowObserver_);
        activeWindowObserver_ = {};
        windows_.setWatching(false);
    }
    fallbackTimer_.reset();
}

void FocusedWindowTracker::trigger() {
    if (onFocusChange) onFocusChange();
}

}  // namespace murvo
