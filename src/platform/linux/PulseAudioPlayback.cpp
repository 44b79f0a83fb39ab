/*
 * Decodes a whole sound from memory into float samples and plays it through a PulseAudio stream. A
 * player is made only after decoding succeeds, and it opens its stream on the first play(). From
 * then on the server asks for data through a write callback, and a drain operation tells when the
 * last sample was heard. Callers and the loop's thread share the player's state under the main
 * loop's lock, and the end of playback is queued back to the thread that made the player. Players
 * hold the connection jointly, so it goes when the last of them does.
 */
#include "platform/linux/PulseAudioPlayback.h"

#include "platform/Log.h"

#include <pulse/pulseaudio.h>
#include <sndfile.h>

#include <QObject>

#include <algorithm>
#include <cstring>
#include <vector>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "AudioPlayback")

AudioPlaybackPort* installedPlayback = nullptr;

// libsndfile reading from a byte array.
struct MemoryReader {
    // Only a reference: the bytes must outlive the reader. decode() keeps to this by closing the
    // sound file before it returns.
    const QByteArray& data;
    sf_count_t position = 0;

    static sf_count_t length(void* self) { return static_cast<MemoryReader*>(self)->data.size(); }
    static sf_count_t seek(sf_count_t offset, int whence, void* self) {
        auto* r = static_cast<MemoryReader*>(self);
        // An offset counts from the start, the current position or the end. In 100 bytes, SEEK_END
        // with -10 gives 90, and with +10 the clamp gives 100, so read() never starts outside the
        // array.
        const sf_count_t base = whence == SEEK_CUR ? r->position : whence == SEEK_END ? r->data.size() : 0;
        r->position = std::clamp<sf_count_t>(base + offset, 0, r->data.size());
        return r->position;
    }
    static sf_count_t read(void* out, sf_count_t count, void* self) {
        auto* r = static_cast<MemoryReader*>(self);
        // Near the end this hands out only what is left: at position 90 of 100 a request for 64
        // bytes gets 10, and the next one gets 0, which libsndfile takes as the end of the data.
        const sf_count_t n = std::clamp<sf_count_t>(r->data.size() - r->position, 0, count);
        std::memcpy(out, r->data.constData() + r->position, std::size_t(n));
        r->position += n;
        return n;
    }
    // Fills the write slot of the callback table; the file is opened with SFM_READ only, so
    // nothing is stored.
    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t tell(void* self) { return static_cast<MemoryReader*>(self)->position; }
};

struct Decoded {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
};

// Reads all samples at once, so a later seek is only a change of index. A returned value has a
// positive rate, at least one channel and at least one sample, and the player divides by the rate
// and channel count relying on that. `error` may be null.
std::optional<Decoded> decode(const QByteArray& data, QString* error) {
    MemoryReader reader{data};
    SF_VIRTUAL_IO io{&MemoryReader::length, &MemoryReader::seek, &MemoryReader::read, &MemoryReader::write,
                     &MemoryReader::tell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &reader);
    if (!file) {
        // Without a file handle, libsndfile reports the error of the last failed open when asked
        // with null.
        if (error) *error = QString::fromUtf8(sf_strerror(nullptr));
        return std::nullopt;
    }
    // Both limits are the server's own. They also keep the later conversions of the channel count
    // to 8 bits and of the rate to 32 bits from losing anything.
    if (info.channels <= 0 || info.channels > int(PA_CHANNELS_MAX) || info.samplerate <= 0 ||
        info.samplerate > int(PA_RATE_MAX)) {
        sf_close(file);
        if (error) *error = QStringLiteral("unsupported audio format");
        return std::nullopt;
    }
    Decoded decoded{info.samplerate, info.channels, {}};
    std::vector<float> chunk(4096 * std::size_t(info.channels));
    for (;;) {
        // The count is in frames, not single values: 1000 frames of stereo put 2000 floats into
        // the chunk, hence the factor in the insert below.
        const sf_count_t got = sf_readf_float(file, chunk.data(), 4096);
        if (got <= 0) break;
        decoded.samples.insert(decoded.samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
    }
    sf_close(file);
    if (decoded.samples.empty()) {
        if (error) *error = QStringLiteral("the audio holds no samples");
        return std::nullopt;
    }
    return decoded;
}

}  // namespace

// The threaded main loop and its context; every libpulse call is made with the loop's lock
// held, and callbacks run on the loop's thread with it held.
struct PulseAudioPlayback::Connection {
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    QByteArray clientName;

    explicit Connection(const QString& name) : clientName(name.toUtf8()) {
        loop = pa_threaded_mainloop_new();
        pa_threaded_mainloop_set_name(loop, "pulse-playback");
        pa_threaded_mainloop_start(loop);
    }
    // The context is dropped under the lock, but the lock must be released before the stop, which
    // waits for the loop's thread to end; that thread needs the lock to finish.
    ~Connection() {
        pa_threaded_mainloop_lock(loop);
        dropContext();
        pa_threaded_mainloop_unlock(loop);
        pa_threaded_mainloop_stop(loop);
        pa_threaded_mainloop_free(loop);
    }

    struct Lock {
        explicit Lock(Connection& c) : loop(c.loop) { pa_threaded_mainloop_lock(loop); }
        ~Lock() { pa_threaded_mainloop_unlock(loop); }
        pa_threaded_mainloop* loop;
    };

    static void signal(pa_context*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); }

    // The callback goes first because disconnecting changes the state and would call it once more.
    void dropContext() {
        if (!context) return;
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }

    // With the lock held: a ready context, connecting (again) when needed; null when the
    // server cannot be reached.
    pa_context* ensureContext() {
        // A failed or terminated context cannot be connected a second time, so it makes way for a
        // new one.
        if (context && !PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) dropContext();
        if (!context) {
            context = pa_context_new(pa_threaded_mainloop_get_api(loop), clientName.constData());
            if (!context) return nullptr;
            pa_context_set_state_callback(context, &Connection::signal, loop);
            if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
                dropContext();
                return nullptr;
            }
        }
        // Waiting releases the lock and wakes for any signal on this loop, also one meant for
        // another player, so the state is read again each time round.
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (state == PA_CONTEXT_READY) return context;
            if (!PA_CONTEXT_IS_GOOD(state)) {
                // The error belongs to the context and has to be read before the context is
                // dropped.
                qCWarning(lc) << "cannot connect to the sound server:" << pa_strerror(pa_context_errno(context));
                dropContext();
                return nullptr;
            }
            pa_threaded_mainloop_wait(loop);
        }
    }

    // With the lock held: waits for `op`; false when it failed or could not start.
    bool wait(pa_operation* op) {
        // No state callback is installed here, so the operation needs a completion callback that
        // signals the loop, such as operationDone; otherwise nothing would wake this wait when it
        // finishes.
        if (!op) return false;
        while (pa_operation_get_state(op) == PA_OPERATION_RUNNING) pa_threaded_mainloop_wait(loop);
        const bool done = pa_operation_get_state(op) == PA_OPERATION_DONE;
        pa_operation_unref(op);
        return done;
    }
};

namespace {

// One playback stream over decoded samples. The position is where the samples handed to the
// server started (`baseFrame`) plus the stream's own clock since then, which counts only what
// was heard; pausing corks the stream and drops what it had queued.
class PulsePlayer final : public AudioPlayer {
public:
    // The notifier belongs to the thread that runs this constructor, and that is where end reports
    // are delivered.
    PulsePlayer(std::shared_ptr<PulseAudioPlayback::Connection> connection, Decoded decoded)
        : c_(std::move(connection)), sound_(std::move(decoded)), notifier_(new QObject) {}

    // Dropping the stream under the lock ends the callbacks that hold a pointer to this player.
    // Deleting the notifier afterwards discards reports that are queued but not yet delivered.
    ~PulsePlayer() override {
        {
            PulseAudioPlayback::Connection::Lock lock(*c_);
            dropStream();
        }
        delete notifier_;
    }

    double duration() const override { return double(frames()) / sound_.rate; }

    double currentTime() const override {
        PulseAudioPlayback::Connection::Lock lock(*c_);
        return std::clamp(positionLocked(), 0.0, duration());
    }

    // A pending drain waits for the end of the old samples and would report a finish that no
    // longer applies. replaceQueued() starts a new one if the rest of the sound fits into the
    // buffer and the player is playing.
    void setCurrentTime(double seconds) override {
        PulseAudioPlayback::Connection::Lock lock(*c_);
        cancelDrain();
        restartAt(std::clamp(seconds, 0.0, duration()));
        replaceQueued();
    }

    bool isPlaying() const override {
        PulseAudioPlayback::Connection::Lock lock(*c_);
        return playing_;
    }

    bool play() override {
        PulseAudioPlayback::Connection::Lock lock(*c_);
        if (playing_) return true;
        if (positionLocked() >= duration()) restartAt(0);
        if (!stream_ && !openStream()) return false;
        // Set before the uncork because the wait releases the lock: callbacks that run meanwhile
        // look at this flag to start the drain or to report a lost stream.
        playing_ = true;
        if (!c_->wait(pa_stream_cork(stream_, 0, &PulsePlayer::operationDone, c_->loop))) {
            playing_ = false;
            return false;
        }
        // Counted from now: the stream's clock did not run while corked.
        pa_stream_get_time(stream_, &streamTimeAtBase_);
        // Everything may be queued already; then only the end is left to wait for.
        refill(0, PA_SEEK_RELATIVE);
        return true;
    }

    void pause() override {
        PulseAudioPlayback::Connection::Lock lock(*c_);
        if (!playing_ || !stream_) return;
        // Has to be read while playing_ is still true, since positionLocked() returns only the
        // base position for a paused player.
        const double at = std::clamp(positionLocked(), 0.0, duration());
        playing_ = false;
        cancelDrain();
        c_->wait(pa_stream_cork(stream_, 1, &PulsePlayer::operationDone, c_->loop));
        // The samples handed over run ahead of what was heard. Going back to the heard position
        // makes the next play() continue there instead of skipping the queued part.
        restartAt(at);
        replaceQueued();
    }

    void stop() override {
        PulseAudioPlayback::Connection::Lock lock(*c_);
        playing_ = false;
        dropStream();
    }

    // The value is kept, so a stream opened later starts with it. For an open stream the request
    // is sent without waiting for the answer.
    void setVolume(double volume) override {
        PulseAudioPlayback::Connection::Lock lock(*c_);
        volume_ = std::clamp(volume, 0.0, 1.0);
        if (!stream_ || !c_->context) return;
        pa_cvolume levels;
        pa_cvolume_set(&levels, std::uint8_t(sound_.channels), pa_volume_t(volume_ * PA_VOLUME_NORM));
        if (auto* op = pa_context_set_sink_input_volume(c_->context, pa_stream_get_index(stream_), &levels, nullptr,
                                                        nullptr)) {
            pa_operation_unref(op);
        }
    }

private:
    // A frame holds one sample for each channel: 88200 stereo samples are 44100 frames, one second
    // at 44100 Hz.
    std::size_t frames() const { return sound_.samples.size() / std::size_t(sound_.channels); }

    static void operationDone(pa_stream*, int, void* loop) {
        pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
    }

    // With the lock held.
    double positionLocked() const {
        // With a base of 10 s, a stream clock of 2,000,000 µs at that base and 3,500,000 µs now,
        // the position is 11.5 s. The comparison below keeps the unsigned difference from wrapping
        // when the clock reads earlier than the base.
        if (!playing_ || !stream_) return baseSeconds_;
        pa_usec_t now = 0;
        if (pa_stream_get_time(stream_, &now) < 0) return baseSeconds_;
        const double heard = now > streamTimeAtBase_ ? double(now - streamTimeAtBase_) / 1e6 : 0.0;
        return baseSeconds_ + heard;
    }

    void restartAt(double seconds) {
        baseSeconds_ = seconds;
        // At 44100 Hz, 1.5 s gives frame 66150. The limit keeps nextFrame_ at or below frames(),
        // without which the subtraction in refill() would wrap.
        nextFrame_ = std::min(frames(), std::size_t(seconds * sound_.rate));
        // Cleared first because a failed clock query, for instance before any timing has arrived,
        // leaves the value as it is.
        streamTimeAtBase_ = 0;
        if (stream_) pa_stream_get_time(stream_, &streamTimeAtBase_);
    }

    bool openStream() {
        pa_context* context = c_->ensureContext();
        if (!context) return false;
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, std::uint32_t(sound_.rate), std::uint8_t(sound_.channels)};
        pa_channel_map map;
        // The extending variant also gives a map for channel counts that have no standard layout.
        pa_channel_map_init_extend(&map, spec.channels, PA_CHANNEL_MAP_DEFAULT);
        stream_ = pa_stream_new(context, "Recording", &spec, &map);
        if (!stream_) return false;
        pa_stream_set_state_callback(stream_, &PulsePlayer::streamState, this);
        pa_stream_set_write_callback(stream_, &PulsePlayer::writable, this);
        pa_buffer_attr attr;
        attr.maxlength = std::uint32_t(-1);
        // 100 ms of sound: at 44100 Hz in stereo, 352800 bytes a second make 35280 bytes. The
        // short queue limits how much a pause or seek has to overwrite.
        attr.tlength = std::uint32_t(pa_usec_to_bytes(100 * 1000, &spec));
        attr.prebuf = std::uint32_t(-1);
        attr.minreq = std::uint32_t(-1);
        attr.fragsize = std::uint32_t(-1);
        pa_cvolume levels;
        pa_cvolume_set(&levels, spec.channels, pa_volume_t(volume_ * PA_VOLUME_NORM));
        // Starting corked lets the buffer fill without a sound until play() uncorks it. The timing
        // flags keep the stream's clock updated and estimated between updates, which
        // positionLocked() depends on.
        const auto flags = pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_INTERPOLATE_TIMING |
                                             PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY);
        if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, &levels, nullptr) < 0) {
            dropStream();
            return false;
        }
        // The write callback is already installed, so samples may be handed over during this wait.
        for (;;) {
            const pa_stream_state_t state = pa_stream_get_state(stream_);
            if (state == PA_STREAM_READY) return true;
            if (!PA_STREAM_IS_GOOD(state)) {
                qCWarning(lc) << "cannot open a playback stream:" << pa_strerror(pa_context_errno(context));
                dropStream();
                return false;
            }
            pa_threaded_mainloop_wait(c_->loop);
        }
    }

    void dropStream() {
        cancelDrain();
        if (!stream_) return;
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }

    void cancelDrain() {
        if (!drain_) return;
        // Cancelling makes sure the drain's callback is not called any more, so a stale drained()
        // cannot end a playback that has moved on.
        pa_operation_cancel(drain_);
        pa_operation_unref(drain_);
        drain_ = nullptr;
    }

    // With the lock held: hands the server up to `bytes` of the next samples, and once all are
    // handed waits for them to be heard.
    void refill(std::size_t bytes, pa_seek_mode_t mode) {
        const std::size_t frameBytes = sizeof(float) * std::size_t(sound_.channels);
        const std::size_t left = frames() - nextFrame_;
        // Only whole frames go out: 1000 bytes of stereo floats are 125 frames of 8 bytes. With
        // `bytes` at 0 nothing is written and just the drain check below remains.
        const std::size_t count = std::min(left, bytes / frameBytes);
        if (count > 0) {
            const float* from = sound_.samples.data() + nextFrame_ * std::size_t(sound_.channels);
            // Without a free callback libpulse copies the samples, so the stream keeps no pointer
            // into sound_.
            pa_stream_write(stream_, from, count * frameBytes, nullptr, 0, mode);
            nextFrame_ += count;
        }
        // A paused player may have queued everything already, but its drain starts only with
        // play(). The drain_ check keeps it to one at a time, as the server may ask for more
        // again.
        if (nextFrame_ >= frames() && playing_ && !drain_) drain_ = pa_stream_drain(stream_, &PulsePlayer::drained, this);
    }

    // With the lock held, after the position moved: what the server still had queued is
    // overwritten from the new position on.
    void replaceQueued() {
        if (!stream_) return;
        const pa_buffer_attr* attr = pa_stream_get_buffer_attr(stream_);
        refill(attr ? attr->tlength : 19200, PA_SEEK_RELATIVE_ON_READ);
    }

    // On the loop's thread, when the server wants more.
    static void writable(pa_stream*, std::size_t bytes, void* self) {
        static_cast<PulsePlayer*>(self)->refill(bytes, PA_SEEK_RELATIVE);
    }

    // A completed drain means the last sample was heard. The position is then set to the end,
    // which makes the next play() start over from 0.
    static void drained(pa_stream*, int success, void* self) {
        auto* me = static_cast<PulsePlayer*>(self);
        if (me->drain_) {
            pa_operation_unref(me->drain_);
            me->drain_ = nullptr;
        }
        if (!success || !me->playing_) return;
        me->playing_ = false;
        me->baseSeconds_ = me->duration();
        me->report(true);
    }

    // The signal wakes openStream(), which waits for the state. A stream lost during playback is
    // reported as a failure, once, because playing_ is cleared first.
    static void streamState(pa_stream* stream, void* self) {
        auto* me = static_cast<PulsePlayer*>(self);
        pa_threaded_mainloop_signal(me->c_->loop, 0);
        if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream)) || !me->playing_) return;
        me->playing_ = false;
        me->report(false);
    }

    // On the loop's thread: tells the owner on its own thread, unless the player is gone.
    void report(bool success) {
        // A queued call is safe from this thread, and is dropped when the notifier goes first.
        QMetaObject::invokeMethod(notifier_, [this, success] { finished(success); }, Qt::QueuedConnection);
    }

    std::shared_ptr<PulseAudioPlayback::Connection> c_;
    Decoded sound_;
    QObject* notifier_;  // lives on the owner's thread; end reports are queued to it
    pa_stream* stream_ = nullptr;
    pa_operation* drain_ = nullptr;
    bool playing_ = false;
    double volume_ = 1.0;
    double baseSeconds_ = 0;
    // The next frame to hand to the server, usually ahead of the one being heard.
    std::size_t nextFrame_ = 0;
    pa_usec_t streamTimeAtBase_ = 0;
};

}  // namespace

PulseAudioPlayback::PulseAudioPlayback(const QString& clientName)
    : clientName_(clientName) {}

PulseAudioPlayback::~PulseAudioPlayback() = default;

std::shared_ptr<PulseAudioPlayback::Connection> PulseAudioPlayback::connection() {
    // The lock keeps two simultaneous calls from each making a connection. Only a weak reference
    // stays here, so the players alone keep it alive.
    const std::lock_guard lock(mutex_);
    std::shared_ptr<Connection> connection = connection_.lock();
    if (!connection) {
        connection = std::make_shared<Connection>(clientName_);
        connection_ = connection;
    }
    return connection;
}

std::unique_ptr<AudioPlayer> PulseAudioPlayback::makePlayer(const QByteArray& data, QString* error) {
    // Decoding comes first, so unreadable data starts no loop thread. An unreachable server does
    // not show here but when play() returns false.
    auto decoded = decode(data, error);
    if (!decoded) return nullptr;
    return std::make_unique<PulsePlayer>(connection(), std::move(*decoded));
}

AudioPlaybackPort& defaultAudioPlayback() {
    if (installedPlayback) return *installedPlayback;
    static auto* playback = new PulseAudioPlayback;  // lives until exit with the program's audio
    return *playback;
}

// The port is not owned and must outlive its use; null brings back the built-in one.
void setDefaultAudioPlaybackForTesting(AudioPlaybackPort* playback) { installedPlayback = playback; }

}  // namespace murvo
