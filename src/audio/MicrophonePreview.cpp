/*
 * Turns the shared stream's buffers into a smoothed level for the interface. The handler given to
 * the hub denoises and measures on the thread that delivers buffers, then queues the level to the
 * main thread, where setLevel() stores and announces it. Both sides meet in Meter, whose installed
 * flag is tested once in the handler and again in the queued call. Starting always goes through
 * stopPreview(), so an old subscription is gone before the shared state is reset.
 */
#include "audio/MicrophonePreview.h"

#include "audio/AudioDeviceManager.h"
#include "audio/AudioLevelProcessor.h"
#include "audio/AudioStreamHub.h"
#include "audio/NoiseProcessor.h"
#include "platform/Breadcrumbs.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <atomic>
#include <functional>

namespace murvo {

namespace {
MURVO_LOG_CATEGORY(lc, "MicPreview")
}  // namespace

// What the stream's handler shares with the preview; it never holds the preview itself, so a
// running subscription does not keep it alive.
struct MicrophonePreview::Meter {
    // Installed while running. The handler only tests it; it is set, cleared and called on the
    // main thread, so a level still in flight at a stop is not published.
    std::atomic<bool> installed{false};
    std::function<void(float)> onLevel;  // main thread only
    std::atomic<float> value{0.0f};       // the smoothed level
    std::atomic<HostTime> lastPublished{0};  // 0: never
};

MicrophonePreview::MicrophonePreview(AudioStreamHub& hub, AudioDeviceManager& devices, QObject* parent)
    : QObject(parent),
      hub_(hub),
      devices_(devices),
      noiseProcessor_(std::make_shared<NoiseProcessor>()),
      meter_(std::make_shared<Meter>()) {}

MicrophonePreview::~MicrophonePreview() {
    // The handler owns its share of the meter and the denoiser, so the subscription would outlive
    // this object if it were not removed here.
    if (subscriberID_) stopPreview();
}

float MicrophonePreview::smooth(float previous, float measured) {
    // From 0.5, a measurement of 1.0 gives 0.85. A quieter one is not itself used: 0.5 falls to
    // 0.32 whatever was measured, and 0.015 would reach 0.0096 and so becomes 0.
    if (measured > previous) return previous + 0.7f * (measured - previous);
    const float decayed = 0.64f * previous;
    return decayed < 0.01f ? 0.0f : decayed;
}

void MicrophonePreview::setLevel(float level) {
    if (level == level_) return;
    level_ = level;
    emit levelChanged(level_);
}

void MicrophonePreview::startPreview() {
    stopPreview();
    noiseProcessor_->reset();
    meter_->value = 0.0f;
    meter_->lastPublished = 0;
    QPointer<MicrophonePreview> self(this);
    meter_->onLevel = [self](float level) {
        if (self) self->setLevel(level);
    };
    // Set before subscribing, so the first buffer delivered is already measured.
    meter_->installed = true;

    hub_.ensureRunning();

    const auto id = AudioCaptureHub::SubscriberID::make();
    std::shared_ptr<Meter> meter = meter_;
    std::shared_ptr<NoiseProcessor> noise = noiseProcessor_;
    AudioCaptureHub::Subscriber subscriber;
    subscriber.onBuffer = [meter, noise](const PcmBuffer& buffer, HostTime hostTime) {
        if (!meter->installed) return;
        // Runs before the rate limit, because the denoiser carries state from buffer to buffer and
        // has to see the ones whose level is not published too.
        const PcmBuffer mixed = noise->process(buffer);
        const HostTime last = meter->lastPublished;
        // The interval is 66,666,666 ns: after a level at 0 ms, a buffer at 60 ms is skipped and
        // one at 70 ms is published. A host time before the last one passes, which also keeps the
        // unsigned subtraction from wrapping.
        if (last != 0 && hostTime >= last && hostTime - last < kPublishIntervalNs) return;
        meter->lastPublished = hostTime;
        const float v = smooth(meter->value, AudioLevelProcessor::meterLevel(mixed));
        meter->value = v;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [meter, v] {
                if (meter->installed && meter->onLevel) meter->onLevel(v);
            },
            Qt::QueuedConnection);
    };
    hub_.subscribe(id, std::move(subscriber));
    subscriberID_ = id;
    emit runningChanged();
    qCInfo(lc) << "Mic preview started (via AudioStreamHub)";
}

void MicrophonePreview::stopPreview() {
    // Cleared ahead of unsubscribing, so a buffer or queued level arriving meanwhile is dropped.
    meter_->installed = false;
    meter_->onLevel = nullptr;
    if (subscriberID_) {
        const auto id = *subscriberID_;
        // Emptied before the signal, so a slot that reads `running` sees false.
        subscriberID_.reset();
        hub_.unsubscribe(id);
        emit runningChanged();
    }
    meter_->value = 0.0f;
    setLevel(0.0f);
    qCInfo(lc) << "Mic preview stopped";
}

void MicrophonePreview::switchDevice() {
    // This device only feeds the breadcrumb; the hub works out its target itself.
    const auto device = devices_.cachedDevice();
    leaveBreadcrumb(QStringLiteral("audio.preview"), QStringLiteral("switchDevice: ") + device.name,
                    {{QStringLiteral("deviceID"), device.deviceID}, {QStringLiteral("isBluetooth"), device.isBluetooth}});
    qCInfo(lc) << "Switching device via hub";
    hub_.switchDevice();
}

}  // namespace murvo
