// Voice detection and encoding of a finished capture, per length of audio.
//
// BM_VoiceDetection reports the time per second of audio (sec_per_audio_sec).
// BM_EncodeRecording reports its time as a ratio to encoding the same samples with libopus alone
// (opus_floor_ratio): the floor is the bare codec, without trimming, statistics, gain or Ogg pages.
#include "audio/AudioConverter.h"
#include "audio/AudioRecorder.h"
#include "audio/NoiseProcessor.h"
#include "audio/OGGOpusEncoder.h"

#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <opus/opus.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <random>

namespace murvo {
namespace {

// Times voice detection, the encoding of a whole recording and the bare codec on the same
// synthetic dictation. capture() builds the device buffers for a length once and keeps them, so
// later benchmarks of that length read identical audio. The encoding benchmarks first run
// detection outside the timed loop. Its probabilities go both to encodeRecording and to
// keptSamples, which cuts the capture to the span the codec floor is measured on.
constexpr double kRate = 48000.0;

// The per-capture info lines would drown the table.
const bool quietLogs = [] {
    // Runs as the initialiser of a namespace-scope constant, so the filter is set without any
    // benchmark calling it.
    QLoggingCategory::setFilterRules(QStringLiteral("*.info=false"));
    return true;
}();

// A spoken sentence from espeak-ng at 48 kHz; a syllable-like modulated tone when the tools are
// not installed, so the benchmark still runs.
std::vector<float> sentence() {
    QTemporaryDir dir;
    const QString wav = dir.filePath("s.wav");
    const QString raw = dir.filePath("s.f32");
    QProcess speak;
    speak.start("espeak-ng", {"-v", "en-us", "-s", "150", "-w", wav, "Please send the quarterly report to the whole team before Friday afternoon."});
    // The result is not checked: a tool that is missing shows up below as a raw file that cannot
    // be opened, which leads to the fallback tone.
    speak.waitForFinished(30000);
    QProcess convert;
    // Headerless mono 32-bit floats, so the file's bytes can be copied straight into a float
    // vector.
    convert.start("sox", {wav, "-r", "48000", "-c", "1", "-b", "32", "-e", "floating-point", "-t", "raw", raw});
    convert.waitForFinished(30000);
    QFile file(raw);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        // The division drops an incomplete last sample: 10 bytes give 2 samples, and only 8 bytes
        // are copied.
        std::vector<float> samples(size_t(bytes.size()) / sizeof(float));
        std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
        if (!samples.empty()) return samples;
    }
    std::vector<float> fallback(size_t(4.5 * kRate));
    for (size_t i = 0; i < fallback.size(); ++i) {
        const double t = double(i) / kRate;
        // The 4 Hz sine is clipped at zero, which gives 125 ms bursts of a 180 Hz tone with 125 ms
        // of silence between them.
        fallback[i] = float(0.4 * std::max(0.0, std::sin(2 * M_PI * 4 * t)) * std::sin(2 * M_PI * 180 * t));
    }
    return fallback;
}

// `seconds` of dictation: half a second of room noise, then the sentence repeated with short
// pauses, ending in noise; delivered as 1024-frame device buffers.
const std::vector<PcmBuffer>& capture(int seconds) {
    // Map entries stay in place when others are added, so references handed out earlier remain
    // valid.
    static std::map<int, std::vector<PcmBuffer>> cache;
    auto found = cache.find(seconds);
    if (found != cache.end()) return found->second;
    static const std::vector<float> speech = sentence();
    const size_t total = size_t(seconds * kRate);
    std::vector<float> samples;
    samples.reserve(total);
    samples.resize(size_t(0.5 * kRate), 0.0f);
    while (samples.size() < total) {
        samples.insert(samples.end(), speech.begin(), speech.end());
        samples.resize(samples.size() + size_t(0.4 * kRate), 0.0f);
    }
    // The loop may stop in mid-sentence or beyond the total, so the end is cut and refilled with
    // zeros. For 5 s, that cuts to 216,000 samples and pads to 240,000.
    samples.resize(total - size_t(0.5 * kRate));
    samples.resize(total, 0.0f);
    // The fixed seed repeats the same noise in each run. It is added to the whole signal, so the
    // pauses are not pure zeros.
    std::mt19937 engine(7);
    std::normal_distribution<float> noise(0.0f, 0.001f);
    for (auto& s : samples) s += noise(engine);

    std::vector<PcmBuffer> buffers;
    for (size_t at = 0; at < samples.size(); at += 1024) {
        // The last buffer may be short: 240,000 samples make 234 full buffers and one of 384.
        const size_t to = std::min(samples.size(), at + 1024);
        buffers.push_back(PcmBuffer::mono(std::vector<float>(samples.begin() + qsizetype(at), samples.begin() + qsizetype(to))));
    }
    return cache.emplace(seconds, std::move(buffers)).first->second;
}

// Feeds one new processor in capture order and reads its probabilities only after the flush; the
// processed audio itself is dropped.
std::vector<float> probabilitiesOf(const std::vector<PcmBuffer>& buffers) {
    NoiseProcessor processor;
    for (const auto& buffer : buffers) processor.process(buffer);
    processor.flush(AudioFormat{});
    return processor.vadProbabilities();
}

// The codec alone over samples [start, end) with the program's settings.
void opusAlone(const std::vector<float>& samples) {
    int error = 0;
    OpusEncoder* encoder = opus_encoder_create(48000, 1, OPUS_APPLICATION_VOIP, &error);
    opus_encoder_ctl(encoder, OPUS_SET_COMPLEXITY(3));
    unsigned char packet[4000];
    std::vector<float> frame(960);
    for (size_t at = 0; at < samples.size(); at += 960) {
        const size_t n = std::min<size_t>(960, samples.size() - at);
        // Clears the previous frame, so a short last frame is padded with silence up to the 960
        // samples passed to the encoder.
        std::fill(frame.begin(), frame.end(), 0.0f);
        std::copy_n(samples.begin() + qsizetype(at), n, frame.begin());
        // The 68-byte limit caps a 20 ms packet at 27.2 kbit/s.
        benchmark::DoNotOptimize(opus_encode_float(encoder, frame.data(), 960, packet, 68));
    }
    opus_encoder_destroy(encoder);
}

std::vector<float> keptSamples(const std::vector<PcmBuffer>& buffers, const std::vector<float>& probabilities) {
    std::vector<float> all;
    for (const auto& b : buffers) all.insert(all.end(), b.channel(0).begin(), b.channel(0).end());
    const auto trim = AudioConverter::trimSilence(probabilities, 480, qsizetype(all.size()), 0.9f);
    // Without detected speech the whole capture is kept; otherwise the range includes start and
    // excludes end.
    const qsizetype start = trim.kind == SpeechTrim::Kind::speech ? trim.start : 0;
    const qsizetype end = trim.kind == SpeechTrim::Kind::speech ? trim.end : qsizetype(all.size());
    return {all.begin() + start, all.begin() + end};
}

void BM_VoiceDetection(benchmark::State& state) {
    const int seconds = int(state.range(0));
    const auto& buffers = capture(seconds);
    for (auto _ : state) {
        // A new processor for each pass keeps detector state from carrying over; its construction
        // and flush are part of the measured time.
        NoiseProcessor processor;
        for (const auto& buffer : buffers) benchmark::DoNotOptimize(processor.process(buffer));
        processor.flush(AudioFormat{});
    }
    // The inverted rate is time divided by audio length: 150 ms per pass over 30 s gives 0.005.
    state.counters["sec_per_audio_sec"] =
        benchmark::Counter(double(seconds), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_EncodeRecording(benchmark::State& state) {
    const int seconds = int(state.range(0));
    const auto& buffers = capture(seconds);
    const auto probabilities = probabilitiesOf(buffers);
    const AudioFormat format{};
    double encodeSeconds = 0.0;
    for (auto _ : state) {
        // Timed by hand with the clock the floor uses, so that the two can be divided.
        const auto t0 = std::chrono::steady_clock::now();
        auto outcome = AudioRecorder::encodeRecording(buffers, format, probabilities);
        encodeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(outcome);
        if (outcome.kind != AudioEncodeOutcome::Kind::success) state.SkipWithError("no speech in the benchmark capture");
    }
    // Outside the timed loop: the floor, best of three.
    const auto kept = keptSamples(buffers, probabilities);
    // Starts above any real duration, so the first pass replaces it; the minimum is the run least
    // disturbed by other work.
    double floor = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        opusAlone(kept);
        floor = std::min(floor, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    // A mean of 12 ms against a floor of 10 ms gives 1.2.
    state.counters["opus_floor_ratio"] = (encodeSeconds / double(state.iterations())) / floor;
    state.counters["sec_per_audio_sec"] =
        benchmark::Counter(double(seconds), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_OpusAlone(benchmark::State& state) {
    const auto& buffers = capture(int(state.range(0)));
    const auto kept = keptSamples(buffers, probabilitiesOf(buffers));
    for (auto _ : state) opusAlone(kept);
}

BENCHMARK(BM_VoiceDetection)->Arg(5)->Arg(30)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeRecording)->Arg(5)->Arg(30)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpusAlone)->Arg(5)->Arg(30)->Arg(120)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace murvo


