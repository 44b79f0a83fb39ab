/*
 * Keeps one shared input unit running while somebody needs it and passes its buffers to the
 * subscribers. Starts, stops and device switches are queued on one serial executor, so they follow
 * one another in order. Each buffer travels on the unit's processing thread through the ring, the
 * liveness stamp and the peak meter before it reaches the subscribers. Separate locks guard the
 * unit, liveness, peak and subscriber state, and callbacks run with those locks released. The last
 * subscriber to leave stops the stream unless standby holds it.
 */
#include "audio/AudioStreamHub.h"

#include "audio/AudioDeviceManager.h"
#include "audio/AudioLevelProcessor.h"
#include "data/SettingsKeys.h"
#include "platform/AudioServer.h"
#include "platform/Breadcrumbs.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <thread>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "AudioStreamHub")
const QString kCategory = QStringLiteral("audio.hub");

// A one-shot signal the lifecycle thread gives and a caller waits on with a budget.
class Semaphore {
public:
    // The flag stays set, so a signal given before anybody waits is not lost, and the predicate in
    // wait() also filters out spurious wake-ups.
    void signal() {
        std::lock_guard lock(mutex_);
        signalled_ = true;
        cv_.notify_all();
    }
    bool wait(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, timeout, [this] { return signalled_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_ = false;
};

}  // namespace

AudioStreamHub::AudioStreamHub(AudioCapturePort& capture, AudioDeviceManager& devices, UserDefaults& defaults)
    : capture_(capture),
      devices_(devices),
      defaults_(defaults),
      lifecycle_(std::make_unique<SerialExecutor>(QStringLiteral("ai.murvo.audiohub.lifecycle"))) {}

// The order matters: the observer goes first so device changes stop queuing work, then the
// teardown is queued behind whatever is pending, and resetting the executor runs it while the
// other members still exist.
AudioStreamHub::~AudioStreamHub() {
    deviceObserver_.reset();
    lifecycle_->post([this] { tearDownUnit(); });
    lifecycle_.reset();  // runs what is queued, then stops
}

AudioStreamHub& AudioStreamHub::shared() {
    // Allocated once and not deleted, so the hub's destructor does not run during static
    // destruction at exit.
    static auto* hub =
        new AudioStreamHub(defaultAudioServer().capture(), AudioDeviceManager::shared(), UserDefaults::standard());
    return *hub;
}

// MARK: - Public operations

void AudioStreamHub::startStandby() {
    installDeviceObserver();
    lifecycle_->post([this] { startStandingStream(); });
}

void AudioStreamHub::stopStandby() {
    // A capture or the preview still listening keeps the stream; the last one to leave
    // stops it, since the stream is no longer on standby.
    if (subscriberCount() > 0) {
        qCInfo(lc) << "Standby off — stream stays until the last subscriber leaves";
        return;
    }
    qCInfo(lc) << "Standby off — teardown";
    teardown();
}

void AudioStreamHub::teardown() {
    {
        // Cleared at once rather than in the queued step: isHealthy() turns false immediately, so
        // an ensureRunning() that follows queues a restart behind this teardown instead of relying
        // on a stream about to go.
        std::lock_guard lock(stateLock_);
        isRunning_ = false;
    }
    lifecycle_->post([this] {
        tearDownUnit();
        ring_.clear();
    });
}

// Returns without waiting for the start. The health check only saves a needless post;
// restartIfSilent() repeats it on the lifecycle thread, since work queued earlier may have started
// the stream by then.
void AudioStreamHub::prewarm() {
    if (isHealthy()) return;
    lifecycle_->post([this] { restartIfSilent("prewarm at hotkey"); });
}

void AudioStreamHub::releasePrewarm() {
    if (subscriberCount() > 0 || isOnStandby()) return;
    qCInfo(lc) << "Hotkey prewarm unused — teardown";
    teardown();
}

void AudioStreamHub::ensureRunning() {
    if (isHealthy()) return;
    // Shared ownership is needed because the wait can time out while the start is still running;
    // its later signal must find the semaphore alive. Do not call this on the lifecycle thread,
    // where the wait would hold up the very task it waits for.
    auto done = std::make_shared<Semaphore>();
    lifecycle_->post([this, done] {
        restartIfSilent("restart");
        done->signal();
    });
    if (!done->wait(kEnsureBudget)) {
        qCCritical(lc).noquote() << QString::asprintf(
            "AUHAL start still in flight after %ldms — continuing without waiting", long(kEnsureBudget.count()));
        leaveBreadcrumb(kCategory, QStringLiteral("Start wait budget exceeded"));
    }
}

std::vector<AudioRingBuffer::Entry> AudioStreamHub::subscribeWithPreRoll(std::optional<HostTime> since,
                                                                         const PreRollCallback& preRoll,
                                                                         SubscriberID id, Subscriber subscriber) {
    // The lambda captures locals by reference, so performOnProcessingQueue() has to finish it
    // before returning. Without a unit there is no delivery to line up with: the subscriber is
    // registered, the pre-roll callback is not called and the result is empty.
    if (const auto unit = currentUnit()) {
        std::vector<AudioRingBuffer::Entry> taken;
        // On the processing thread, between two deliveries: the pre-roll and the first live
        // buffer follow each other without gap or overlap.
        unit->performOnProcessingQueue([&] { taken = drainAndSubscribe(since, preRoll, id, std::move(subscriber)); });
        return taken;
    }
    subscribe(id, std::move(subscriber));
    return {};
}

std::vector<AudioRingBuffer::Entry> AudioStreamHub::drainAndSubscribe(std::optional<HostTime> since,
                                                                      const PreRollCallback& preRoll, SubscriberID id,
                                                                      Subscriber subscriber) {
    // Drain, callback, subscribe, in that order: the receiver can store the older audio before it
    // becomes eligible for live buffers. Subscribing first would need a receiver able to sort the
    // two.
    std::vector<AudioRingBuffer::Entry> taken = ring_.drain(since);
    if (preRoll) preRoll(taken);
    subscribe(id, std::move(subscriber));
    return taken;
}

void AudioStreamHub::subscribe(SubscriberID id, Subscriber subscriber) {
    std::lock_guard lock(subscriberLock_);
    // A known id has its callbacks replaced in place, so subscribing again does not deliver a
    // buffer twice to the same subscriber.
    for (auto& entry : subscribers_) {
        if (entry.first == id) {
            entry.second = std::move(subscriber);
            return;
        }
    }
    subscribers_.emplace_back(id, std::move(subscriber));
}

// Delivery works on a copy of the list, so a subscriber may still get a buffer whose delivery had
// begun when this returns. Its callbacks must tolerate that.
void AudioStreamHub::unsubscribe(SubscriberID id) {
    bool removed = false;
    bool empty = false;
    {
        std::lock_guard lock(subscriberLock_);
        const auto it = std::find_if(subscribers_.begin(), subscribers_.end(), [&](const auto& e) { return e.first == id; });
        if (it != subscribers_.end()) {
            subscribers_.erase(it);
            removed = true;
        }
        empty = subscribers_.empty();
    }
    // A stray id must not stop a stream somebody is warming up.
    if (!removed || !empty || isOnStandby()) return;
    qCInfo(lc) << "No standby (off or Bluetooth) — teardown immediately after unsubscribe";
    teardown();
}

void AudioStreamHub::clearPreRoll() { ring_.clear(); }

void AudioStreamHub::switchDevice() {
    lifecycle_->post([this] { runDeviceSwitch(); });
}

// Healthy means marked as running and either heard from recently or started recently. Each start
// resets the buffer stamp to 0, so a new unit is judged by its start time until its first buffer
// arrives. The two locks are taken one after the other, never nested.
bool AudioStreamHub::isHealthy() const {
    {
        std::lock_guard lock(stateLock_);
        if (!isRunning_) return false;
    }
    HostTime lastBuffer = 0;
    HostTime startedAt = 0;
    {
        std::lock_guard lock(livenessLock_);
        lastBuffer = lastBuffer_;
        startedAt = startedAt_;
    }
    const HostTime now = hostTimeNow();
    if (lastBuffer != 0 && hostTicksToMilliseconds(lastBuffer, now) <= kSilentAfterMs) return true;
    if (startedAt != 0) return hostTicksToMilliseconds(startedAt, now) <= kStartGraceMs;
    return false;
}

// Reading resets the peak, so a call gives the loudest level since the previous one: after 0.2,
// 0.6 and 0.4 it returns 0.6, then 0 if no buffer came in between. Two regular readers would take
// peaks from each other.
float AudioStreamHub::takePeakLevel() {
    std::lock_guard lock(peakLock_);
    return std::exchange(peakLevel_, 0.0f);
}

// Hands out shared ownership, so the unit stays alive for the caller even if the lifecycle thread
// replaces it meanwhile.
std::shared_ptr<AUHALInputRecorder> AudioStreamHub::currentUnit() const {
    std::lock_guard lock(stateLock_);
    return auhal_;
}

bool AudioStreamHub::isRunning() const {
    std::lock_guard lock(stateLock_);
    return isRunning_;
}

std::uint32_t AudioStreamHub::currentDeviceID() const {
    std::lock_guard lock(stateLock_);
    return currentDeviceID_;
}

// A Bluetooth input counts as off standby even with the setting on, so its stream ends with the
// last subscriber.
bool AudioStreamHub::isOnStandby() const {
    return readBool(defaults_, keys::alwaysListening) && !devices_.cachedDevice().isBluetooth;
}

std::size_t AudioStreamHub::subscriberCount() const {
    std::lock_guard lock(subscriberLock_);
    return subscribers_.size();
}

void AudioStreamHub::setStartFailureReporter(StartFailureReporter reporter) {
    std::lock_guard lock(reporterLock_);
    reporter_ = std::move(reporter);
}

bool AudioStreamHub::waitForLifecycle(std::chrono::milliseconds timeout) { return lifecycle_->drain(timeout); }

// MARK: - Delivery (the unit's processing thread)

void AudioStreamHub::onBuffer(const PcmBuffer& buffer, HostTime hostTime) {
    // Stored before delivery. As drainAndSubscribe() runs between two deliveries, a buffer reaches
    // a new subscriber either through the pre-roll or live, not both.
    ring_.appendBuffer(buffer, hostTime);
    {
        std::lock_guard lock(livenessLock_);
        // Stamped with the arrival time, not the buffer's own host time, because isHealthy() asks
        // how long ago the unit last delivered.
        lastBuffer_ = hostTimeNow();
    }
    const float level = AudioLevelProcessor::meterLevel(buffer);
    {
        std::lock_guard lock(peakLock_);
        peakLevel_ = std::max(peakLevel_, level);
    }
    // Copied so the callbacks run unlocked: a subscriber that unsubscribes from inside its
    // callback would otherwise deadlock on this mutex.
    std::vector<std::pair<SubscriberID, Subscriber>> copy;
    {
        std::lock_guard lock(subscriberLock_);
        copy = subscribers_;
    }
    for (const auto& [id, subscriber] : copy)
        if (subscriber.onBuffer) subscriber.onBuffer(buffer, hostTime);
}

void AudioStreamHub::onUnitEnded(const std::weak_ptr<AUHALInputRecorder>& unit, const AUHALError& error) {
    qCWarning(lc).noquote() << "Input stream ended —" << error.description();
    leaveBreadcrumb(kCategory, QStringLiteral("Stream ended"), {{QStringLiteral("error"), error.description()}});
    std::vector<std::pair<SubscriberID, Subscriber>> copy;
    {
        std::lock_guard lock(subscriberLock_);
        copy = subscribers_;
    }
    for (const auto& [id, subscriber] : copy)
        if (subscriber.onStreamEnded) subscriber.onStreamEnded();
    // Compared by owner, not by address: a later unit may live where a freed one did. Never
    // locked here, so the unit is never destroyed on its own processing thread.
    const auto isCurrent = [this, unit] {
        std::lock_guard lock(stateLock_);
        return auhal_ && !unit.owner_before(auhal_) && !auhal_.owner_before(unit);
    };
    if (isCurrent()) {
        // Unhealthy from now on, so a warm-up or a capture in between starts afresh.
        std::lock_guard lock(stateLock_);
        isRunning_ = false;
    }
    lifecycle_->post([this, isCurrent] {
        if (!isCurrent()) return;  // already replaced or torn down
        // Teardown sets the current device id to 0, which makes followEffectiveDevice() see a
        // change even when the input is the same. If device 42 ended and is still effective, 42
        // differs from 0 and the switch restarts it.
        tearDownUnit();
        ring_.clear();
        // Back on whatever input is now effective, if anybody still needs the stream.
        followEffectiveDevice();
    });
}

// MARK: - Lifecycle thread

void AudioStreamHub::installDeviceObserver() {
    // Repeated startStandby() calls register one observer. This runs on the caller's thread and
    // the pointer has no lock, so startStandby() must not run concurrently with itself or the
    // destructor.
    if (deviceObserver_) return;
    deviceObserver_ = std::make_unique<QObject>();
    NotificationCenter::defaultCenter().observe(QString::fromLatin1(notifications::audioDevicesDidChange),
                                                deviceObserver_.get(), [this](const Notification&) {
                                                    lifecycle_->post([this] { followEffectiveDevice(); });
                                                });
}

void AudioStreamHub::startIfAlive(const char* reason) {
    const std::uint32_t device = devices_.effectiveDeviceID();
    if (!devices_.isAlive(device)) {
        qCCritical(lc).noquote() << QString::asprintf("Device %u is not alive, cannot %s", device, reason);
        return;
    }
    qCInfo(lc).noquote() << QString::asprintf("AudioStreamHub %s — device %u", reason, device);
    startWithRetries(device);
}

void AudioStreamHub::startStandingStream() {
    // Checks only the running flag; a stream that runs but has gone silent is left to
    // restartIfSilent().
    if (isRunning()) return;
    if (devices_.isBluetooth(devices_.effectiveDeviceID())) {
        qCInfo(lc) << "Bluetooth input — no standing stream";
        return;
    }
    startIfAlive("start");
}

void AudioStreamHub::restartIfSilent(const char* reason) {
    if (isHealthy()) return;
    // Running but not healthy means the unit stopped delivering. The ring is emptied with it, so a
    // later pre-roll does not join audio from before the gap to the new stream.
    if (isRunning()) {
        qCCritical(lc) << "Stream running but silent — restarting";
        leaveBreadcrumb(kCategory, QStringLiteral("Dead stream restart"));
        tearDownUnit();
        ring_.clear();
    }
    startIfAlive(reason);
}

// Tries the requested device at once, then retries with growing pauses, then the system default.
// The pauses block the lifecycle thread, so queued switches and teardowns wait until this returns.
void AudioStreamHub::startWithRetries(std::uint32_t requested) {
    std::vector<std::uint32_t> attempted;
    std::optional<AUHALError> lastError;

    attempted.push_back(requested);
    if (tryStart(requested, 0, &lastError)) return;

    for (int i = 1; i < kStartAttempts; ++i) {
        qCInfo(lc).noquote() << QString::asprintf("AUHAL start retry %d/%d", i + 1, kStartAttempts);
        // The pause is 150 ms before the second try and 300 ms before the third. The device is
        // looked up again afterwards, so a retry follows an input that changed meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(150 * i));
        const std::uint32_t device = devices_.effectiveDeviceID();
        if (device != requested)
            qCInfo(lc).noquote() << QString::asprintf("AUHAL retry re-resolved device %u → %u", requested, device);
        // A device that is not alive uses up a retry but is not added to `attempted`, so that list
        // holds only devices a start was really tried on.
        if (!devices_.isAlive(device)) {
            lastError = AUHALError::deviceUnavailable(device);
            qCCritical(lc).noquote() << QString::asprintf("AUHAL retry %d: device %u not alive", i + 1, device);
            continue;
        }
        attempted.push_back(device);
        if (tryStart(device, i, &lastError)) return;
    }

    const std::uint32_t fallback = devices_.systemDefaultInputDevice();
    // The default gets one extra try only if no earlier attempt used it: with 42 tried and a
    // default of 17, 17 is tried; with a default of 42, it is not.
    const bool tried = std::find(attempted.begin(), attempted.end(), fallback) != attempted.end();
    if (!tried && devices_.isAlive(fallback)) {
        qCInfo(lc).noquote() << QString::asprintf("AUHAL falling back to system default input %u", fallback);
        leaveBreadcrumb(kCategory, QStringLiteral("Falling back to system default input"),
                        {{QStringLiteral("requestedDeviceID"), requested}, {QStringLiteral("fallbackDeviceID"), fallback}});
        attempted.push_back(fallback);
        if (tryStart(fallback, kStartAttempts, &lastError)) return;
    }

    if (!lastError) return;
    qCCritical(lc).noquote() << QString::asprintf("AudioStreamHub failed to start after %d attempts: ", int(attempted.size()))
                             << lastError->description();
    QStringList ids;
    for (const auto id : attempted) ids << QString::number(id);
    const QVariantMap context{
        {QStringLiteral("component"), QStringLiteral("AudioStreamHub")},
        {QStringLiteral("deviceID"), requested},
        {QStringLiteral("attemptedDeviceIDs"), ids.join(QLatin1Char(','))},
        {QStringLiteral("requestedDeviceAlive"), devices_.isAlive(requested)},
        {QStringLiteral("defaultInputDeviceID"), fallback},
    };
    StartFailureReporter reporter;
    {
        std::lock_guard lock(reporterLock_);
        reporter = reporter_;
    }
    if (reporter) reporter(*lastError, context);
}

bool AudioStreamHub::tryStart(std::uint32_t device, int attemptIndex, std::optional<AUHALError>* error) {
    // A fresh unit per attempt, so nothing carries over from a failed one. Callbacks are attached
    // after setup but before start, so they are in place for the first buffer.
    auto unit = std::make_shared<AUHALInputRecorder>(capture_);
    if (auto failure = unit->setup(device)) {
        qCCritical(lc).noquote() << QString::asprintf("AUHAL setup attempt %d failed: ", attemptIndex + 1)
                                 << failure->description();
        *error = std::move(failure);
        return false;  // the unit disposed whatever its setup had made
    }
    unit->setOnBuffer([this](const PcmBuffer& buffer, std::uint64_t hostTime) { onBuffer(buffer, hostTime); });
    // The unit stores this callback, so a strong pointer in it would make the unit own itself and
    // never be freed.
    std::weak_ptr<AUHALInputRecorder> weakUnit = unit;
    unit->setOnEnded([this, weakUnit](const AUHALError& e) { onUnitEnded(weakUnit, e); });
    if (auto failure = unit->start()) {
        qCCritical(lc).noquote() << QString::asprintf("AUHAL start attempt %d failed: ", attemptIndex + 1)
                                 << failure->description();
        *error = std::move(failure);
        unit->teardown();
        return false;
    }
    std::shared_ptr<AUHALInputRecorder> previous;
    {
        // Published only after the start succeeded, so currentUnit() does not return a unit that
        // is still being set up.
        std::lock_guard lock(stateLock_);
        previous = std::exchange(auhal_, unit);
        currentDeviceID_ = device;
        isRunning_ = true;
    }
    previous.reset();  // normally none; its teardown runs outside the lock
    {
        std::lock_guard lock(livenessLock_);
        // The new unit may already have delivered, but dropping that stamp is harmless: the start
        // time keeps the stream healthy until the next buffer or the end of the grace period.
        lastBuffer_ = 0;
        startedAt_ = hostTimeNow();
    }
    const QString name = devices_.deviceName(device).value_or(QStringLiteral("Unknown"));
    qCInfo(lc).noquote() << QString::asprintf("AudioStreamHub started — device %u (", device) + name + ")";
    leaveBreadcrumb(kCategory, QStringLiteral("Started"),
                    {{QStringLiteral("deviceID"), device}, {QStringLiteral("attempt"), attemptIndex + 1}});
    return true;
}

void AudioStreamHub::tearDownUnit() {
    std::shared_ptr<AUHALInputRecorder> unit;
    {
        std::lock_guard lock(stateLock_);
        // Detached under the lock but torn down outside it, so isHealthy() and currentUnit() need
        // not wait for the device. A second call finds no unit and returns, so callers need not
        // check first.
        unit = std::exchange(auhal_, nullptr);
        isRunning_ = false;
        currentDeviceID_ = 0;
    }
    if (!unit) return;
    unit->teardown();
    qCInfo(lc) << "AudioStreamHub AUHAL torn down";
}

void AudioStreamHub::followEffectiveDevice() {
    const std::uint32_t device = devices_.effectiveDeviceID();
    const std::uint32_t current = currentDeviceID();
    // Notifications that leave the input unchanged end here. With no stream the current id is 0,
    // so a real device passes on to runDeviceSwitch(), which decides whether anybody needs it.
    if (device == current) return;
    qCInfo(lc).noquote() << QString::asprintf("Effective device changed: %u → %u", current, device);
    runDeviceSwitch();
}

void AudioStreamHub::runDeviceSwitch() {
    const std::uint32_t device = devices_.effectiveDeviceID();
    const QString name = devices_.deviceName(device).value_or(QStringLiteral("Unknown"));
    const bool bluetooth = devices_.isBluetooth(device);
    qCInfo(lc).noquote() << QStringLiteral("Switching device to %1 (%2)").arg(name).arg(device);
    leaveBreadcrumb(kCategory, QStringLiteral("Device switch: ") + name,
                    {{QStringLiteral("deviceID"), device}, {QStringLiteral("isBluetooth"), bluetooth}});
    // The old unit goes even if the new device turns out not to be alive, and the ring goes with
    // it so a pre-roll does not mix two inputs.
    tearDownUnit();
    ring_.clear();
    if (!devices_.isAlive(device)) {
        qCCritical(lc).noquote() << QString::asprintf("New device %u is not alive after switch", device);
        return;
    }
    // Uses the Bluetooth state of the device just looked up, not the cached one isOnStandby()
    // reads. A Bluetooth input with the setting on starts for one subscriber but not for none.
    if (subscriberCount() > 0 || (readBool(defaults_, keys::alwaysListening) && !bluetooth)) {
        startWithRetries(device);
    } else {
        qCInfo(lc) << "Device switched with no subscribers and no standby — not starting";
    }
}

}  // namespace murvo
