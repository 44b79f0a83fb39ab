#pragma once

#include "platform/PermissionProbe.h"
#include "platform/SerialExecutor.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace murvo {

// Answers the checks from the last reading of a slower probe (a sound server, the session bus
// and the display may each stall), taken on a worker thread of its own. Every check asks for
// a fresh reading unless one is on its way, so an answer is at most one check old. Only the
// very first check may wait, for the first reading (started at construction), and at most
// `firstReadingWait`. Switching the accessibility bus on also runs on the worker; it answers
// the state as last read. Checks come from the main thread; the worker never calls back.
class BackgroundPermissionProbe final : public PermissionProbe {
public:
    explicit BackgroundPermissionProbe(std::unique_ptr<PermissionProbe> probe,
                                       std::chrono::milliseconds firstReadingWait = std::chrono::seconds(3));
    ~BackgroundPermissionProbe() override;

    bool hasUsableMicrophone() override { return reading().microphone; }
    bool isAccessibilityBusEnabled() override { return reading().accessibilityBus; }
    bool hasXInputExtensions() override { return reading().xInput; }
    bool isX11Session() override { return reading().x11; }
    bool enableAccessibilityBus() override;

    // Blocks until the work queued so far is done (tests).
    bool settle(std::chrono::milliseconds timeout);

private:
    struct Reading {
        bool microphone = false;
        bool accessibilityBus = false;
        bool xInput = false;
        bool x11 = false;
    };
    Reading reading();
    void requestReading();
    void read();

    std::unique_ptr<PermissionProbe> probe_;
    std::chrono::milliseconds firstReadingWait_;
    std::mutex mutex_;
    std::condition_variable firstRead_;
    std::optional<Reading> last_;
    bool readingQueued_ = false;
    // Last: its thread ends (finishing queued work) before the members above go.
    SerialExecutor executor_{QStringLiteral("permission probe")};
};

}  // namespace murvo
