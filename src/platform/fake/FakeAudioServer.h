#pragma once

#include "platform/AudioServer.h"

#include <QStringList>

#include <map>
#include <mutex>
#include <set>

namespace murvo {

// Input devices as a test sets them; changes are announced when the test says so, on the
// test's thread.
class FakeAudioDevices final : public AudioDevicePort {
public:
    void setDevices(std::vector<AudioDeviceInfo> devices);
    void addDevice(const AudioDeviceInfo& device);
    void removeDevice(std::uint32_t id);
    void setDefaultInput(std::uint32_t id);
    void setListReadable(bool readable);
    // Calls the change handler, as the server would after a change.
    void announce(AudioDeviceEvent event);
    bool hasChangeHandler() const;

    std::optional<std::vector<AudioDeviceInfo>> devices() override;
    std::optional<AudioDeviceInfo> device(std::uint32_t id) override;
    std::uint32_t defaultInputDevice() override;
    void setChangeHandler(std::function<void(AudioDeviceEvent)> handler) override;

private:
    mutable std::mutex mutex_;
    std::vector<AudioDeviceInfo> devices_;
    std::uint32_t defaultInput_ = 0;
    bool readable_ = true;
    std::function<void(AudioDeviceEvent)> handler_;
};

// Capture streams that deliver what the test hands them. A step can be made to fail.
class FakeAudioCapture final : public AudioCapturePort {
public:
    enum class Step { create, bindDevice, readFormat, setFormat, initialize, start };

    void failAt(Step step, int status);
    void clearFailure();
    void setAvailable(bool available);
    void setDeviceSampleRate(double rate);

    // Streams made and not yet destroyed.
    int liveStreams() const;
    int createdStreams() const;
    // Streams that were started and have not been stopped.
    int runningStreams() const;
    std::uint32_t lastBoundDevice() const;
    double lastFormatRate() const;
    int lastFormatChannels() const;

    // Hands samples to the newest running stream on the caller's thread, as the server's
    // thread would; false when no stream runs.
    bool deliver(const std::vector<float>& samples, std::uint64_t hostTime);
    // Ends the newest running stream as if its device went away.
    bool end(int status);

    bool isAvailable() override;
    std::unique_ptr<AudioCaptureStream> createStream(int* status) override;

    struct StreamState;

private:
    friend class FakeCaptureStream;
    std::shared_ptr<StreamState> newestRunning() const;

    mutable std::mutex mutex_;
    std::optional<std::pair<Step, int>> failure_;
    bool available_ = true;
    double deviceRate_ = 48000;
    int created_ = 0;
    std::uint32_t lastDevice_ = 0;
    double lastRate_ = 0;
    int lastChannels_ = 0;
    std::vector<std::weak_ptr<StreamState>> streams_;
};

// Output devices with volume and mute, by name.
class FakeAudioOutput final : public AudioOutputPort {
public:
    struct Device {
        std::optional<OutputVolume> volume;  // absent: no volume control
        bool muted = false;
        bool muteReadable = true;
    };

    void setDevice(const QString& name, Device device);
    void removeDevice(const QString& name);
    void setDefault(std::optional<QString> name);
    std::optional<Device> deviceState(const QString& name) const;
    int writes() const;

    std::optional<QString> defaultOutputDevice() override;
    std::optional<OutputVolume> volume(const QString& device) override;
    bool setVolume(const QString& device, const OutputVolume& volume) override;
    std::optional<bool> isMuted(const QString& device) override;
    bool setMuted(const QString& device, bool muted) override;

private:
    mutable std::mutex mutex_;
    std::map<QString, Device> devices_;
    std::optional<QString> default_;
    int writes_ = 0;
};

// Records loads and plays; files named as missing fail to load.
class FakeSoundPlayback final : public SoundPlaybackPort {
public:
    void setMissing(const QString& path);
    QStringList loadedPaths() const;
    // The path of every sound played, in order.
    QStringList playedPaths() const;

    std::optional<SoundID> loadSound(const QString& path, QString* error) override;
    void playSound(SoundID sound) override;

private:
    mutable std::mutex mutex_;
    std::set<QString> missing_;
    QStringList loaded_;
    QStringList played_;
};

class FakeAudioServer final : public AudioServer {
public:
    FakeAudioDevices fakeDevices;
    FakeAudioCapture fakeCapture;
    FakeAudioOutput fakeOutput;
    FakeSoundPlayback fakeSounds;

    AudioDevicePort& devices() override { return fakeDevices; }
    AudioCapturePort& capture() override { return fakeCapture; }
    AudioOutputPort& output() override { return fakeOutput; }
    SoundPlaybackPort& sounds() override { return fakeSounds; }
};

}  // namespace murvo
