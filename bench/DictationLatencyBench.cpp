// How long a dictation spends on our side around the dictate request, against a loopback
// service that answers at once:
//   build-test/bench/murvo_bench --benchmark_filter=DictationLatency
//
// Per recording length (5, 30 and 120 s of speech-like audio) and way of encoding (streamed 0:
// trimmed and encoded whole after the stop; streamed 1: encoded while recording, as the program
// does, so the stop only finishes the last frames), counters averaged over the iterations:
//   stop_to_first_byte_ms  end of the recording → the service reads the request's first byte
//                          (encoding, vocabulary, messages, request building and sending)
//   reply_to_paste_ms      the service's last reply byte → the paste (decoding, validation,
//                          the turn, the record and the paste)
//   request_kib            size of the request body
//   frames_left_at_stop    streamed: 20 ms frames the stop still had to encode
#include "audio/AudioRecorder.h"
#include "audio/StreamingEncoder.h"
#include "data/SettingsKeys.h"
#include "pipeline/DictationProcessor.h"
#include "pipeline/InsertTargetProbe.h"
#include "pipeline/PolishService.h"
#include "pipeline/RecordingIndicatorViewModel.h"
#include "pipeline/RecordingOrchestrator.h"
#include "pipeline/SpeechServiceClient.h"
#include "pipeline/TextInserter.h"
#include "pipeline/TranscriptionService.h"
#include "platform/UserDefaults.h"
#include "platform/fake/MemorySecretStore.h"
#include "service/HttpSession.h"
#include "service/KeychainManager.h"
#include "service/MurvoAPIClient.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace murvo {
namespace {

using Steady = std::chrono::steady_clock;

// Expects the earlier point first; the result is negative if b lies before a.
double msBetween(Steady::time_point a, Steady::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// A loopback HTTP/1.1 service on its own thread: answers every request with one dictate
// reply, noting when each request's first byte arrived and when its reply was sent.
class LoopbackService {
public:
    // The port is left at zero, so the kernel picks a free one, and getsockname reads it back
    // before the thread starts. The socket is already listening when the constructor returns, so a
    // client may connect before run() reaches accept.
    LoopbackService() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started in the constructor body, when all members are initialised, because run() uses
        // the mutex and the lists declared after the thread.
        thread_ = std::thread([this] { run(); });
    }
    ~LoopbackService() {
        // Set before the listener is shut down, so the accept loop finds it set whichever way it
        // wakes.
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        // Once the accept thread has ended, no connection or worker can be added to the lists
        // walked below.
        thread_.join();
        std::lock_guard lock(mutex_);
        // Shutting down a connection ends a blocked recv in serve(). The descriptors are closed
        // only after the joins, so their numbers cannot be reused while a worker still holds them.
        for (int connection : connections_) ::shutdown(connection, SHUT_RDWR);
        for (auto& worker : workers_) worker.join();
        for (int connection : connections_) ::close(connection);
    }
    int port() const { return port_; }

    // The times and size of one request and its reply. Both times come from the steady clock, so
    // they can be compared with stamps taken on the benchmark's thread.
    struct Exchange {
        Steady::time_point firstByte;
        Steady::time_point replied;
        size_t bodyBytes = 0;
    };
    // Returns a copy made under the lock, because a connection's worker writes the value.
    Exchange last() {
        std::lock_guard lock(mutex_);
        return last_;
    }

private:
    // Each connection on a thread of its own: the client keeps connections open and may
    // send the next request (a usage event) on another one.
    void run() {
        while (!stopping_) {
            const int connection = ::accept(listener_, nullptr, nullptr);
            // Shutting down the listener in the destructor makes accept fail, which ends the
            // thread.
            if (connection < 0) return;
            std::lock_guard lock(mutex_);
            connections_.push_back(connection);
            workers_.emplace_back([this, connection] { serve(connection); });
        }
    }

    // Handles the requests of one connection in turn, one pass of the outer loop for each. Bytes
    // read beyond the current request stay in the buffer for the next pass; the worker returns
    // when recv reports a closed connection or an error.
    void serve(int connection) {
        std::string buffer;
        char chunk[65536];
        while (true) {
            Exchange exchange;
            bool started = false;
            size_t headerEnd = std::string::npos;
            size_t total = 0;
            while (true) {
                // The position is kept once found, so further body chunks do not cause another
                // search.
                if (headerEnd == std::string::npos) headerEnd = buffer.find("\r\n\r\n");
                if (headerEnd != std::string::npos) {
                    const auto at = buffer.find("Content-Length: ");
                    // The header name and its separator are 16 characters, and stoul stops at the
                    // line's end. A match beyond the header end belongs to the body and is
                    // ignored, so the length is then 0.
                    const size_t bodyLength = at == std::string::npos || at > headerEnd ? 0 : std::stoul(buffer.substr(at + 16));
                    // The 4 is the blank-line separator: headers ending at 200 with a body of
                    // 1,000 bytes make a request of 1,204 bytes.
                    total = headerEnd + 4 + bodyLength;
                    exchange.bodyBytes = bodyLength;
                    if (buffer.size() >= total) break;
                }
                const ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
                if (n <= 0) return;
                // Stamped when the first chunk arrives on an empty buffer, before the rest of a
                // long body has been received.
                if (!started && buffer.empty()) {
                    exchange.firstByte = Steady::now();
                    started = true;
                }
                buffer.append(chunk, static_cast<size_t>(n));
            }
            // A request whose first bytes came in along with the previous one never reaches the
            // stamp above, so it gets the time at which it was found complete.
            if (!started) exchange.firstByte = Steady::now();
            // Has to be read before the request is erased. The space at the end of the 21
            // characters keeps longer paths from matching.
            const bool isDictate = buffer.compare(0, 21, "POST /api/v1/dictate ") == 0;
            // Removes only this request, leaving the start of a following one in place.
            buffer.erase(0, total);
            static const std::string body =
                R"({"outcome":"polished","transcript":"send the quarterly figures to the team before friday","likelyNoSpeech":false,)"
                R"("text":"Send the quarterly figures to the team before Friday.","polish":{"provider":"p","model":"m","latencyMs":300},)"
                R"("serverTiming":{"authMs":1,"sttMs":200,"polishMs":300,"totalMs":510}})";
            // The length is computed from the body, since the connection stays open and the client
            // needs it to know where the reply ends.
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                      std::to_string(body.size()) + "\r\n\r\n" + body;
            ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
            // Taken once send has returned, so the time spent handing the reply to the kernel is
            // not counted as the client's.
            exchange.replied = Steady::now();
            // Other requests, such as usage events, get the same reply but must not replace the
            // times of the dictation.
            if (isDictate) {
                std::lock_guard lock(mutex_);
                last_ = exchange;
            }
        }
    }

    int listener_ = -1;
    int port_ = 0;
    // Atomic because the destructor sets it while the accept thread reads it.
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<int> connections_;
    std::vector<std::thread> workers_;
    Exchange last_;
};

// --- The desktop, stood in for: nothing is shown, recorded or read ---------------------------

class NoRecorder : public DictationRecorder {
public:
    void startCapture(std::optional<MonoTime>) override {}
    std::optional<CapturedAudio> stopCapture() override { return std::nullopt; }
    std::optional<CaptureStartLatency> computeStartLatency() override { return std::nullopt; }
    // The benchmark puts its own encoding job into the job input, so this recorder has no audio to
    // encode and reports a failure if asked.
    QCoro::Task<AudioEncodeOutcome> encodeRecording(CapturedAudio) override { co_return AudioEncodeOutcome::encodingFailed(); }
};
class NoAudio : public AudioControls {
public:
    void prewarm() override {}
    void releaseUnusedPrewarm() override {}
    float takePeakLevel() override { return 0; }
    bool inputIsBluetooth() const override { return false; }
    void play(SoundEffect) override {}
    void applySystemVolumeMode() override {}
    void restoreSystemVolume() override {}
};
// Reports a restored session at once, so no wait for signing in enters the measured times.
class SignedIn : public ServiceAccount {
public:
    bool isAuthenticated() const override { return true; }
    bool hasRestoredSession() const override { return true; }
    QCoro::Task<void> awaitRestoredSession() override { co_return; }
    void refreshProfileIfStale() override {}
    void signIn(bool) override {}
    QCoro::Task<void> warmUpDictate() override { co_return; }
};
// Reports no required update and a microphone already authorised, so neither gives a reason to
// hold up a dictation.
class NoShell : public ShellServices {
public:
    bool isUpdateRequired() const override { return false; }
    bool isReadyToInstall() const override { return false; }
    void installAndRelaunch(bool) override {}
    void triggerBackgroundCheck() override {}
    void showMainWindow() override {}
    MicrophoneAuthorization microphoneAuthorization() const override { return MicrophoneAuthorization::authorized; }
    QCoro::Task<bool> requestMicrophoneAccess() override { co_return true; }
    void showAccessibilityTrustPrompt() override {}
};
// Draws nothing, but owns a view model because the interface hands one out by reference. Callbacks
// passed to it are dropped, so no prompt action or dismissal ever comes back.
class NoPanel : public IndicatorPanel {
public:
    explicit NoPanel(Clock& clock) : model_(clock) {}
    RecordingIndicatorViewModel& viewModel() override { return model_; }
    void prime() override {}
    void update(const RecordingState&, const std::optional<QString>&) override {}
    void showRecording() override {}
    void showTyping(const std::optional<QString>&) override {}
    void showNotice(const QString&, bool, Duration) override {}
    void showPrompt(const QString&, const QString&, const QString&, std::function<void()>) override {}
    void dismiss(bool) override {}
    void shake() override {}
    void reposition() override {}
    void followActiveScreen() override {}
    bool followQueryInFlight() const override { return false; }
    void setFollowQueryInFlight(bool) override {}
    void setPeakLevelProvider(std::function<float()>) override {}
    void setOnPromptDismissed(std::function<void()>) override {}

private:
    RecordingIndicatorViewModel model_;
};
// Discards the key handlers, so no Esc or Enter press can interfere with a run.
class NoHotkeys : public HotkeyMonitorHooks {
public:
    bool isRunning() const override { return false; }
    void setOnEscPressed(std::function<void()>) override {}
    void setOnEnterPressed(std::function<bool(bool)>) override {}
};
class NoFocusTracker : public FocusTracker {
public:
    void setOnFocusChange(std::function<void()>) override {}
    void start() override {}
    void stop() override {}
};
// Answers each query at once with nothing: no app, selection, address or screen text. The request
// thus carries no context from the desktop, and the times hold no waiting for one.
class NoTarget : public TargetAppProbe {
public:
    std::optional<TargetApp> currentActiveApp() override { return std::nullopt; }
    std::optional<FrontApplication> frontmostApplication() override { return std::nullopt; }
    qint64 ownProcessId() const override { return 1; }
    QCoro::Task<FocusSnapshot> captureFocus(qint64, bool) override { co_return FocusSnapshot{}; }
    QCoro::Task<TargetSelection> readSelection(qint64) override { co_return TargetSelection::none(); }
    QCoro::Task<std::optional<QString>> browserURL(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> captureScreenText(TargetApp) override { co_return std::nullopt; }
    void recordScreenTextUsage(const QString&, const QString&) override {}
};
class NoPasteboard : public TextPasteboard {
public:
    void writePlainText(const QString&) override {}
};
class NoInsertProbe : public InsertTargetProbe {
public:
    QCoro::Task<FocusSnapshot> captureInsertFocus(qint64) override { co_return FocusSnapshot{}; }
    QCoro::Task<std::optional<QString>> elementRole(AccessibleRef) override { co_return std::nullopt; }
    QCoro::Task<std::optional<AccessibleRef>> findWebArea(AccessibleRef) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> focusedValue(qint64) override { co_return std::nullopt; }
    // Reports the paste as landed without waiting, so no checking of the target adds to the time.
    QCoro::Task<PasteLanding> checkLanding(qint64, QString, MonoTime, std::optional<QString>, CancellationToken) override {
        co_return PasteLanding::landed;
    }
};
// Notes when the text would have been pasted.
class TimedInserter : public TextInserter {
public:
    QCoro::Task<void> insertViaClipboard(QString) override {
        // The stamp is the only effect; the text is dropped. It closes the span that starts with
        // the service's reply.
        pastedAt = Steady::now();
        co_return;
    }
    // No clipboard content was replaced, so there is nothing to put back.
    std::optional<PendingRestore> takePendingRestore() override { return std::nullopt; }
    void restoreAfterHold(const PendingRestore&, bool) override {}
    Steady::time_point pastedAt;
};
// Only satisfies the constructors of the transcription and polishing services; the dictate request
// goes through MurvoAPIClient instead. Its results are empty.
class UnusedSpeech : public SpeechServiceClient {
public:
    QCoro::Task<TranscriptionResult> transcribe(QByteArray, QString, std::optional<QString>, QStringList) override {
        co_return TranscriptionResult{};
    }
    QCoro::Task<PolishOutput> polish(PolishMessages, std::optional<QString>, std::optional<bool>) override {
        co_return PolishOutput{};
    }
};

// Speech-like audio: a tone whose loudness rises and falls four times a second.
CapturedAudio speech(double seconds) {
    constexpr double rate = 48000.0;
    std::vector<PcmBuffer> buffers;
    const auto total = static_cast<qsizetype>(seconds * rate);
    // Buffers of 4,800 samples last 0.1 s, so 5 s of audio make 50 of them.
    for (qsizetype start = 0; start < total; start += 4800) {
        std::vector<float> samples(4800);
        for (size_t i = 0; i < samples.size(); ++i) {
            // Time is counted from the start of the recording, not of the buffer, so the tone runs
            // on without a jump between buffers.
            const double t = double(start + qsizetype(i)) / rate;
            // The loudness factor moves between 0.2 and 1.0, so the amplitude stays between 0.06
            // and 0.3 and never reaches silence.
            samples[i] = float(0.3 * std::sin(2 * M_PI * 220 * t) * (0.6 + 0.4 * std::sin(2 * M_PI * 4 * t)));
        }
        buffers.push_back(PcmBuffer::mono(std::move(samples), rate));
    }
    // One probability for each complete detection frame, all set to 1, so the entire recording
    // counts as speech.
    const auto frames = static_cast<size_t>(total / AudioRecorder::vadFrameSamples);
    return CapturedAudio{std::move(buffers), AudioFormat::standard(rate, 1), std::vector<float>(frames, 1.0f)};
}

// Creates the application object that event processing needs, once per process. Qt keeps
// references to argc and argv, so they are static and outlive this call.
void ensureApplication() {
    static int argc = 1;
    static char name[] = "murvo_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.info=false\n*.warning=false\n*.critical=false"));
}

void BM_DictationLatency(benchmark::State& state) {
    ensureApplication();
    const double seconds = double(state.range(0));
    const bool streamed = state.range(1) != 0;
    Clock& clock = defaultClock();
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.json")));
    defaults.setValue(keys::speechLanguage, QStringLiteral("en-US"));
    auto secrets = std::make_shared<MemorySecretStore>();
    // The keychain manager reads from this in-memory store, so the client gets its token without
    // the desktop's keyring.
    secrets->put(SecretStore::Place::current, QStringLiteral("ai.murvo.keychain"), QStringLiteral("jwt-token"), "bench-token");
    KeychainManager keychain(secrets, defaults, QStringLiteral("ai.murvo.app"));
    // Declared before the session and the client, so it is destroyed after them and outlives their
    // connections.
    LoopbackService service;
    HttpSession session;
    const int port = service.port();
    MurvoAPIClient client(MurvoAPIClient::Dependencies{&session, &keychain, &clock,
                                                       [port] { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)); },
                                                       [] { return QStringLiteral("e30="); }, {}, {}});
    UnusedSpeech speechClient;
    TranscriptionService transcription(speechClient);
    PolishService polishing(speechClient);
    NoTarget target;
    NoInsertProbe insertProbe;
    TimedInserter inserter;

    // Holds plain pointers; the objects behind them are declared before the processor and
    // therefore outlive it.
    DictationProcessor::Dependencies p;
    p.clock = &clock;
    p.defaults = &defaults;
    p.client = &client;
    p.transcription = &transcription;
    p.polishing = &polishing;
    p.targetProbe = &target;
    p.insertProbe = &insertProbe;
    p.inserter = &inserter;
    p.localization = [] { return LocalizationBundle(); };
    DictationProcessor processor(p);

    NoRecorder recorder;
    NoAudio audio;
    SignedIn account;
    NoShell shell;
    NoPanel panel(clock);
    NoHotkeys hotkeys;
    NoFocusTracker focus;
    NoPasteboard pasteboard;
    // Filled by position, so the order has to follow the fields of the struct.
    RecordingOrchestrator::Dependencies d{&clock, &defaults, &recorder, &audio, &account, &shell, &panel, &hotkeys,
                                          &focus, &target, &pasteboard, &processor, nullptr, {}};
    // Built once before the loop, so generating the tone is not measured and each iteration
    // encodes the same audio.
    const CapturedAudio captured = speech(seconds);

    double toFirstByte = 0;
    double toPaste = 0;
    double requestBytes = 0;
    double framesLeft = 0;
    quint64 nextId = 1;
    for (auto _ : state) {
        // A fresh orchestrator each time, so no dictation waits for the spacing after the last.
        RecordingOrchestrator orchestrator(d);
        auto flow = std::make_shared<DictationFlow>(nextId++);
        // The recording: what the live encoder has done by the time the key comes up.
        auto live = std::make_shared<StreamingEncoder>(captured.format.sampleRate);
        if (streamed) {
            qsizetype received = 0;
            size_t given = 0;
            for (const PcmBuffer& buffer : captured.buffers) {
                live->appendSamples(buffer);
                received += buffer.frameLength();
                // Counts the detection frames completed so far, limited to the probabilities that
                // exist. If a frame were 480 samples, each buffer of 4,800 would complete ten.
                const size_t complete = std::min(size_t(received / AudioRecorder::vadFrameSamples), captured.voiceProbabilities.size());
                // Passes on only the probabilities not yet given, so the encoder receives each one
                // once and in order.
                live->appendProbabilities(std::span<const float>(captured.voiceProbabilities).subspan(given, complete - given));
                given = complete;
                // Called after each buffer and its probabilities, so the encoder progresses in
                // steps as it would during a live recording.
                live->advance();
            }
        }
        // Taken after the live encoding and before the job below is started: work done while
        // recording is left out, and whatever remains for the stop is counted.
        const Steady::time_point stopped = Steady::now();
        RecordingJobInput input;
        // Both branches yield the same kind of outcome. The streamed one finishes an encoder that
        // has already been fed the audio; the other does the whole encoding here, inside the time
        // to the first byte. The encoder is shared with the job so that its frame count can be
        // read afterwards.
        input.encoding = Job<AudioEncodeOutcome>::start([captured, live, streamed](CancellationToken) -> QCoro::Task<AudioEncodeOutcome> {
            if (streamed) co_return live->finish(captured.buffers, captured.format, captured.voiceProbabilities);
            co_return AudioRecorder::encodeRecording(captured.buffers, captured.format, captured.voiceProbabilities);
        });
        input.duration = std::chrono::milliseconds(qint64(seconds * 1000));
        input.stopTime = clock.wallNow();
        input.stopMonoTime = clock.monotonicNow();
        // The job refers to the orchestrator, flow and input of this iteration, so they must stay
        // alive until it ends. The loop below waits for that while processing the events the job
        // depends on.
        Job<> job = Job<>::start([&](CancellationToken token) -> QCoro::Task<void> {
            co_await processor.processRecording(orchestrator, flow, input, token);
        });
        while (!job.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const LoopbackService::Exchange exchange = service.last();
        toFirstByte += msBetween(stopped, exchange.firstByte);
        // Subtracts a stamp of the service's thread from one of the inserter; both use the same
        // steady clock.
        toPaste += msBetween(exchange.replied, inserter.pastedAt);
        requestBytes += double(exchange.bodyBytes);
        // Read after the job has ended, because finish() determines the count.
        if (streamed) framesLeft += double(live->framesEncodedAtFinish());
    }
    // The last usage event still needs the client and the service.
    while (processor.reportsInFlight() > 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const double n = double(state.iterations());
    state.counters["stop_to_first_byte_ms"] = toFirstByte / n;
    state.counters["reply_to_paste_ms"] = toPaste / n;
    state.counters["request_kib"] = requestBytes / n / 1024.0;
    // Left out for whole encoding, where the live encoder is never fed.
    if (streamed) state.counters["frames_left_at_stop"] = framesLeft / n;
}
// Three lengths with two ways of encoding make six cases of eight iterations. Real time is used
// because waiting for the service takes hardly any processor time.
BENCHMARK(BM_DictationLatency)
    ->ArgNames({"seconds", "streamed"})
    ->ArgsProduct({{5, 30, 120}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(8);

}  // namespace
}  // namespace murvo
