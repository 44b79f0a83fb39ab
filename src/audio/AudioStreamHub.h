#pragma once

#include "audio/AUHALInputRecorder.h"
#include "audio/AudioCaptureHub.h"
#include "audio/AudioRingBuffer.h"
#include "audio/HostTime.h"
#include "platform/AudioCapturePort.h"
#include "platform/SerialExecutor.h"

#include <QObject>
#include <QVariantMap>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace murvo {

class AudioDeviceManager;
class UserDefaults;

// The program's one microphone stream. It runs one input unit on the effective input device,
// keeps the last second of audio in the pre-roll ring, tracks a peak level for the capsule and
// fans every buffer out to its subscribers (dictation captures, the preview meter).
//
// It runs continuously on standby ("alwaysListening" on and the input not Bluetooth), else only
// while needed: warmed up at the hotkey press, ensured when a capture or the preview starts, and
// stopped when the last subscriber leaves or an unused warm-up is released. Starts, switches and
// teardowns run in order on the lifecycle thread "ai.murvo.audiohub.lifecycle"; buffers arrive
// on the unit's processing thread.
class AudioStreamHub final : public AudioCaptureHub {
public:
    // The last start attempt failed: the error and the context the crash reporter files it
    // under ("component", "deviceID", "attemptedDeviceIDs", "requestedDeviceAlive",
    // "defaultInputDeviceID"). Runs on the lifecycle thread.
    using StartFailureReporter = std::function<void(const AUHALError& error, const QVariantMap& audioContext)>;

    static constexpr double kPreRollSeconds = 1.0;
    static constexpr double kSampleRate = 48000.0;
    static constexpr int kStartAttempts = 3;
    static constexpr std::chrono::milliseconds kEnsureBudget{500};
    static constexpr double kSilentAfterMs = 1000;        // no buffer for this long: silent
    static constexpr double kStartGraceMs = 1500;         // a fresh start counts as healthy this long

    AudioStreamHub(AudioCapturePort& capture, AudioDeviceManager& devices, UserDefaults& defaults);
    // Tears the unit down and waits for the lifecycle thread.
    ~AudioStreamHub() override;

    AudioStreamHub(const AudioStreamHub&) = delete;
    AudioStreamHub& operator=(const AudioStreamHub&) = delete;

    // Over the default sound server, device manager and user defaults; lives until exit.
    static AudioStreamHub& shared();

    // Standby switched on (the caller has checked "alwaysListening"): follows device changes
    // from now on and starts the stream unless it runs or the input is Bluetooth. Main thread.
    void startStandby();
    // Standby switched off (the setting already reads off): stops the stream unless somebody
    // is subscribed; then it stops when the last subscriber leaves. Main thread.
    void stopStandby();
    // Marks the stream stopped at once and tears the unit down on the lifecycle thread,
    // whoever is subscribed.
    void teardown();

    // The hotkey went down: start unless running and healthy. Returns at once.
    void prewarm();
    // A warm-up was not followed by a recording: stop unless somebody is subscribed or the
    // stream is on standby.
    void releasePrewarm();
    // The same, under the name the dictation pipeline uses.
    void releaseUnusedPrewarm() { releasePrewarm(); }

    void ensureRunning() override;
    std::vector<AudioRingBuffer::Entry> subscribeWithPreRoll(std::optional<HostTime> since,
                                                             const PreRollCallback& preRoll, SubscriberID id,
                                                             Subscriber subscriber) override;
    // Replaces a subscription with the same id.
    void subscribe(SubscriberID id, Subscriber subscriber) override;
    // The last subscriber leaving stops the stream unless it is on standby.
    void unsubscribe(SubscriberID id) override;
    void clearPreRoll() override;

    // Must run on the running unit's processing thread (see subscribeWithPreRoll).
    std::vector<AudioRingBuffer::Entry> drainAndSubscribe(std::optional<HostTime> since, const PreRollCallback& preRoll,
                                                          SubscriberID id, Subscriber subscriber);

    // Moves the stream to the effective device (after the user picked one). Returns at once.
    void switchDevice();

    // Running, and a buffer came within the last second (or it started within 1.5 s).
    bool isHealthy() const;
    // The highest meter level (0…1) since the previous call; 0 when no buffer came.
    float takePeakLevel();

    // The running unit, if any; holding it keeps its processing thread alive.
    std::shared_ptr<AUHALInputRecorder> currentUnit() const;
    bool isRunning() const;
    // Device of the running unit; 0 when stopped.
    std::uint32_t currentDeviceID() const;
    // "alwaysListening" is on and the cached input is not Bluetooth.
    bool isOnStandby() const;
    std::size_t subscriberCount() const;
    AudioRingBuffer& ringBuffer() { return ring_; }

    void setStartFailureReporter(StartFailureReporter reporter);

    // Waits until work queued on the lifecycle thread so far has run (tests, shutdown).
    bool waitForLifecycle(std::chrono::milliseconds timeout);

private:
    void installDeviceObserver();
    void onBuffer(const PcmBuffer& buffer, HostTime hostTime);
    void onUnitEnded(const std::weak_ptr<AUHALInputRecorder>& unit, const AUHALError& error);
    // Lifecycle thread.
    void startStandingStream();
    void startIfAlive(const char* reason);
    void restartIfSilent(const char* reason);
    void startWithRetries(std::uint32_t requested);
    bool tryStart(std::uint32_t device, int attemptIndex, std::optional<AUHALError>* error);
    void tearDownUnit();
    void followEffectiveDevice();
    void runDeviceSwitch();

    AudioCapturePort& capture_;
    AudioDeviceManager& devices_;
    UserDefaults& defaults_;

    mutable std::mutex stateLock_;
    std::shared_ptr<AUHALInputRecorder> auhal_;
    std::uint32_t currentDeviceID_ = 0;
    bool isRunning_ = false;

    AudioRingBuffer ring_{kPreRollSeconds, kSampleRate};

    mutable std::mutex subscriberLock_;
    std::vector<std::pair<SubscriberID, Subscriber>> subscribers_;

    mutable std::mutex livenessLock_;
    HostTime lastBuffer_ = 0;
    HostTime startedAt_ = 0;

    std::mutex peakLock_;
    float peakLevel_ = 0.0f;

    std::mutex reporterLock_;
    StartFailureReporter reporter_;

    std::unique_ptr<QObject> deviceObserver_;  // main thread only
    std::unique_ptr<SerialExecutor> lifecycle_;
};

}  // namespace murvo
