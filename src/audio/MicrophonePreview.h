#pragma once

#include "audio/AudioCaptureHub.h"
#include "audio/HostTime.h"

#include <QObject>

#include <memory>
#include <optional>

namespace murvo {

class AudioDeviceManager;
class AudioStreamHub;
class NoiseProcessor;

// The level meter of the microphone picker and the settings page: while it runs it listens to
// the shared input stream like a capture does, denoises every buffer, measures the result with
// the meter formula and publishes a smoothed `level` (0…1) at most 15 times a second on the
// main thread. It never opens the microphone itself.
class MicrophonePreview final : public QObject {
    Q_OBJECT
    Q_PROPERTY(float level READ level NOTIFY levelChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)

public:
    // Shortest time between two published levels, measured on the buffers' host times.
    static constexpr HostTime kPublishIntervalNs = 1'000'000'000 / 15;

    MicrophonePreview(AudioStreamHub& hub, AudioDeviceManager& devices, QObject* parent = nullptr);
    // Stops first, so a forgotten preview does not keep the stream running.
    ~MicrophonePreview() override;

    float level() const { return level_; }
    bool isRunning() const { return subscriberID_.has_value(); }
    std::optional<AudioCaptureHub::SubscriberID> subscriberID() const { return subscriberID_; }

    // The picker or the settings page is shown; starting twice keeps one subscription.
    // May wait up to half a second for the stream to start. Main thread.
    Q_INVOKABLE void startPreview();
    // Dismissed: unsubscribes (the stream may stop) and shows 0. Main thread.
    Q_INVOKABLE void stopPreview();
    // The user picked another microphone (already stored): moves the stream to it; the
    // subscription stays.
    Q_INVOKABLE void switchDevice();

    // One smoothing step: rises 70 % of the way to a louder measurement, else decays by 0.64
    // and snaps to 0 below 0.01.
    static float smooth(float previous, float measured);

signals:
    void levelChanged(float level);
    void runningChanged();

private:
    struct Meter;
    void setLevel(float level);

    AudioStreamHub& hub_;
    AudioDeviceManager& devices_;
    std::shared_ptr<NoiseProcessor> noiseProcessor_;
    std::shared_ptr<Meter> meter_;
    std::optional<AudioCaptureHub::SubscriberID> subscriberID_;
    float level_ = 0.0f;
};

}  // namespace murvo
