/*
 * Each check queues a new reading on the worker and answers from the last finished one, which
 * keeps slow desktop queries off the calling thread. The worker runs read(), which asks the
 * wrapped probe without holding mutex_ and then publishes all four answers together. mutex_ guards
 * last_ and readingQueued_, which both threads touch.
 */
#include "platform/BackgroundPermissionProbe.h"

#include "platform/Log.h"

namespace murvo {

namespace {
MURVO_LOG_CATEGORY(lc, "PermissionManager")
}  // namespace

BackgroundPermissionProbe::BackgroundPermissionProbe(std::unique_ptr<PermissionProbe> probe,
                                                     std::chrono::milliseconds firstReadingWait)
    : probe_(std::move(probe)), firstReadingWait_(firstReadingWait) {
    requestReading();
}

BackgroundPermissionProbe::~BackgroundPermissionProbe() = default;

BackgroundPermissionProbe::Reading BackgroundPermissionProbe::reading() {
    requestReading();
    std::unique_lock lock(mutex_);
    // Once a reading exists this never waits. Until then a check blocks for up to
    // firstReadingWait_ (3 s by default) and, on timeout, answers false for all four.
    if (!last_ && !firstRead_.wait_for(lock, firstReadingWait_, [this] { return last_.has_value(); })) {
        qCWarning(lc()) << "The desktop's permission checks have not answered yet; counting everything as missing";
        return Reading{};
    }
    return *last_;
}

void BackgroundPermissionProbe::requestReading() {
    {
        std::lock_guard lock(mutex_);
        if (readingQueued_) return;
        readingQueued_ = true;
    }
    executor_.post([this] { read(); });
}

void BackgroundPermissionProbe::read() {
    {
        // Checks made from here on want a reading newer than this one.
        std::lock_guard lock(mutex_);
        readingQueued_ = false;
    }
    Reading fresh;
    fresh.microphone = probe_->hasUsableMicrophone();
    fresh.accessibilityBus = probe_->isAccessibilityBusEnabled();
    fresh.xInput = probe_->hasXInputExtensions();
    fresh.x11 = probe_->isX11Session();
    {
        std::lock_guard lock(mutex_);
        last_ = fresh;
    }
    firstRead_.notify_all();
}

// The switch and the re-read form one job, so its effect shows in a later check. Before the first
// reading the answer is false.
bool BackgroundPermissionProbe::enableAccessibilityBus() {
    executor_.post([this] {
        probe_->enableAccessibilityBus();
        read();
    });
    std::lock_guard lock(mutex_);
    return last_ && last_->accessibilityBus;
}

bool BackgroundPermissionProbe::settle(std::chrono::milliseconds timeout) { return executor_.drain(timeout); }

}  // namespace murvo
