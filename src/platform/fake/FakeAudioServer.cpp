/*
 * Stands in for an audio server with four independent parts: input devices, capture streams,
 * output devices and sounds. Each part keeps its state under its own mutex, which the test's
 * setters and the program's port calls share. Changing the device list notifies nobody; announce()
 * does that separately. A capture stream shares a StreamState with FakeAudioCapture, which holds
 * it weakly, so deliver() and end() can reach a running stream without owning it. Where both
 * capture locks are held, the owner's mutex_ is taken before the stream's mutex.
 */
#include "platform/fake/FakeAudioServer.h"

#include <algorithm>

namespace murvo {

// ---- devices

void FakeAudioDevices::setDevices(std::vector<AudioDeviceInfo> devices) {
    std::lock_guard lock(mutex_);
    devices_ = std::move(devices);
}

void FakeAudioDevices::addDevice(const AudioDeviceInfo& device) {
    std::lock_guard lock(mutex_);
    devices_.push_back(device);
}

void FakeAudioDevices::removeDevice(std::uint32_t id) {
    std::lock_guard lock(mutex_);
    // The default input id is left as it is, so it can name a device that is no longer listed.
    std::erase_if(devices_, [id](const AudioDeviceInfo& d) { return d.id == id; });
}

void FakeAudioDevices::setDefaultInput(std::uint32_t id) {
    std::lock_guard lock(mutex_);
    defaultInput_ = id;
}

void FakeAudioDevices::setListReadable(bool readable) {
    std::lock_guard lock(mutex_);
    readable_ = readable;
}

void FakeAudioDevices::announce(AudioDeviceEvent event) {
    std::function<void(AudioDeviceEvent)> handler;
    {
        std::lock_guard lock(mutex_);
        // The handler is copied under the lock and called after its release, so it can query
        // devices() or replace itself without deadlock. A handler replaced at the same moment on
        // another thread may still get this event.
        handler = handler_;
    }
    if (handler) handler(event);
}

bool FakeAudioDevices::hasChangeHandler() const {
    std::lock_guard lock(mutex_);
    return bool(handler_);
}

std::optional<std::vector<AudioDeviceInfo>> FakeAudioDevices::devices() {
    std::lock_guard lock(mutex_);
    // An unreadable list is reported as absent, which differs from a readable list with no
    // devices. device() does not look at this flag and still finds entries by id.
    if (!readable_) return std::nullopt;
    return devices_;
}

std::optional<AudioDeviceInfo> FakeAudioDevices::device(std::uint32_t id) {
    std::lock_guard lock(mutex_);
    for (const auto& d : devices_)
        if (d.id == id) return d;
    return std::nullopt;
}

std::uint32_t FakeAudioDevices::defaultInputDevice() {
    std::lock_guard lock(mutex_);
    return defaultInput_;
}

void FakeAudioDevices::setChangeHandler(std::function<void(AudioDeviceEvent)> handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

// ---- capture

struct FakeAudioCapture::StreamState {
    std::mutex mutex;
    AudioCaptureCallbacks callbacks;
    bool running = false;
    bool stopped = false;
    int channels = 1;
};

class FakeCaptureStream final : public AudioCaptureStream {
public:
    FakeCaptureStream(FakeAudioCapture& owner, std::shared_ptr<FakeAudioCapture::StreamState> state)
        : owner_(owner), state_(std::move(state)) {}
    // Stopping here waits for a callback in progress on another thread, so none runs once the
    // stream is destroyed.
    ~FakeCaptureStream() override { stop(); }

    int bindDevice(std::uint32_t deviceID) override {
        // The failure check comes before the lock because failure() takes the same non-recursive
        // mutex. A failed step returns before it records anything, so lastBoundDevice() keeps its
        // earlier value.
        if (int s = failure(FakeAudioCapture::Step::bindDevice)) return s;
        std::lock_guard lock(owner_.mutex_);
        owner_.lastDevice_ = deviceID;
        return 0;
    }
    int readDeviceSampleRate(double* rate) override {
        if (int s = failure(FakeAudioCapture::Step::readFormat)) return s;
        std::lock_guard lock(owner_.mutex_);
        *rate = owner_.deviceRate_;
        return 0;
    }
    int setFormat(double sampleRate, int channels) override {
        if (int s = failure(FakeAudioCapture::Step::setFormat)) return s;
        std::lock_guard lock(owner_.mutex_);
        owner_.lastRate_ = sampleRate;
        owner_.lastChannels_ = channels;
        state_->channels = channels;
        return 0;
    }
    void setCallbacks(AudioCaptureCallbacks callbacks) override {
        std::lock_guard lock(state_->mutex);
        state_->callbacks = std::move(callbacks);
    }
    int initialize() override { return failure(FakeAudioCapture::Step::initialize); }
    int start() override {
        if (int s = failure(FakeAudioCapture::Step::start)) return s;
        std::lock_guard lock(state_->mutex);
        state_->running = true;
        return 0;
    }
    void stop() override {
        std::lock_guard lock(state_->mutex);
        state_->running = false;
        state_->stopped = true;
        // Dropping the callbacks also releases what they captured. A stream started again after
        // this needs setCallbacks() first, or deliver() finds it running but has nothing to call.
        state_->callbacks = {};
    }

private:
    // Returns the configured status if this step is the one set to fail, otherwise 0, which the
    // callers take as success.
    int failure(FakeAudioCapture::Step step) {
        std::lock_guard lock(owner_.mutex_);
        return owner_.failure_ && owner_.failure_->first == step ? owner_.failure_->second : 0;
    }

    FakeAudioCapture& owner_;
    std::shared_ptr<FakeAudioCapture::StreamState> state_;
};

void FakeAudioCapture::failAt(Step step, int status) {
    std::lock_guard lock(mutex_);
    // One failure is held at a time: a second call replaces the first, and it applies to each
    // attempt until clearFailure(). The status should be nonzero, since the stream's own steps
    // read 0 as success.
    failure_ = std::make_pair(step, status);
}

void FakeAudioCapture::clearFailure() {
    std::lock_guard lock(mutex_);
    failure_.reset();
}

void FakeAudioCapture::setAvailable(bool available) {
    std::lock_guard lock(mutex_);
    available_ = available;
}

void FakeAudioCapture::setDeviceSampleRate(double rate) {
    std::lock_guard lock(mutex_);
    deviceRate_ = rate;
}

int FakeAudioCapture::liveStreams() const {
    std::lock_guard lock(mutex_);
    // Entries are not removed from streams_, so those whose stream is gone are skipped by their
    // expired pointer.
    return int(std::count_if(streams_.begin(), streams_.end(), [](const auto& w) { return !w.expired(); }));
}

int FakeAudioCapture::createdStreams() const {
    std::lock_guard lock(mutex_);
    return created_;
}

int FakeAudioCapture::runningStreams() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& w : streams_)
        if (auto s = w.lock()) {
            std::lock_guard l(s->mutex);
            n += s->running ? 1 : 0;
        }
    return n;
}

std::uint32_t FakeAudioCapture::lastBoundDevice() const {
    std::lock_guard lock(mutex_);
    return lastDevice_;
}

double FakeAudioCapture::lastFormatRate() const {
    std::lock_guard lock(mutex_);
    return lastRate_;
}

int FakeAudioCapture::lastFormatChannels() const {
    std::lock_guard lock(mutex_);
    return lastChannels_;
}

// Newest means last created, not last started: if A is made before B and both run, B is chosen
// even when A started later. Both locks are released on return, so the stream may stop before the
// caller uses it.
std::shared_ptr<FakeAudioCapture::StreamState> FakeAudioCapture::newestRunning() const {
    std::lock_guard lock(mutex_);
    for (auto it = streams_.rbegin(); it != streams_.rend(); ++it)
        if (auto s = it->lock()) {
            std::lock_guard l(s->mutex);
            if (s->running) return s;
        }
    return nullptr;
}

bool FakeAudioCapture::deliver(const std::vector<float>& samples, std::uint64_t hostTime) {
    auto stream = newestRunning();
    if (!stream) return false;
    // Like the server's thread: callbacks run under the stream's lock, so stop() waits.
    std::lock_guard l(stream->mutex);
    // The stream may have stopped between newestRunning() and taking this lock, so the flag is
    // read again.
    if (!stream->running) return false;
    if (stream->callbacks.onData)
        stream->callbacks.onData(samples.data(), samples.size() / std::size_t(std::max(stream->channels, 1)), hostTime);
    return true;
}

bool FakeAudioCapture::end(int status) {
    auto stream = newestRunning();
    if (!stream) return false;
    std::lock_guard l(stream->mutex);
    // Clearing the flag first means the stream no longer counts as running when onEnded is called.
    // The callbacks stay in place until stop().
    stream->running = false;
    if (stream->callbacks.onEnded) stream->callbacks.onEnded(status);
    return true;
}

bool FakeAudioCapture::isAvailable() {
    std::lock_guard lock(mutex_);
    return available_;
}

std::unique_ptr<AudioCaptureStream> FakeAudioCapture::createStream(int* status) {
    std::lock_guard lock(mutex_);
    // A failed creation leaves both streams_ and created_ untouched, so createdStreams() counts
    // successes only.
    if (failure_ && failure_->first == Step::create) {
        if (status) *status = failure_->second;
        return nullptr;
    }
    if (status) *status = 0;
    auto state = std::make_shared<StreamState>();
    streams_.push_back(state);
    ++created_;
    return std::make_unique<FakeCaptureStream>(*this, state);
}

// ---- output

void FakeAudioOutput::setDevice(const QString& name, Device device) {
    std::lock_guard lock(mutex_);
    devices_[name] = std::move(device);
}

void FakeAudioOutput::removeDevice(const QString& name) {
    std::lock_guard lock(mutex_);
    devices_.erase(name);
}

void FakeAudioOutput::setDefault(std::optional<QString> name) {
    std::lock_guard lock(mutex_);
    // The name is not checked against devices_, so the default can name an output that volume()
    // and isMuted() report as absent.
    default_ = std::move(name);
}

std::optional<FakeAudioOutput::Device> FakeAudioOutput::deviceState(const QString& name) const {
    std::lock_guard lock(mutex_);
    const auto it = devices_.find(name);
    if (it == devices_.end()) return std::nullopt;
    return it->second;
}

int FakeAudioOutput::writes() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

std::optional<QString> FakeAudioOutput::defaultOutputDevice() {
    std::lock_guard lock(mutex_);
    return default_;
}

std::optional<OutputVolume> FakeAudioOutput::volume(const QString& device) {
    std::lock_guard lock(mutex_);
    const auto it = devices_.find(device);
    if (it == devices_.end()) return std::nullopt;
    // Absent covers two cases: an unknown device and a known one without a volume control.
    return it->second.volume;
}

bool FakeAudioOutput::setVolume(const QString& device, const OutputVolume& volume) {
    std::lock_guard lock(mutex_);
    const auto it = devices_.find(device);
    // The channel count must match the device's current volume: a device with two channel values
    // refuses a volume with one. Refused calls do not count in writes().
    if (it == devices_.end() || !it->second.volume || it->second.volume->channels.size() != volume.channels.size())
        return false;
    ++writes_;
    it->second.volume = volume;
    return true;
}

std::optional<bool> FakeAudioOutput::isMuted(const QString& device) {
    std::lock_guard lock(mutex_);
    const auto it = devices_.find(device);
    if (it == devices_.end() || !it->second.muteReadable) return std::nullopt;
    return it->second.muted;
}

bool FakeAudioOutput::setMuted(const QString& device, bool muted) {
    std::lock_guard lock(mutex_);
    const auto it = devices_.find(device);
    if (it == devices_.end()) return false;
    // Each call on a known device counts as a write, even when the mute state stays the same or
    // cannot be read back.
    ++writes_;
    it->second.muted = muted;
    return true;
}

// ---- sounds

void FakeSoundPlayback::setMissing(const QString& path) {
    std::lock_guard lock(mutex_);
    missing_.insert(path);
}

QStringList FakeSoundPlayback::loadedPaths() const {
    std::lock_guard lock(mutex_);
    return loaded_;
}

QStringList FakeSoundPlayback::playedPaths() const {
    std::lock_guard lock(mutex_);
    return played_;
}

std::optional<SoundPlaybackPort::SoundID> FakeSoundPlayback::loadSound(const QString& path, QString* error) {
    std::lock_guard lock(mutex_);
    if (missing_.count(path)) {
        if (error) *error = QStringLiteral("No such file");
        return std::nullopt;
    }
    loaded_.push_back(path);
    // The id is the index in loaded_. The first load gives 0 and the second 1, even for the same
    // path, so entries must not be removed or reordered.
    return SoundID(loaded_.size() - 1);
}

void FakeSoundPlayback::playSound(SoundID sound) {
    std::lock_guard lock(mutex_);
    // An id outside the loaded range is ignored and leaves no entry in played_.
    if (sound >= 0 && sound < loaded_.size()) played_.push_back(loaded_[sound]);
}

}  // namespace murvo
