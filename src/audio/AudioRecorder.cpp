/*
 * Records one capture at a time from the shared audio stream and turns it into encoded bytes.
 * startCapture() opens the state and subscribes; each buffer is then kept and also passed to a
 * detector worker, which computes speech probabilities and hands both to an encoding worker.
 * stopCapture() closes the state, waits for the detector and returns the audio with a future for
 * the encoder's result. encodeRecording() works on its own from a finished capture: it trims,
 * measures and encodes in one go. Core holds what these threads share, mostly under its lock.
 */
#include "audio/AudioRecorder.h"

#include "audio/AudioConverter.h"
#include "audio/AudioLevelProcessor.h"
#include "audio/NoiseProcessor.h"
#include "audio/OGGOpusEncoder.h"
#include "audio/StreamingEncoder.h"
#include "platform/Breadcrumbs.h"
#include "platform/Log.h"
#include "platform/SerialExecutor.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <cmath>

namespace murvo {

namespace {
MURVO_LOG_CATEGORY(log, "AudioRecorder")

int roundedMs(double ms) { return int(std::lround(ms)); }
}  // namespace

// One capture's work while it records. The detector's worker alone touches
// `probabilitiesSent`, the encoding worker alone the encoder.
struct AudioRecorder::LiveCapture {
    explicit LiveCapture(double sampleRate) : encoder(sampleRate) {}
    StreamingEncoder encoder;
    std::size_t probabilitiesSent = 0;
};

// What the stream's callbacks share with the recorder. They hold it weakly, so a late buffer
// finds nothing once the recorder is gone.
struct AudioRecorder::Core {
    ~Core() {
        // Detector jobs hand work to the encoding worker: that one must outlive them.
        vadWorker.reset();
        encodeWorker.reset();
    }

    mutable std::mutex lock;
    CaptureState capture;
    // Counts openings, so a late buffer of an earlier subscription never lands in a later capture.
    std::uint64_t generation = 0;
    std::function<void()> onInputEnded;  // main thread only
    std::shared_ptr<LiveCapture> live;   // the open capture's; under lock
    // Made at the first capture; work is posted under `lock`, so it queues in stream order.
    std::unique_ptr<SerialExecutor> encodeWorker;
    std::unique_ptr<SerialExecutor> vadWorker;

    // Under lock: the detector's job for the next buffer of `live`, which then hands the buffer
    // and the new probabilities to the encoder.
    void postBuffer(const std::shared_ptr<NoiseProcessor>& vad, const PcmBuffer& buffer) {
        // The job holds its own reference to `live`, so work left over from one capture still
        // reaches that capture's encoder after the next has begun. The encoding worker is held as
        // a bare pointer, which stays valid because ~Core ends the detector's worker first.
        vadWorker->post([vad, live = live, buffer, encode = encodeWorker.get()] {
            vad->process(buffer);
            // Only the probabilities not yet handed over are fetched: with 10 sent and 13 known,
            // `fresh` holds 3 and the count moves to 13.
            std::vector<float> fresh = vad->vadProbabilitiesFrom(live->probabilitiesSent);
            live->probabilitiesSent += fresh.size();
            encode->post([live, buffer, fresh = std::move(fresh)] {
                live->encoder.appendSamples(buffer);
                live->encoder.appendProbabilities(fresh);
                live->encoder.advance();
            });
        });
    }
};

AudioRecorder::AudioRecorder(AudioCaptureHub& hub)
    : core_(std::make_shared<Core>()), hub_(hub), vadProcessor_(std::make_shared<NoiseProcessor>()) {}

AudioRecorder::~AudioRecorder() {
    // A main-thread call that is already queued may still find the core alive for a moment; with
    // the handler cleared it does nothing.
    core_->onInputEnded = nullptr;
    if (subscriberID_) hub_.unsubscribe(*subscriberID_);
}

void AudioRecorder::setOnInputEnded(std::function<void()> handler) { core_->onInputEnded = std::move(handler); }

void AudioRecorder::startCapture(std::optional<HostTime> trigger) {
    // Taken before any setup, so uiPathMs covers the way from the trigger to this call and not the
    // work done in it.
    const HostTime entry = hostTimeNow();
    if (subscriberID_) {
        qCCritical(log()) << "startCapture while already subscribed — dropping stale subscription";
        hub_.unsubscribe(*subscriberID_);
        subscriberID_.reset();
    }
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(core_->lock);
        // Both workers are made together, so testing one is enough. Later captures reuse them.
        if (!core_->vadWorker) {
            core_->encodeWorker = std::make_unique<SerialExecutor>(QStringLiteral("ai.murvo.capture-encoder"));
            core_->vadWorker = std::make_unique<SerialExecutor>(QStringLiteral("ai.murvo.capture-vad"));
        }
        // Reset as a queued job, so buffers of an earlier capture still waiting for the detector
        // are processed before it and not mixed into this one. The new LiveCapture starts its
        // count at 0 to match.
        core_->vadWorker->post([vad = vadProcessor_] { vad->reset(); });
        core_->live = std::make_shared<LiveCapture>(processingFormat_.sampleRate);
        core_->capture = CaptureState{};
        core_->capture.isOpen = true;
        core_->capture.triggerHostTime = trigger.value_or(0);
        core_->capture.captureEntryHostTime = entry;
        // The state is open and numbered before the subscription exists, because the callbacks
        // drop whatever arrives for another generation or a closed capture.
        generation = ++core_->generation;
    }

    std::optional<HostTime> since;
    // 0 means no trigger, as it does in CaptureState, and leaves `since` empty.
    if (trigger && *trigger != 0) {
        // Clamped rather than wrapped: a wrapped time would lie in the future and cut the pre-roll.
        const HostTime back = millisecondsToHostTicks(preRollBeforeTriggerMs);
        since = *trigger > back ? *trigger - back : 0;
    }

    hub_.ensureRunning();

    const auto id = AudioCaptureHub::SubscriberID::make();
    std::weak_ptr<Core> weak = core_;
    std::shared_ptr<NoiseProcessor> vad = vadProcessor_;
    AudioCaptureHub::Subscriber subscriber;
    subscriber.onBuffer = [weak, vad, generation](const PcmBuffer& buffer, HostTime hostTime) {
        const auto core = weak.lock();
        if (!core) return;
        std::lock_guard lock(core->lock);
        if (core->generation != generation || core->capture.inputEnded || !core->capture.isOpen) return;
        // 0 means that no sample time is known yet, so only the first buffer sets it. Pre-roll can
        // replace it with an earlier time below.
        if (core->capture.firstSampleHostTime == 0) core->capture.firstSampleHostTime = hostTime;
        core->capture.buffers.push_back(buffer);
        // Every kept buffer, in order: the probabilities must stay aligned with the samples.
        core->postBuffer(vad, buffer);
    };
    subscriber.onStreamEnded = [weak, generation] {
        const auto core = weak.lock();
        if (!core) return;
        qsizetype kept = 0;
        {
            std::lock_guard lock(core->lock);
            if (core->generation != generation || !core->capture.isOpen || core->capture.inputEnded) return;
            // The capture stays open, so stopCapture() still returns what was kept; the flag only
            // turns away further buffers and a second end.
            core->capture.inputEnded = true;
            kept = qsizetype(core->capture.buffers.size());
        }
        qCWarning(log()).noquote() << QStringLiteral("Input ended during capture — keeping %1 buffers").arg(kept);
        leaveBreadcrumb(QStringLiteral("audio.recording"), QStringLiteral("Capture ended by its input"),
                        {{QStringLiteral("buffers"), kept}});
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak, generation] {
                const auto core = weak.lock();
                if (!core) return;
                {
                    std::lock_guard lock(core->lock);
                    // Checked again on the main thread, since the capture may have been stopped or
                    // replaced while this call was queued.
                    if (core->generation != generation || !core->capture.isOpen) return;
                }
                // Called on a copy and outside the lock, so the handler can call stopCapture(),
                // which takes that lock, or set another handler.
                if (const auto handler = core->onInputEnded) handler();
            },
            Qt::QueuedConnection);
    };
    // Runs before the subscription's first buffer, on the stream's thread.
    const auto feedPreRoll = [weak, vad, generation](const std::vector<AudioRingBuffer::Entry>& entries) {
        // Only the workers are fed here. The same buffers join the capture's list further down,
        // once subscribeWithPreRoll() has returned them.
        const auto core = weak.lock();
        if (!core) return;
        std::lock_guard lock(core->lock);
        if (core->generation != generation) return;
        for (const auto& e : entries) core->postBuffer(vad, e.buffer);
    };
    const std::vector<AudioRingBuffer::Entry> preRoll =
        hub_.subscribeWithPreRoll(since, feedPreRoll, id, std::move(subscriber));
    subscriberID_ = id;

    qsizetype frames = 0;
    for (const auto& e : preRoll) frames += e.buffer.frameLength();
    const double rate = processingFormat_.sampleRate;
    // 14400 frames at 48 kHz make 300 ms.
    const double preRollMs = rate > 0 ? double(frames) / rate * 1000.0 : 0.0;

    const HostTime drain = hostTimeNow();
    {
        std::lock_guard lock(core_->lock);
        std::vector<PcmBuffer> front;
        front.reserve(preRoll.size());
        for (const auto& e : preRoll) front.push_back(e.buffer);
        auto& buffers = core_->capture.buffers;
        // Live buffers may have arrived between subscribing and this point, so the older pre-roll
        // goes in front of them. That matches the order in which the detector received the audio.
        buffers.insert(buffers.begin(), front.begin(), front.end());
        // The pre-roll is older than any live buffer, so its time replaces the one the callback
        // may have noted. A time of 0 is unknown and leaves that one alone.
        if (!preRoll.empty() && preRoll.front().hostTime != 0) core_->capture.firstSampleHostTime = preRoll.front().hostTime;
        core_->capture.drainHostTime = drain;
        core_->capture.preRollMs = roundedMs(preRollMs);
    }
    qCInfo(log()).noquote() << QStringLiteral("Capture started — pre-roll: %1 buffers (%2ms)")
                                   .arg(preRoll.size())
                                   .arg(preRollMs, 0, 'f', 0);
    leaveBreadcrumb(QStringLiteral("audio.recording"), QStringLiteral("Capture started with pre-roll"),
                    {{QStringLiteral("preRollBuffers"), qsizetype(preRoll.size())},
                     {QStringLiteral("preRollMs"), int(preRollMs)}});
}

// Blocks until the detector has caught up, but not for the encoder, whose result comes through
// `encoded`. Gives nothing when no capture is open, so a second call does no harm to the first
// one's result.
std::optional<AudioRecorder::CapturedAudio> AudioRecorder::stopCapture() {
    {
        std::lock_guard lock(core_->lock);
        if (!core_->capture.isOpen) return std::nullopt;
    }
    if (subscriberID_) {
        // Done without holding the lock, which the stream's callbacks take themselves.
        hub_.unsubscribe(*subscriberID_);
        subscriberID_.reset();
    }
    // The next capture must not receive audio recorded during this one.
    hub_.clearPreRoll();
    CapturedAudio result;
    std::shared_ptr<LiveCapture> live;
    QFuture<std::vector<float>> detected;
    {
        // Closing the capture and queueing the flush under one hold of the lock leaves no gap for
        // a late buffer: it was either queued before the flush or finds the capture closed.
        std::lock_guard lock(core_->lock);
        core_->capture.isOpen = false;
        result.buffers = std::exchange(core_->capture.buffers, {});
        live = std::exchange(core_->live, nullptr);
        detected = core_->vadWorker->run([vad = vadProcessor_, format = processingFormat_] {
            vad->flush(format);
            return vad->vadProbabilities();
        });
    }
    // The detector is at most a buffer or two behind the stream.
    detected.waitForFinished();
    result.format = processingFormat_;
    result.voiceProbabilities = detected.result();
    if (live) {
        // Queued behind every buffer the detector handed over.
        result.encoded = core_->encodeWorker->run(
            [live, buffers = result.buffers, format = result.format, probabilities = result.voiceProbabilities] {
                return live->encoder.finish(buffers, format, probabilities);
            });
    }
    return result;
}

// A time of 0 means not recorded. Nothing is given before startCapture() has noted the drain time
// and a first sample time is known, nor after stopCapture() has closed the state, so the latency
// has to be read while the capture is open.
std::optional<AudioRecorder::StartLatency> AudioRecorder::computeStartLatency(const CaptureState& state) {
    if (!state.isOpen || state.triggerHostTime == 0 || state.firstSampleHostTime == 0 || state.drainHostTime == 0)
        return std::nullopt;
    StartLatency latency;
    latency.headGapMs = roundedMs(hostTicksToMilliseconds(state.triggerHostTime, state.firstSampleHostTime));
    latency.keyToDrainMs = roundedMs(hostTicksToMilliseconds(state.triggerHostTime, state.drainHostTime));
    latency.uiPathMs = roundedMs(hostTicksToMilliseconds(state.triggerHostTime, state.captureEntryHostTime));
    latency.preRollMs = state.preRollMs;
    // Uses the rounded value, so a pre-roll shorter than half a millisecond also counts as a cold
    // start: 23 frames at 48 kHz are 0.48 ms and round to 0.
    latency.coldStart = state.preRollMs == 0;
    return latency;
}

std::optional<AudioRecorder::StartLatency> AudioRecorder::startLatency() const {
    std::lock_guard lock(core_->lock);
    return computeStartLatency(core_->capture);
}

// Returns a copy, the list of buffers included, so the caller can read it while the stream goes on
// appending.
AudioRecorder::CaptureState AudioRecorder::captureState() const {
    std::lock_guard lock(core_->lock);
    return core_->capture;
}

bool AudioRecorder::isCapturing() const {
    std::lock_guard lock(core_->lock);
    return core_->capture.isOpen;
}

// Supplies the Opus encoder to the overload below, which does the work and accepts any function of
// that shape.
AudioEncodeOutcome AudioRecorder::encodeRecording(const std::vector<PcmBuffer>& buffers, const AudioFormat& format,
                                                  const std::vector<float>& probabilities) {
    return encodeRecording(buffers, format, probabilities,
                           [](const std::vector<PcmBuffer>& b, qsizetype start, qsizetype end, std::int32_t rate,
                              float gain) { return OGGOpusEncoder::encode(b, start, end, rate, gain); });
}

// Trims first, because levels and encoding both work on the kept range. An empty `opusEncode`, or
// one that returns nothing, leads to the WAV fallback, and only when that gives nothing as well
// does the whole call fail.
AudioEncodeOutcome AudioRecorder::encodeRecording(const std::vector<PcmBuffer>& buffers, const AudioFormat& format,
                                                  const std::vector<float>& probabilities,
                                                  const OpusEncodeFunction& opusEncode) {
    qsizetype total = 0;
    for (const auto& buffer : buffers) total += buffer.frameLength();
    const double seconds = format.sampleRate > 0 ? double(total) / format.sampleRate : 0.0;
    qCInfo(log()).noquote() << QStringLiteral("Encoding: %1 buffers, %2 frames, %3s")
                                   .arg(buffers.size())
                                   .arg(total)
                                   .arg(seconds, 0, 'f', 2);

    const SpeechTrim trim = AudioConverter::trimSilence(probabilities, vadFrameSamples, total, speechThreshold);
    if (trim.kind == SpeechTrim::Kind::noSpeech) {
        qCInfo(log()).noquote() << "VAD: no speech detected, discarding";
        // No range was kept, so the levels describe the whole capture.
        const auto whole = AudioLevelProcessor::computeStats(buffers, 0, total, format.sampleRate);
        return AudioEncodeOutcome::noSpeech(whole.stats);
    }
    qsizetype start = 0;
    qsizetype end = total;
    if (trim.kind == SpeechTrim::Kind::fullRange) {
        qCInfo(log()).noquote() << "VAD: no data available, using full range";
    } else {
        start = trim.start;
        end = trim.end;
    }

    const auto measured = AudioLevelProcessor::computeStats(buffers, start, end, format.sampleRate);
    // A peak of 0.5 gives a gain of 1.9. At or below 0.001 the gain stays 1, so near-silence is
    // not blown up. The peak covers whole buffers, so a loud click outside the kept range also
    // lowers the gain.
    const float gain = measured.peak > 0.001f ? 0.95f / measured.peak : 1.0f;

    std::optional<QByteArray> bytes = opusEncode ? opusEncode(buffers, start, end, opusBitrate, gain) : std::nullopt;
    if (!bytes) {
        // The Opus encoder gets the gain as an argument, while the WAV path gets samples that are
        // already scaled. `start` and `end` still fit, as normalizeBuffers() keeps the buffers'
        // number and order.
        bytes = AudioConverter::encodeWAV(normalizeBuffers(buffers), format, start, end, fallbackSampleRate);
        if (!bytes) {
            qCCritical(log()).noquote() << "Failed to produce audio data";
            return AudioEncodeOutcome::encodingFailed();
        }
        qCCritical(log()).noquote() << "Opus encoding failed, falling back to WAV";
    }
    qCInfo(log()).noquote() << QStringLiteral("Audio encoded — %1 bytes (OGG/Opus)").arg(bytes->size());
    return AudioEncodeOutcome::success(AudioRecordingResult{*bytes, *bytes, measured.stats});
}

// Finds one peak over all buffers and scales them by the same factor, so loudness differences
// between buffers survive. A peak of 0.19 gives a factor of 5. Works on copies and leaves the
// input as it was.
std::vector<PcmBuffer> AudioRecorder::normalizeBuffers(const std::vector<PcmBuffer>& buffers) {
    float peak = 0.0f;
    for (const auto& buffer : buffers) {
        for (float s : buffer.channel(0)) peak = std::max(peak, std::fabs(s));
    }
    // Too quiet to scale; this also avoids dividing by zero when there are no samples at all.
    if (!(peak > 0.001f)) return buffers;
    const float gain = 0.95f / peak;
    std::vector<PcmBuffer> normalized;
    normalized.reserve(buffers.size());
    for (const auto& buffer : buffers) {
        if (!buffer.hasFloatData()) {
            // Kept in place: dropping it would shift everything after it against the trimmed range.
            normalized.push_back(buffer);
            continue;
        }
        // At least one channel, because channels[0] is accessed below whatever the buffer reports.
        std::vector<std::vector<float>> channels(size_t(std::max(1, buffer.channelCount())));
        for (int c = 0; c < int(channels.size()); ++c) {
            const auto source = buffer.channel(c);
            channels[size_t(c)].assign(source.begin(), source.end());
        }
        // Only channel 0 is scaled: it is the channel every later step reads.
        for (float& s : channels[0]) s *= gain;
        normalized.push_back(PcmBuffer::fromChannels(buffer.format().sampleRate, std::move(channels)));
    }
    return normalized;
}

}  // namespace murvo
