/*
 * Talks to a PulseAudio server for four tasks: listing input devices, recording, reading and
 * setting output volume, and playing short sounds. All four parts share one connection with its
 * loop thread and context, which is made on demand and made again after the server was lost. A
 * typical call takes the loop's lock, asks for a ready context, starts an operation and sleeps
 * until the loop's thread has processed the answer. Device changes and recorded audio travel the
 * other way, as callbacks on the loop's thread with the lock held. A recording stream is bound,
 * formatted, initialized and started in that order.
 */
#include "platform/linux/PulseAudioServer.h"

#include "platform/Log.h"
#include "platform/linux/SoundFile.h"

#include <pulse/pulseaudio.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QFileInfo>

#include <chrono>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "PulseAudio")

std::uint64_t monotonicNanoseconds() {
    // The steady clock does not jump when the system time is set, which the ordering of the
    // capture stamps needs.
    return std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count());
}

// Device ids count from 1 so that 0 can mean "no device"; the server counts from 0.
std::uint32_t toDeviceID(std::uint32_t index) { return index == PA_INVALID_INDEX ? 0 : index + 1; }
// Undoes toDeviceID(): source 4 has the id 5 and comes back as 4, while 0 becomes the invalid
// index.
std::uint32_t toIndex(std::uint32_t id) { return id == 0 ? PA_INVALID_INDEX : id - 1; }

// The order of the checks decides. A monitor counts as virtual whatever bus its properties name,
// and a USB device stays USB even if its form factor says internal. Without a bus, a source that
// is not hardware is virtual and a hardware one ends up as other, unless it is marked internal.
AudioTransport transportOf(const pa_source_info& info) {
    if (info.monitor_of_sink != PA_INVALID_INDEX) return AudioTransport::virtualDevice;
    if (info.flags & PA_SOURCE_NETWORK) return AudioTransport::network;
    const char* bus = pa_proplist_gets(info.proplist, PA_PROP_DEVICE_BUS);
    const char* formFactor = pa_proplist_gets(info.proplist, PA_PROP_DEVICE_FORM_FACTOR);
    const QByteArray b = bus ? QByteArray(bus) : QByteArray();
    if (b == "bluetooth") return AudioTransport::bluetooth;
    if (b == "usb") return AudioTransport::usb;
    if ((formFactor && QByteArray(formFactor) == "internal") || b == "pci" || b == "platform" || b == "isa")
        return AudioTransport::builtIn;
    if (!(info.flags & PA_SOURCE_HARDWARE) && b.isEmpty()) return AudioTransport::virtualDevice;
    return AudioTransport::other;
}

// The server's structure and its strings are valid only during the callback, so everything is
// copied. The uid is the source's name, which bindDevice() later connects to.
AudioDeviceInfo toInfo(const pa_source_info& info) {
    AudioDeviceInfo d;
    d.id = toDeviceID(info.index);
    d.uid = QString::fromUtf8(info.name ? info.name : "");
    d.name = QString::fromUtf8(info.description ? info.description : "");
    d.transport = transportOf(info);
    d.alive = info.state != PA_SOURCE_INVALID_STATE;
    d.hasInput = true;  // every source delivers input; outputs are sinks and never listed
    return d;
}

// Turns the context's last error into a negative status. If the context holds no error the result
// is still a failure, so a caller that already failed does not return 0, which means success.
int contextError(pa_context* context) {
    const int e = context ? pa_context_errno(context) : PA_ERR_CONNECTIONREFUSED;
    return e == 0 ? -PA_ERR_UNKNOWN : -e;
}

}  // namespace

// The threaded main loop and the context on it. Every libpulse call happens with the
// loop's lock held; callbacks run on the loop's thread with the lock already held.
struct PulseAudioServer::Connection {
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    QByteArray clientName;
    std::uint64_t generation = 0;  // bumped for every context that became ready
    std::function<void(AudioDeviceEvent)> changeHandler;
    QByteArray defaultSourceName;
    // False until the first answer about the server's defaults, which only sets the name to
    // compare with.
    bool defaultSourceKnown = false;
    bool reconnecting = false;     // a context made by the retry timer is connecting
    // Not null while a retry is pending, which keeps it to one timer at a time.
    pa_time_event* retry = nullptr;

    explicit Connection(const QString& name) : clientName(name.toUtf8()) {
        loop = pa_threaded_mainloop_new();
        pa_threaded_mainloop_set_name(loop, "pulse-loop");
        pa_threaded_mainloop_start(loop);
    }

    // The handler goes first, so nothing that happens during the teardown can arm another retry.
    // The lock has to be released before the stop, which waits for the loop's thread to end.
    ~Connection() {
        pa_threaded_mainloop_lock(loop);
        changeHandler = nullptr;
        if (retry) {
            pa_threaded_mainloop_get_api(loop)->time_free(retry);
            retry = nullptr;
        }
        dropContext();
        pa_threaded_mainloop_unlock(loop);
        pa_threaded_mainloop_stop(loop);
        pa_threaded_mainloop_free(loop);
    }

    // Waiting on the loop's own thread could not end, because that thread is the one that
    // processes the server's answers.
    bool onLoopThread() const { return pa_threaded_mainloop_in_thread(loop); }

    struct Lock {
        explicit Lock(Connection& c) : loop(c.loop) { pa_threaded_mainloop_lock(loop); }
        ~Lock() { pa_threaded_mainloop_unlock(loop); }
        pa_threaded_mainloop* loop;
    };

    static void contextStateChanged(pa_context* context, void* self) {
        auto* me = static_cast<Connection*>(self);
        // Comes before the checks so that a thread waiting in ensureContext() wakes for each
        // change of state and can look for itself.
        pa_threaded_mainloop_signal(me->loop, 0);
        if (context != me->context) return;
        const pa_context_state_t state = pa_context_get_state(context);
        // Only a context made by the retry timer is completed here. One made by ensureContext() is
        // counted and subscribed there after its wait, so doing it here too would count it twice.
        if (state == PA_CONTEXT_READY && me->reconnecting) {
            me->reconnecting = false;
            ++me->generation;
            me->subscribe();
            // Whatever changed while the server was away counts as a change of the list.
            me->emitChange(AudioDeviceEvent::deviceListChanged);
        } else if (!PA_CONTEXT_IS_GOOD(state)) {
            me->scheduleRetry();
        }
    }

    // With the lock held: while somebody follows device changes, a lost server is
    // connected to again every second until it answers.
    void scheduleRetry() {
        // Without a handler there is nobody to tell, and the next call to ensureContext() connects
        // again anyway.
        if (retry || !changeHandler) return;
        timeval when;
        pa_timeval_add(pa_gettimeofday(&when), PA_USEC_PER_SEC);
        retry = pa_threaded_mainloop_get_api(loop)->time_new(pa_threaded_mainloop_get_api(loop), &when,
                                                             &Connection::retryFired, this);
    }

    static void retryFired(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* self) {
        auto* me = static_cast<Connection*>(self);
        // A time event does not remove itself after firing. Freeing it and clearing the field lets
        // scheduleRetry() arm the next one.
        api->time_free(event);
        me->retry = nullptr;
        if (!me->changeHandler) return;
        // Also true for a context that is still connecting, for instance one that ensureContext()
        // made in the meantime; replacing it would break that attempt.
        if (me->context && PA_CONTEXT_IS_GOOD(pa_context_get_state(me->context))) return;  // already back
        me->dropContext();
        me->context = pa_context_new(api, me->clientName.constData());
        if (!me->context) return;
        pa_context_set_state_callback(me->context, &Connection::contextStateChanged, me);
        // Set after dropContext(), which clears the flag, and before connecting, because the state
        // callback may run during the connect call.
        me->reconnecting = true;
        if (pa_context_connect(me->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            me->dropContext();
            me->scheduleRetry();
        }
    }
    static void operationState(pa_operation*, void* loop) {
        pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
    }

    // Removing the callbacks first keeps the deliberate disconnect from being taken for a lost
    // server and arming a retry. Forgetting the known default makes the next server's default the
    // new starting point, not a change.
    void dropContext() {
        if (!context) return;
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_set_subscribe_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
        defaultSourceKnown = false;
        reconnecting = false;
    }

    // With the lock held: a ready context, connecting (again) when needed; null when the
    // server cannot be reached.
    pa_context* ensureContext() {
        // A call from a callback cannot wait, so it gets the context only if that is ready
        // already.
        if (onLoopThread()) return context && pa_context_get_state(context) == PA_CONTEXT_READY ? context : nullptr;
        if (context && !PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) dropContext();
        if (!context) {
            context = pa_context_new(pa_threaded_mainloop_get_api(loop), clientName.constData());
            if (!context) return nullptr;
            pa_context_set_state_callback(context, &Connection::contextStateChanged, this);
            if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
                dropContext();
                scheduleRetry();
                return nullptr;
            }
            for (;;) {
                const pa_context_state_t state = pa_context_get_state(context);
                if (state == PA_CONTEXT_READY) break;
                if (!PA_CONTEXT_IS_GOOD(state)) {
                    qCWarning(lc) << "cannot connect to the sound server:" << pa_strerror(pa_context_errno(context));
                    dropContext();
                    scheduleRetry();
                    return nullptr;
                }
                pa_threaded_mainloop_wait(loop);
            }
            // Sounds uploaded under an earlier generation are unknown to this server session;
            // playSound() compares the number to find out.
            ++generation;
            subscribe();
        }
        // Reached with a context that already existed, possibly one the retry timer is still
        // connecting. In that case contextStateChanged() does the counting and subscribing before
        // this wait ends.
        while (pa_context_get_state(context) != PA_CONTEXT_READY) {
            if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) {
                dropContext();
                return nullptr;
            }
            pa_threaded_mainloop_wait(loop);
        }
        return context;
    }

    // With the lock held: waits for `op` to finish; false when it was cancelled (the
    // connection failed) or could not be started.
    bool wait(pa_operation* op) {
        if (!op) return false;
        // Wakes the wait below when the operation changes state, whether it completes or is
        // cancelled. Result callbacks such as collectSource therefore need not signal the loop
        // themselves.
        pa_operation_set_state_callback(op, &Connection::operationState, loop);
        while (pa_operation_get_state(op) == PA_OPERATION_RUNNING) pa_threaded_mainloop_wait(loop);
        const bool done = pa_operation_get_state(op) == PA_OPERATION_DONE;
        pa_operation_unref(op);
        return done;
    }

    // Starts its requests without waiting, since it also runs on the loop's thread after a
    // reconnect. The server info asked for at the end records the current default source, against
    // which later changes are measured.
    void subscribe() {
        pa_context_set_subscribe_callback(context, &Connection::subscriptionEvent, this);
        if (auto* op = pa_context_subscribe(
                context, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SERVER | PA_SUBSCRIPTION_MASK_SOURCE), nullptr,
                nullptr))
            pa_operation_unref(op);
        if (auto* op = pa_context_get_server_info(context, &Connection::serverInfoChanged, this)) pa_operation_unref(op);
    }

    void emitChange(AudioDeviceEvent event) {
        // The copy keeps the function alive while it runs, even if it replaces the handler. It
        // runs on the loop's thread with the lock held, so it must not wait for an answer from the
        // server.
        auto handler = changeHandler;
        if (handler) handler(event);
    }

    static void subscriptionEvent(pa_context* context, pa_subscription_event_type_t t, std::uint32_t, void* self) {
        auto* me = static_cast<Connection*>(self);
        const auto facility = t & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        const auto type = t & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
        // Mere changes of a source, such as its volume, do not alter the list and are left out.
        if (facility == PA_SUBSCRIPTION_EVENT_SOURCE &&
            (type == PA_SUBSCRIPTION_EVENT_NEW || type == PA_SUBSCRIPTION_EVENT_REMOVE)) {
            me->emitChange(AudioDeviceEvent::deviceListChanged);
        } else if (facility == PA_SUBSCRIPTION_EVENT_SERVER) {
            // A new default source shows up only as a server change; ask which one it is.
            if (auto* op = pa_context_get_server_info(context, &Connection::serverInfoChanged, self))
                pa_operation_unref(op);
        }
    }

    static void serverInfoChanged(pa_context*, const pa_server_info* info, void* self) {
        auto* me = static_cast<Connection*>(self);
        if (!info) return;
        const QByteArray name(info->default_source_name ? info->default_source_name : "");
        // If the first answer names A, nothing is reported. A later answer with B gives one event,
        // and a further server change that still names B gives none.
        if (!me->defaultSourceKnown) {
            me->defaultSourceKnown = true;
            me->defaultSourceName = name;
            return;
        }
        if (name == me->defaultSourceName) return;
        me->defaultSourceName = name;
        me->emitChange(AudioDeviceEvent::defaultInputChanged);
    }

    // With the lock held.
    std::optional<QByteArray> defaultName(bool source) {
        pa_context* c = ensureContext();
        if (!c) return std::nullopt;
        // Lives on this stack frame, which is enough because wait() returns only once the
        // operation is over and its callback can no longer run.
        struct Result {
            pa_threaded_mainloop* loop;
            bool source;
            std::optional<QByteArray> name;
        } result{loop, source, std::nullopt};
        auto callback = [](pa_context*, const pa_server_info* info, void* data) {
            auto* r = static_cast<Result*>(data);
            if (info) {
                const char* n = r->source ? info->default_source_name : info->default_sink_name;
                // A missing or empty name leaves the result without a value, so callers treat it
                // like an unreachable server.
                if (n && *n) r->name = QByteArray(n);
            }
            pa_threaded_mainloop_signal(r->loop, 0);
        };
        if (!wait(pa_context_get_server_info(c, callback, &result))) return std::nullopt;
        return result.name;
    }
};

namespace {

using Connection = PulseAudioServer::Connection;
using Lock = Connection::Lock;

// What a source query gathers. The rate and the monitor flag are overwritten by each source, so
// they mean something only when a single source was asked for.
struct SourceQuery {
    std::vector<AudioDeviceInfo> devices;
    bool failed = false;
    double sampleRate = 0;
    bool monitor = false;  // of the last source listed
};

// Called once for each source with `eol` at 0, then a last time without a source: positive at the
// end of the list, negative on an error such as an unknown index.
void collectSource(pa_context*, const pa_source_info* info, int eol, void* data) {
    auto* q = static_cast<SourceQuery*>(data);
    if (eol < 0) q->failed = true;
    if (eol != 0 || !info) return;
    q->devices.push_back(toInfo(*info));
    q->sampleRate = info->sample_spec.rate;
    q->monitor = info->monitor_of_sink != PA_INVALID_INDEX;
}

class PulseDevices final : public AudioDevicePort {
public:
    explicit PulseDevices(std::shared_ptr<Connection> c) : c_(std::move(c)) {}

    // An empty list means the server answered and has no sources; no value means it could not be
    // asked.
    std::optional<std::vector<AudioDeviceInfo>> devices() override {
        Lock lock(*c_);
        pa_context* context = c_->ensureContext();
        if (!context) return std::nullopt;
        SourceQuery q;
        if (!c_->wait(pa_context_get_source_info_list(context, collectSource, &q)) || q.failed) return std::nullopt;
        return q.devices;
    }

    std::optional<AudioDeviceInfo> device(std::uint32_t id) override {
        // 0 stands for "no device" and would turn into the invalid index.
        if (id == 0) return std::nullopt;
        Lock lock(*c_);
        pa_context* context = c_->ensureContext();
        if (!context) return std::nullopt;
        SourceQuery q;
        if (!c_->wait(pa_context_get_source_info_by_index(context, toIndex(id), collectSource, &q)) || q.failed ||
            q.devices.empty())
            return std::nullopt;
        return q.devices.front();
    }

    // Takes two requests, as the server gives its default only by name and the id comes from the
    // source's index. Each failure on the way gives 0.
    std::uint32_t defaultInputDevice() override {
        Lock lock(*c_);
        const auto name = c_->defaultName(true);
        if (!name) return 0;
        SourceQuery q;
        if (!c_->wait(pa_context_get_source_info_by_name(c_->context, name->constData(), collectSource, &q)) ||
            q.failed || q.devices.empty())
            return 0;
        // With no microphone there, the server's default falls back to the monitor of an
        // output: a dictation from it would record what the speakers play. No microphone, then.
        if (q.monitor) return 0;
        return q.devices.front().id;
    }

    void setChangeHandler(std::function<void(AudioDeviceEvent)> handler) override {
        Lock lock(*c_);
        // Replaced under the lock, so a handler is not swapped in the middle of a callback.
        // Passing an empty one also ends the reconnecting, because scheduleRetry() and
        // retryFired() both check it.
        c_->changeHandler = std::move(handler);
        if (c_->changeHandler) c_->ensureContext();  // the subscription lives on the context; retried while the server is away
    }

private:
    std::shared_ptr<Connection> c_;
};

// One recording. bindDevice() and setFormat() must both have succeeded before initialize(), which
// connects the stream still silent, and start() lets the audio flow. Data and the end of the
// stream arrive through the callbacks until stop() clears them.
class PulseCaptureStream final : public AudioCaptureStream {
public:
    explicit PulseCaptureStream(std::shared_ptr<Connection> c) : c_(std::move(c)) {}
    ~PulseCaptureStream() override { stop(); }

    int bindDevice(std::uint32_t deviceID) override {
        if (deviceID == 0) return -PA_ERR_NOENTITY;
        Lock lock(*c_);
        pa_context* context = c_->ensureContext();
        if (!context) return -PA_ERR_CONNECTIONREFUSED;
        SourceQuery q;
        if (!c_->wait(pa_context_get_source_info_by_index(context, toIndex(deviceID), collectSource, &q)))
            return contextError(context);
        if (q.failed || q.devices.empty()) return -PA_ERR_NOENTITY;
        // The stream is later connected by this name, not by the index the id stands for.
        sourceName_ = q.devices.front().uid.toUtf8();
        deviceRate_ = q.sampleRate;
        return 0;
    }

    int readDeviceSampleRate(double* rate) override {
        // The name is empty until bindDevice() has succeeded. The rate is the one the source had
        // at that moment and is not asked for again.
        if (sourceName_.isEmpty()) return -PA_ERR_BADSTATE;
        *rate = deviceRate_;
        return 0;
    }

    int setFormat(double sampleRate, int channels) override {
        spec_.format = PA_SAMPLE_FLOAT32LE;
        // Out-of-range values become 0, which the validity check below refuses; converting them
        // directly to the narrower integer types could give a wrong but plausible number.
        spec_.rate = sampleRate > 0 && sampleRate < 1e6 ? std::uint32_t(sampleRate) : 0;
        spec_.channels = channels > 0 && channels <= int(PA_CHANNELS_MAX) ? std::uint8_t(channels) : 0;
        // The comparison refuses rates that are not whole: 44100.5 is cut to 44100 and no longer
        // equals what was asked for.
        if (!pa_sample_spec_valid(&spec_) || double(spec_.rate) != sampleRate) return -PA_ERR_INVALID;
        Lock lock(*c_);
        pa_context* context = c_->ensureContext();
        if (!context) return -PA_ERR_CONNECTIONREFUSED;
        pa_channel_map map;
        pa_channel_map_init_extend(&map, spec_.channels, PA_CHANNEL_MAP_DEFAULT);
        // The stream exists only on this side for now; initialize() connects it to the source.
        stream_ = pa_stream_new(context, "Microphone", &spec_, &map);
        if (!stream_) return contextError(context);
        return 0;
    }

    void setCallbacks(AudioCaptureCallbacks callbacks) override {
        // The loop's thread reads the callbacks with the lock held, so they may only be exchanged
        // under it.
        Lock lock(*c_);
        callbacks_ = std::move(callbacks);
    }

    int initialize() override {
        Lock lock(*c_);
        if (!stream_ || sourceName_.isEmpty()) return -PA_ERR_BADSTATE;
        pa_stream_set_state_callback(stream_, &PulseCaptureStream::stateChanged, this);
        pa_stream_set_read_callback(stream_, &PulseCaptureStream::readable, this);
        pa_buffer_attr attr;
        attr.maxlength = std::uint32_t(-1);
        attr.tlength = attr.prebuf = attr.minreq = std::uint32_t(-1);
        // For 48000 Hz mono floats, 192000 bytes a second, this comes to 3840 bytes. The other
        // sizes in the structure are left to the server.
        attr.fragsize = std::uint32_t(pa_usec_to_bytes(20 * PA_USEC_PER_MSEC, &spec_));  // 20 ms fragments
        // Starts corked, so no audio arrives before start(). Because the stream may not be moved,
        // losing the microphone ends it instead of continuing on some other source. The timing
        // flags supply the latency that readable() uses.
        const auto flags = pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE |
                                             PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_INTERPOLATE_TIMING);
        if (pa_stream_connect_record(stream_, sourceName_.constData(), &attr, flags) < 0)
            return contextError(c_->context);
        for (;;) {
            const pa_stream_state_t state = pa_stream_get_state(stream_);
            if (state == PA_STREAM_READY) return 0;
            // A failure before the stream was ever ready is returned from here and not sent to
            // onEnded, as wasReady_ is still false.
            if (!PA_STREAM_IS_GOOD(state)) return contextError(c_->context);
            pa_threaded_mainloop_wait(c_->loop);
        }
    }

    int start() override {
        Lock lock(*c_);
        if (!stream_ || pa_stream_get_state(stream_) != PA_STREAM_READY) return -PA_ERR_BADSTATE;
        struct Result {
            pa_threaded_mainloop* loop;
            int success = 0;
        } result{c_->loop};
        auto done = [](pa_stream*, int success, void* data) {
            auto* r = static_cast<Result*>(data);
            r->success = success;
            pa_threaded_mainloop_signal(r->loop, 0);
        };
        // Two things can go wrong: the operation may be cancelled with the connection, or it may
        // complete with the server refusing it.
        if (!c_->wait(pa_stream_cork(stream_, 0, done, &result)) || !result.success) return contextError(c_->context);
        return 0;
    }

    void stop() override {
        if (c_->onLoopThread()) {  // never expected: callbacks hand their work elsewhere
            callbacks_ = {};
            return;
        }
        Lock lock(*c_);
        // Callbacks run with the lock held, so once it is taken here none is in progress, and
        // after clearing them none follows. The caller may then free what they use.
        callbacks_ = {};
        if (!stream_) return;
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_read_callback(stream_, nullptr, nullptr);
        // A stream that was formatted but not initialized was never connected, and a failed one
        // has nothing left to disconnect; both are only released.
        if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)) && pa_stream_get_state(stream_) != PA_STREAM_UNCONNECTED)
            pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }

private:
    static void stateChanged(pa_stream* stream, void* self) {
        auto* me = static_cast<PulseCaptureStream*>(self);
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_READY) me->wasReady_ = true;
        // The flag limits the report to one, even if a failed state is followed by another change.
        if ((state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) && me->wasReady_ && !me->endReported_) {
            me->endReported_ = true;
            // Copied because the handler may call stop(), which empties callbacks_ on this thread
            // while the function is still running.
            auto onEnded = me->callbacks_.onEnded;
            if (onEnded) onEnded(contextError(pa_stream_get_context(stream)));
        }
        pa_threaded_mainloop_signal(me->c_->loop, 0);
    }

    static void readable(pa_stream* stream, std::size_t, void* self) {
        auto* me = static_cast<PulseCaptureStream*>(self);
        // Taken once for all blocks of this call, so their stamps differ by the audio queued
        // between them and not by how long onData took.
        const std::uint64_t now = monotonicNanoseconds();
        // The newest readable sample left the device about one source latency ago; the
        // first one waited as long again as the audio queued behind it.
        std::uint64_t latencyNs = 0;
        if (const pa_timing_info* timing = pa_stream_get_timing_info(stream))
            latencyNs = (std::uint64_t(timing->source_usec) + std::uint64_t(timing->transport_usec)) * 1000;
        const std::size_t frameSize = pa_frame_size(&me->spec_);
        for (;;) {
            const std::size_t queued = pa_stream_readable_size(stream);
            // The largest value is how libpulse reports an error here.
            if (queued == std::size_t(-1) || queued == 0) break;
            const void* data = nullptr;
            std::size_t bytes = 0;
            if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0) break;
            const std::size_t frames = bytes / frameSize;
            if (data && me->callbacks_.onData) {
                // Measured again for each block: with two 20 ms blocks queued and 5 ms of latency,
                // the first began 45 ms ago and the second 25 ms ago.
                const std::uint64_t queuedNs = pa_bytes_to_usec(queued, &me->spec_) * 1000;
                const std::uint64_t back = queuedNs + latencyNs;
                // If the audio seems older than the clock itself, 1 is passed instead of letting
                // the unsigned subtraction wrap.
                me->callbacks_.onData(static_cast<const float*>(data), frames, me->stamp(now > back ? now - back : 1));
            }
            // A hole (no data) is dropped as well; the stamps resynchronise after it.
            pa_stream_drop(stream);
            // 960 frames at 48000 Hz move the expected time on by 20,000,000 ns. This comes after
            // stamp(), which set next_ to the start of the same block.
            me->next_ += std::uint64_t(double(frames) * 1e9 / me->spec_.rate);
        }
    }

    // The estimate jitters by a millisecond or so from one block to the next; blocks that
    // follow on without a gap keep the timeline of the samples, so stamps never go back.
    std::uint64_t stamp(std::uint64_t estimate) {
        constexpr std::uint64_t tolerance = 4'000'000;  // 4 ms
        std::uint64_t stamp = estimate;
        // If 100 ms is expected, an estimate of 102 ms is replaced by 100 ms, while 110 ms is
        // taken as a real gap and kept. Adding the tolerance on either side avoids a subtraction
        // that could wrap below zero.
        if (next_ != 0 && estimate + tolerance >= next_ && estimate <= next_ + tolerance) stamp = next_;
        // Stamps rise strictly: an estimate equal to or before the last stamp becomes that stamp
        // plus one.
        if (stamp <= last_) stamp = last_ + 1;
        last_ = stamp;
        next_ = stamp;  // advanced by the block's length once it is dropped
        return stamp;
    }

    std::shared_ptr<Connection> c_;
    // The stamp given to the last block; 0 before the first.
    std::uint64_t last_ = 0;
    // Where the next block should begin if no audio is missing.
    std::uint64_t next_ = 0;
    pa_stream* stream_ = nullptr;
    QByteArray sourceName_;
    double deviceRate_ = 0;
    pa_sample_spec spec_{};
    AudioCaptureCallbacks callbacks_;
    bool wasReady_ = false;
    bool endReported_ = false;
};

class PulseCapture final : public AudioCapturePort {
public:
    explicit PulseCapture(std::shared_ptr<Connection> c) : c_(std::move(c)) {}

    bool isAvailable() override {
        Lock lock(*c_);
        return c_->ensureContext() != nullptr;
    }

    std::unique_ptr<AudioCaptureStream> createStream(int* status) override {
        // Finds out early that the server is away, so the caller gets a status instead of a stream
        // that cannot be bound. Each stream shares the connection and may outlive this object.
        if (!isAvailable()) {
            if (status) *status = -PA_ERR_CONNECTIONREFUSED;
            return nullptr;
        }
        if (status) *status = 0;
        return std::make_unique<PulseCaptureStream>(c_);
    }

private:
    std::shared_ptr<Connection> c_;
};

struct SinkQuery {
    pa_threaded_mainloop* loop;
    bool found = false;
    pa_cvolume volume{};
    bool muted = false;
};

// Has no flag for errors: a failed query passes no sink, `found` stays false, and sink() turns
// that into no value.
void collectSink(pa_context*, const pa_sink_info* info, int eol, void* data) {
    auto* q = static_cast<SinkQuery*>(data);
    if (eol == 0 && info) {
        q->found = true;
        q->volume = info->volume;
        q->muted = info->mute != 0;
    }
}

struct Success {
    pa_threaded_mainloop* loop;
    int success = 0;
};

// Records whether the server accepted the request. Callers need it besides wait(), which tells
// only that an answer came.
void contextSuccess(pa_context*, int success, void* data) {
    auto* s = static_cast<Success*>(data);
    s->success = success;
    pa_threaded_mainloop_signal(s->loop, 0);
}

class PulseOutput final : public AudioOutputPort {
public:
    explicit PulseOutput(std::shared_ptr<Connection> c) : c_(std::move(c)) {}

    std::optional<QString> defaultOutputDevice() override {
        Lock lock(*c_);
        const auto name = c_->defaultName(false);
        if (!name) return std::nullopt;
        return QString::fromUtf8(*name);
    }

    std::optional<OutputVolume> volume(const QString& device) override {
        const auto q = sink(device);
        if (!q || q->volume.channels == 0) return std::nullopt;
        OutputVolume v;
        // 1.0 is the server's normal level of 65536, so a raw value of 32768 reads as 0.5 and an
        // amplified output reads above 1.
        for (int i = 0; i < q->volume.channels; ++i) v.channels.push_back(double(q->volume.values[i]) / PA_VOLUME_NORM);
        return v;
    }

    bool setVolume(const QString& device, const OutputVolume& volume) override {
        pa_cvolume cv{};
        // The structure has a fixed array of PA_CHANNELS_MAX levels, so the count is checked
        // before the loop writes into it.
        if (volume.channels.empty() || volume.channels.size() > PA_CHANNELS_MAX) return false;
        cv.channels = std::uint8_t(volume.channels.size());
        for (std::size_t i = 0; i < volume.channels.size(); ++i) {
            // Rounding rather than cutting off lets a level read by volume() be written back as
            // the same raw value.
            const double raw = std::round(volume.channels[i] * PA_VOLUME_NORM);
            cv.values[i] = pa_volume_t(std::clamp(raw, 0.0, double(PA_VOLUME_MAX)));
        }
        if (!pa_cvolume_valid(&cv)) return false;
        Lock lock(*c_);
        pa_context* context = c_->ensureContext();
        if (!context) return false;
        Success s{c_->loop};
        const QByteArray name = device.toUtf8();
        return c_->wait(pa_context_set_sink_volume_by_name(context, name.constData(), &cv, contextSuccess, &s)) &&
               s.success;
    }

    std::optional<bool> isMuted(const QString& device) override {
        const auto q = sink(device);
        if (!q) return std::nullopt;
        return q->muted;
    }

    bool setMuted(const QString& device, bool muted) override {
        Lock lock(*c_);
        pa_context* context = c_->ensureContext();
        if (!context) return false;
        Success s{c_->loop};
        const QByteArray name = device.toUtf8();
        return c_->wait(pa_context_set_sink_mute_by_name(context, name.constData(), muted ? 1 : 0, contextSuccess, &s)) &&
               s.success;
    }

private:
    // Asks for one output by name. Nothing is cached, so volume and mute state are the server's
    // current ones on each call.
    std::optional<SinkQuery> sink(const QString& device) {
        Lock lock(*c_);
        pa_context* context = c_->ensureContext();
        if (!context) return std::nullopt;
        SinkQuery q{c_->loop};
        const QByteArray name = device.toUtf8();
        if (!c_->wait(pa_context_get_sink_info_by_name(context, name.constData(), collectSink, &q)) || !q.found)
            return std::nullopt;
        return q;
    }

    std::shared_ptr<Connection> c_;
};

// Plays short sounds from the server's sample cache: a sound is uploaded once and then started by
// name. The decoded samples stay in memory here so that they can be uploaded again to a restarted
// server.
class PulseSounds final : public SoundPlaybackPort {
public:
    explicit PulseSounds(std::shared_ptr<Connection> c) : c_(std::move(c)) {}

    std::optional<SoundID> loadSound(const QString& path, QString* error) override {
        auto decoded = decodeSoundFile(path, error);
        if (!decoded) return std::nullopt;
        if (decoded->samples.empty() || decoded->channels > int(PA_CHANNELS_MAX)) {
            if (error) *error = QStringLiteral("empty or unsupported sound");
            return std::nullopt;
        }
        auto entry = std::make_shared<Entry>();
        entry->name = sampleName(path);
        entry->sound = std::move(*decoded);
        {
            Lock lock(*c_);
            // The upload comes before the entry is registered, so a refused sound gets no id.
            if (!upload(*entry)) {
                if (error) *error = QStringLiteral("the sound server refused the sound: ") +
                                    QString::fromUtf8(pa_strerror(-contextError(c_->context)));
                return std::nullopt;
            }
        }
        // Guards only the table and the id counter. It is taken after the loop's lock has been
        // released, and playSound() likewise never holds both, so the two cannot block each other.
        std::lock_guard guard(mutex_);
        const SoundID id = nextID_++;
        entries_[id] = std::move(entry);
        return id;
    }

    void playSound(SoundID sound) override {
        std::shared_ptr<Entry> entry;
        {
            std::lock_guard guard(mutex_);
            const auto it = entries_.find(sound);
            if (it == entries_.end()) return;
            // The shared pointer keeps the entry alive after the mutex is released, while the
            // upload and the play request use it.
            entry = it->second;
        }
        Lock lock(*c_);
        // Has to come before the generation is compared, because connecting again is what raises
        // it.
        pa_context* context = c_->ensureContext();
        if (!context) return;
        // A server that restarted has forgotten the sound; give it again.
        if (entry->generation != c_->generation && !upload(*entry)) return;
        // Only sends the request; a sound that fails to start is not reported.
        if (auto* op = pa_context_play_sample(context, entry->name.constData(), nullptr, PA_VOLUME_NORM, nullptr, nullptr))
            pa_operation_unref(op);
    }

private:
    struct Entry {
        QByteArray name;
        DecodedSound sound;
        // The connection generation the sound was last uploaded to. 0 matches no ready connection,
        // since the first one counts as 1.
        std::uint64_t generation = 0;
    };

    // Sample names allow letters, digits, '.', '_' and '-' only. The name is stable for a
    // file, so later runs replace the sample instead of piling up copies in the server.
    static QByteArray sampleName(const QString& path) {
        // Works on bytes, with a limit of 48 of them, so a letter that takes two bytes in UTF-8
        // becomes two underscores.
        QByteArray base = QFileInfo(path).completeBaseName().toUtf8().left(48);
        for (char& c : base)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) c = '_';
        // The hash covers the whole path and tells apart files of the same name in different
        // folders. "/a/My ding.wav" becomes "murvo.My_ding." followed by ten hex digits.
        return "murvo." + base + "." + QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(10);
    }

    static void signalStream(pa_stream*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); }
    static void signalWritable(pa_stream*, std::size_t, void* loop) {
        pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
    }

    // With the lock held: puts the sound into the server's sample cache.
    bool upload(Entry& entry) {
        pa_context* context = c_->ensureContext();
        if (!context) return false;
        pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, std::uint32_t(entry.sound.sampleRate), std::uint8_t(entry.sound.channels)};
        if (!pa_sample_spec_valid(&spec)) return false;
        pa_stream* stream = pa_stream_new(context, entry.name.constData(), &spec, nullptr);
        if (!stream) return false;
        pa_stream_set_state_callback(stream, signalStream, c_->loop);
        pa_stream_set_write_callback(stream, signalWritable, c_->loop);
        const std::size_t total = entry.sound.samples.size() * sizeof(float);
        const auto* bytes = reinterpret_cast<const char*>(entry.sound.samples.data());
        // `ok` carries the first failure through all the steps below, so each path reaches the
        // same cleanup at the end.
        bool ok = pa_stream_connect_upload(stream, total) == 0;
        while (ok && pa_stream_get_state(stream) == PA_STREAM_CREATING) pa_threaded_mainloop_wait(c_->loop);
        ok = ok && pa_stream_get_state(stream) == PA_STREAM_READY;
        std::size_t offset = 0;
        while (ok && offset < total) {
            const std::size_t writable = pa_stream_writable_size(stream);
            if (writable == std::size_t(-1) || !PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) {
                ok = false;
                break;
            }
            // No room at the moment is not an error: signalWritable wakes the loop when the server
            // accepts more.
            if (writable == 0) {
                pa_threaded_mainloop_wait(c_->loop);
                continue;
            }
            // Sends what fits: with 10000 bytes in total and room for 4096 each time, the pieces
            // are 4096, 4096 and 1808.
            const std::size_t n = std::min(writable, total - offset);
            ok = pa_stream_write(stream, bytes + offset, n, nullptr, 0, PA_SEEK_RELATIVE) == 0;
            offset += n;
        }
        if (ok) ok = pa_stream_finish_upload(stream) == 0;
        while (ok && pa_stream_get_state(stream) == PA_STREAM_READY) pa_threaded_mainloop_wait(c_->loop);
        // The server ends an upload stream once the sample is stored, so here the terminated state
        // is the success and a failed state is the refusal.
        ok = ok && pa_stream_get_state(stream) == PA_STREAM_TERMINATED;
        // The stream may live on briefly inside libpulse, so its callbacks are removed before this
        // reference is given up.
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) pa_stream_disconnect(stream);
        pa_stream_unref(stream);
        // Marked only after success, so playSound() tries a failed upload again the next time.
        if (ok) entry.generation = c_->generation;
        return ok;
    }

    std::shared_ptr<Connection> c_;
    std::mutex mutex_;
    std::map<SoundID, std::shared_ptr<Entry>> entries_;
    SoundID nextID_ = 1;
};

AudioServer* installedServer = nullptr;

}  // namespace

// Only starts the loop's thread; the server is first contacted when one of the parts needs it. The
// parts copy connection_ while they are being built, so it has to be initialised before them.
PulseAudioServer::PulseAudioServer(const QString& clientName)
    : connection_(std::make_shared<Connection>(clientName)),
      devices_(std::make_unique<PulseDevices>(connection_)),
      capture_(std::make_unique<PulseCapture>(connection_)),
      output_(std::make_unique<PulseOutput>(connection_)),
      sounds_(std::make_unique<PulseSounds>(connection_)) {}

PulseAudioServer::~PulseAudioServer() {
    // Clearing the handler keeps a connection that outlives this object from calling into an owner
    // that may be gone, and stops its retries.
    Connection::Lock lock(*connection_);  // streams may keep the connection a little longer
    connection_->changeHandler = nullptr;
}

AudioDevicePort& PulseAudioServer::devices() { return *devices_; }
AudioCapturePort& PulseAudioServer::capture() { return *capture_; }
AudioOutputPort& PulseAudioServer::output() { return *output_; }
SoundPlaybackPort& PulseAudioServer::sounds() { return *sounds_; }

AudioServer& defaultAudioServer() {
    if (installedServer) return *installedServer;
    static auto* server = new PulseAudioServer;  // lives until exit with the program's audio
    return *server;
}

// The server is not owned and must outlive its use; null brings back the built-in one, which is
// created on the first request for it.
void setDefaultAudioServerForTesting(AudioServer* server) { installedServer = server; }

}  // namespace murvo
