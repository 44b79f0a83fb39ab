/*
 * Runs the practice dictation as a state machine: one press starts a capture, the next stops it
 * and sends the audio through encoding, transcription and polishing, ending in a text or a
 * message. Everything outside is reached through the ports. Starting a capture, cancelling and
 * destruction all raise the run number; a coroutine remembers the number it began with and
 * compares it after waiting, so a late answer cannot change the state. During a recording a
 * repeating timer carries the input level to the wave.
 */
#include "ui/onboarding/OnboardingRecordingManager.h"

#include "data/SettingsKeys.h"
#include "indicator/SoundWaveModel.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

#include <QPointer>
#include <QRandomGenerator>

#include <chrono>

namespace murvo {

using namespace std::chrono_literals;

namespace {
const QLoggingCategory& practiceLog() {
    static const QLoggingCategory& category = logCategory("OnboardingRecording");
    return category;
}

constexpr auto levelInterval = 40ms;
const char* const noSpeechMessage = "沒聽到聲音，請再試一次。";
const char* const incompleteMessage = "錄音沒有完成，請再試一次。";
const char* const connectionMessage = "連線未完成，請再試一次。";

// Switches the onboarding marker off again however the processing ends.
struct OnboardingRequestsScope {
    explicit OnboardingRequestsScope(const std::function<void(bool)>& set) : set_(set) {
        if (set_) set_(true);
    }
    ~OnboardingRequestsScope() {
        if (set_) set_(false);
    }
    std::function<void(bool)> set_;
};
}  // namespace

OnboardingRecordingManager::OnboardingRecordingManager(Ports ports, UserDefaults& defaults, Clock& clock, QObject* parent)
    : QObject(parent), ports_(std::move(ports)), defaults_(defaults), clock_(clock), waveView_(new SoundWaveModel(this)) {
    waveView_->setRestingShape(true);
}

QObject* OnboardingRecordingManager::waveViewObject() const { return waveView_; }

OnboardingRecordingManager::~OnboardingRecordingManager() {
    // Raised before the cancel, so a run that resumes during it already finds itself stale while
    // the object still exists.
    ++runID_;
    processing_.cancel();
}

QString OnboardingRecordingManager::stateName() const {
    switch (state_) {
    case State::idle: return QStringLiteral("idle");
    case State::recording: return QStringLiteral("recording");
    case State::processing: return QStringLiteral("processing");
    case State::completed: return QStringLiteral("completed");
    case State::error: return QStringLiteral("error");
    case State::micDenied: return QStringLiteral("micDenied");
    }
    return {};
}

void OnboardingRecordingManager::setState(State state, QString text, ResultSource source) {
    // Setting the same state, text and source again sends no signal. Callers that pass only a
    // state clear the previous text through the default arguments.
    if (state == state_ && text == text_ && source == source_) return;
    state_ = state;
    text_ = std::move(text);
    source_ = source;
    emit stateChanged();
}

QCoro::Task<void> OnboardingRecordingManager::toggle() {
    switch (state_) {
    case State::idle:
    case State::error: co_await start(); break;
    case State::recording: co_await stop(); break;
    case State::completed:
        // Returns to idle first, so the old text is gone before the new capture or the microphone
        // question begins.
        cancel();
        co_await start();
        break;
    // A press is ignored in both states. Processing ends by itself or by cancel, while micDenied
    // is left only through cancel.
    case State::processing:
    case State::micDenied: break;
    }
}

QCoro::Task<void> OnboardingRecordingManager::start() {
    if (state_ == State::recording || state_ == State::processing) co_return;
    if (ports_.isMicrophoneGranted && ports_.isMicrophoneGranted()) {
        beginCapture();
        co_return;
    }
    // The state does not change while the question is open, so the check at the top cannot catch a
    // second press; this flag does.
    if (permissionRequestInFlight_) co_return;
    const qint64 run = runID_;
    permissionRequestInFlight_ = true;
    QPointer<OnboardingRecordingManager> self(this);
    // A missing request function counts as a refusal and leads to micDenied.
    const bool granted = ports_.requestMicrophoneAccess ? co_await ports_.requestMicrophoneAccess() : false;
    // The manager may have been destroyed during the wait, so this test must come before any
    // member is touched.
    if (!self) co_return;
    permissionRequestInFlight_ = false;
    // A cancel while the question was open (the step was left): the answer no longer matters.
    if (runID_ != run) co_return;
    if (granted) beginCapture();
    else setState(State::micDenied);
}

void OnboardingRecordingManager::beginCapture() {
    // From here on, results that belong to an earlier number are stale.
    ++runID_;
    if (ports_.startCapture) ports_.startCapture();
    setState(State::recording);
    if (ports_.playSound) ports_.playSound(true);
    startLevelTimer();
    qCInfo(practiceLog) << "Onboarding recording started";
}

void OnboardingRecordingManager::startLevelTimer() {
    resetLevel();
    // Gives each recording a different starting point for the wave's noise, from 0 to 1000, as
    // bounded excludes its limit.
    waveView_->setNoiseTime(QRandomGenerator::global()->bounded(1001));
    levelTimer_ = clock_.createTimer();
    levelTimer_->setCallback([this] {
        const float level = ports_.takePeakLevel ? ports_.takePeakLevel() : 0.0f;
        waveView_->update(level);
        // The wave is updated on every tick, but the property's signal is sent only when the
        // number differs, so a steady level causes no needless notifications.
        if (level != level_) {
            level_ = level;
            emit levelChanged();
        }
    });
    levelTimer_->startRepeating(levelInterval);
}

// Used both before a recording and after it. The timer is only stopped here; the next
// startLevelTimer replaces it.
void OnboardingRecordingManager::resetLevel() {
    if (levelTimer_) levelTimer_->stop();
    waveView_->setSmoothedLevel(0);
    waveView_->layoutResting();
    if (level_ != 0) {
        level_ = 0;
        emit levelChanged();
    }
}

QCoro::Task<void> OnboardingRecordingManager::stop() {
    if (state_ != State::recording) co_return;
    // Changed before anything is awaited, so another press during the processing is ignored by
    // toggle.
    setState(State::processing);
    if (ports_.playSound) ports_.playSound(false);
    resetLevel();
    std::optional<AudioRecorder::CapturedAudio> captured = ports_.stopCapture ? ports_.stopCapture() : std::nullopt;

    // The number stays the one beginCapture gave out; only a cancel, a newer capture or
    // destruction makes it differ.
    const qint64 run = runID_;
    QPointer<OnboardingRecordingManager> self(this);
    // The job works on copies of the ports and the language, as the manager may disappear while a
    // request is under way.
    Ports ports = ports_;
    const QString speechLanguage = readSpeechLanguage(defaults_);
    processing_ = Job<>::start([self, run, ports, speechLanguage,
                                captured = std::move(captured)](CancellationToken token) mutable -> QCoro::Task<void> {
        // The pointer is tested first because the run number is read through it. The lambda refers
        // to this coroutine's frame, so it may be used only while the frame is waiting, as process
        // does.
        auto stale = [&] { return !self || token.isCancelled() || self->runID_ != run; };
        Outcome outcome;
        if (!captured || !ports.encode) {
            outcome.error = QString::fromUtf8(incompleteMessage);
        } else {
            const AudioEncodeOutcome encoded = co_await ports.encode(std::move(*captured));
            if (stale()) co_return;
            switch (encoded.kind) {
            case AudioEncodeOutcome::Kind::success:
                qCInfo(practiceLog, "Audio encoded: %ld bytes", static_cast<long>(encoded.result.sttData.size()));
            {
                std::optional<Outcome> processed = co_await process(ports, speechLanguage, encoded.result, stale);
                // No outcome means the run went stale inside process; the state then belongs to
                // whoever replaced it.
                if (!processed) co_return;
                outcome = std::move(*processed);
                break;
            }
            case AudioEncodeOutcome::Kind::noSpeech: outcome.error = QString::fromUtf8(noSpeechMessage); break;
            case AudioEncodeOutcome::Kind::encodingFailed: outcome.error = QString::fromUtf8(incompleteMessage); break;
            }
        }
        // Covers the wait for polishing, after which process makes no check of its own.
        if (stale()) co_return;
        if (outcome.error) {
            self->setState(State::error, *outcome.error);
        } else {
            qCInfo(practiceLog) << "Onboarding practice completed:" << redacted(outcome.text.left(50));
            self->setState(State::completed, outcome.text, outcome.source);
        }
    });
    // Keeps toggle from returning before the processing has ended.
    co_await processing_;
}

// Ends in one of three ways: nothing when the run is stale, a message when transcription fails or
// yields no words, otherwise a text. A failed polish is not an error, because the raw transcript
// can still be shown.
QCoro::Task<std::optional<OnboardingRecordingManager::Outcome>> OnboardingRecordingManager::process(
    Ports ports, QString speechLanguage, AudioRecordingResult result, std::function<bool()> stale) {
    Outcome outcome;
    Vocabulary vocabulary;
    if (ports.vocabulary) vocabulary = co_await ports.vocabulary();
    if (stale()) co_return std::nullopt;

    // Switched on only after the stale check, so a run cancelled during the vocabulary read never
    // touches the marker. Its destructor runs on each return below, which covers both requests.
    OnboardingRequestsScope marker(ports.setOnboardingRequests);
    // Keeps just the language part: "en-US" becomes "en" and "zh-TW" becomes "zh".
    const QString transcriptionLanguage = speechLanguage.left(2);
    TranscriptionResult transcript;
    bool transcribed = false;
    try {
        if (ports.transcribe) {
            transcript = co_await ports.transcribe(result.sttData, transcriptionLanguage, vocabulary.glossary,
                                                   vocabulary.rankedWords);
            transcribed = true;
        }
    } catch (const std::exception& error) {
        qCCritical(practiceLog) << "STT failed:" << error.what();
    }
    // Reached through a thrown exception as well as through a missing port; both show the
    // connection message.
    if (!transcribed) {
        outcome.error = QString::fromUtf8(connectionMessage);
        co_return outcome;
    }
    if (stale()) co_return std::nullopt;
    // A transcript of nothing but white space counts as silence. The trimming is for this test
    // only; the text goes on untrimmed.
    if (transcript.text.trimmed().isEmpty()) {
        outcome.error = QString::fromUtf8(noSpeechMessage);
        co_return outcome;
    }

    // Every Chinese code is polished as "zh-TW", so "zh-CN" becomes "zh-TW", while "en-US" stays
    // as it is.
    const QString polishLanguage = speechLanguage.startsWith(QLatin1String("zh")) ? QStringLiteral("zh-TW") : speechLanguage;
    PolishRequest request;
    request.transcript = transcript.text;
    request.speechCode = polishLanguage;
    request.vocabulary = vocabulary.groups;
    bool polished = false;
    try {
        if (ports.polish) {
            const PolishOutput output = co_await ports.polish(std::move(request));
            outcome.text = output.text;
            outcome.source = ResultSource::polished;
            polished = true;
        }
    } catch (const std::exception& error) {
        qCCritical(practiceLog) << "Polish failed, using raw transcript:" << error.what();
    }
    // Also taken when there is no polish port. The source tells the view that the text is the
    // unpolished transcript.
    if (!polished) {
        outcome.text = transcript.text;
        outcome.source = ResultSource::transcriptFallback;
    }
    co_return outcome;
}

void OnboardingRecordingManager::cancel() {
    // Raised whatever the state, so an answer to a microphone question that is still open is
    // ignored too.
    ++runID_;
    processing_.cancel();
    processing_ = {};
    permissionRequestInFlight_ = false;
    // Only a recording still has a capture to stop, since stop has already ended it before
    // processing. The test needs the old state and so must come before the change to idle.
    if (state_ == State::recording && ports_.stopCapture) {
        // The buffers are dropped unencoded.
        (void)ports_.stopCapture();
    }
    resetLevel();
    setState(State::idle);
}

}  // namespace murvo
