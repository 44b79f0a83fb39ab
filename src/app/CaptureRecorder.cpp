/*
 * Adapts the audio recorder to the pipeline's recorder interface. Trigger times go in as host
 * ticks, results come out repacked in the pipeline's own types, and a capture without an encode of
 * its own is encoded on a worker.
 */
#include "app/CaptureRecorder.h"

#include "audio/AudioRecorder.h"
#include "audio/HostTime.h"

#include <algorithm>

#include <QCoro/QCoroFuture>

namespace murvo {

CaptureRecorder::CaptureRecorder(AudioRecorder& recorder) : recorder_(recorder) {}

CaptureRecorder::~CaptureRecorder() { encoder_.drain(std::chrono::seconds(5)); }

quint64 CaptureRecorder::hostTicks(MonoTime time) {
    // Both count the same monotonic clock; only the unit may differ.
    const HostTimebase base = hostTimebase();
    // A negative time counts as 0, and 128 bits keep the product below from overflowing before it
    // is divided.
    const auto ns = static_cast<unsigned __int128>(std::max<qint64>(0, time.sinceOrigin.count()));
    // With numerator 125 and denominator 3, 1000 ns gives 1000 * 3 / 125 = 24 ticks; a numerator
    // of 0 divides by 1.
    return static_cast<quint64>(ns * base.denominator / std::max<std::uint32_t>(1, base.numerator));
}

void CaptureRecorder::startCapture(std::optional<MonoTime> trigger) {
    std::optional<HostTime> hostTrigger;
    if (trigger) hostTrigger = hostTicks(*trigger);
    recorder_.startCapture(hostTrigger);
}

std::optional<CapturedAudio> CaptureRecorder::stopCapture() {
    auto captured = recorder_.stopCapture();
    if (!captured) return std::nullopt;
    return CapturedAudio{std::move(captured->buffers), captured->format, std::move(captured->voiceProbabilities),
                         std::move(captured->encoded)};
}

std::optional<CaptureStartLatency> CaptureRecorder::computeStartLatency() {
    const auto latency = recorder_.startLatency();
    if (!latency) return std::nullopt;
    return CaptureStartLatency{latency->headGapMs, latency->keyToDrainMs, latency->uiPathMs, latency->preRollMs,
                               latency->coldStart};
}

QCoro::Task<AudioEncodeOutcome> CaptureRecorder::encodeRecording(CapturedAudio audio) {
    if (audio.encoded) co_return co_await *audio.encoded;
    // The task owns the audio by move, so the worker's buffers do not depend on this coroutine's
    // frame.
    auto future = encoder_.run([audio = std::move(audio)] {
        return AudioRecorder::encodeRecording(audio.buffers, audio.format, audio.voiceProbabilities);
    });
    co_return co_await future;
}

}  // namespace murvo
