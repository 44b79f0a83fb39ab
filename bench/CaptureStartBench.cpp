// How soon a dictation capture has audio, against the running sound server (run it under
// scripts/with-test-desktop, whose virtual microphone delivers audio at once):
//   scripts/with-test-desktop build-test/bench/murvo_bench --benchmark_filter=CaptureStart
//
// standby:1 — "alwaysListening" on: the stream already runs and the capture opens with pre-roll.
// standby:0 — the capture starts the stream itself, and its end stops it again.
//
// The measured time is from opening the capture to its first buffer (pre-roll counts).
// Counters, averaged over the iterations:
//   open_ms        time spent inside startCapture (waiting for the stream included)
//   first_live_ms  opening → the first buffer that arrived after startCapture returned
//   head_gap_ms    press → first sample of the recording (negative: the pre-roll reaches back)
//   pre_roll_ms    length of the pre-roll
#include "audio/AudioDeviceManager.h"
#include "audio/AudioRecorder.h"
#include "audio/AudioStreamHub.h"
#include "data/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "platform/linux/PulseAudioServer.h"

#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace murvo {
namespace {

using SteadyClock = std::chrono::steady_clock;

double msSince(SteadyClock::time_point t) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - t).count();
}

template <typename P>
bool waitFor(P done, std::chrono::milliseconds timeout) {
    const auto until = SteadyClock::now() + timeout;
    while (!done()) {
        if (SteadyClock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

void BM_CaptureStartToFirstBuffer(benchmark::State& state) {
    QLoggingCategory::setFilterRules(QStringLiteral("*.info=false\n*.warning=false"));
    const bool standby = state.range(0) != 0;
    PulseAudioServer server;
    if (!server.capture().isAvailable()) {
        state.SkipWithError("no sound server (run under scripts/with-test-desktop)");
        return;
    }
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath("defaults.json"));
    defaults.setValue(QString::fromLatin1(keys::alwaysListening), standby);
    AudioDeviceManager devices(server.devices(), defaults, defaultClock());
    auto hub = std::make_unique<AudioStreamHub>(server.capture(), devices, defaults);
    if (standby) {
        hub->startStandby();
        if (!waitFor([&] { return hub->ringBuffer().totalFrames() >= 48000 / 2; }, std::chrono::seconds(5))) {
            state.SkipWithError("the standing stream delivers no audio");
            return;
        }
    }
    auto recorder = std::make_unique<AudioRecorder>(*hub);

    double openMs = 0, firstLiveMs = 0, headGapMs = 0, preRollMs = 0;
    for (auto _ : state) {
        const HostTime trigger = hostTimeNow();
        const auto opened = SteadyClock::now();
        recorder->startCapture(trigger);
        openMs += msSince(opened);
        const std::size_t atReturn = recorder->captureState().buffers.size();
        if (!waitFor([&] { return !recorder->captureState().buffers.empty(); }, std::chrono::seconds(5))) {
            state.SkipWithError("no audio within 5 s");
            break;
        }
        state.SetIterationTime(msSince(opened) / 1000.0);
        if (!waitFor([&] { return recorder->captureState().buffers.size() > atReturn; }, std::chrono::seconds(5))) {
            state.SkipWithError("no live audio within 5 s");
            break;
        }
        firstLiveMs += msSince(opened);
        if (const auto latency = recorder->startLatency()) {
            headGapMs += latency->headGapMs;
            preRollMs += latency->preRollMs;
        }
        (void)recorder->stopCapture();
        // Without standby the stream stops with the capture; let it, so the next one starts cold.
        if (!standby) (void)hub->waitForLifecycle(std::chrono::seconds(5));
        // Let the ring fill again, as between two dictations.
        if (standby) std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["open_ms"] = benchmark::Counter(openMs, avg);
    state.counters["first_live_ms"] = benchmark::Counter(firstLiveMs, avg);
    state.counters["head_gap_ms"] = benchmark::Counter(headGapMs, avg);
    state.counters["pre_roll_ms"] = benchmark::Counter(preRollMs, avg);
    recorder.reset();
    hub.reset();
}

BENCHMARK(BM_CaptureStartToFirstBuffer)
    ->ArgName("standby")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
}  // namespace murvo
