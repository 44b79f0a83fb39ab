#pragma once

#include "audio/AudioEncodeOutcome.h"
#include "audio/AudioRecorder.h"
#include "data/VocabularyGroup.h"
#include "pipeline/PolishService.h"
#include "pipeline/TranscriptionResult.h"
#include "platform/Job.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace murvo {

class Clock;
class SoundWaveModel;
class Timer;
class UserDefaults;

// The onboarding's one practice dictation: record a sentence on the shared input stream,
// encode it, transcribe and polish it with the onboarding marker on every request, and show
// the text. Nothing is inserted, kept in the history or reported. Main thread; encoding and
// requests run wherever their ports run them, and a result that comes back after a cancel or a
// newer recording is dropped (generation counter plus cancellation).
class OnboardingRecordingManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ stateName NOTIFY stateChanged)
    Q_PROPERTY(QString resultText READ resultText NOTIFY stateChanged)
    Q_PROPERTY(bool isTranscriptFallback READ isTranscriptFallback NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(double level READ level NOTIFY levelChanged)
    Q_PROPERTY(QObject* waveView READ waveViewObject CONSTANT)

public:
    enum class State { idle, recording, processing, completed, error, micDenied };
    enum class ResultSource { polished, transcriptFallback };

    struct Vocabulary {
        std::optional<QString> glossary;  // the transcription prompt
        QStringList rankedWords;          // the transcription word list
        QList<VocabularyGroup> groups;    // appended to the polish rules
    };

    // What the practice uses of the program. Missing functions count as "nothing there".
    struct Ports {
        std::function<bool()> isMicrophoneGranted;
        std::function<QCoro::Task<bool>()> requestMicrophoneAccess;
        std::function<void()> startCapture;
        std::function<std::optional<AudioRecorder::CapturedAudio>()> stopCapture;
        // Runs off the main thread.
        std::function<QCoro::Task<AudioEncodeOutcome>(AudioRecorder::CapturedAudio)> encode;
        // Absent when the store has no context: no prompt, no words, no vocabulary block.
        std::function<QCoro::Task<Vocabulary>()> vocabulary;
        std::function<QCoro::Task<TranscriptionResult>(QByteArray audio, QString language,
                                                       std::optional<QString> prompt, QStringList words)>
            transcribe;
        std::function<QCoro::Task<PolishOutput>(PolishRequest request)> polish;
        // Marks every service request as the onboarding's while on.
        std::function<void(bool)> setOnboardingRequests;
        // The stream's peak since the last read, reset by the read.
        std::function<float()> takePeakLevel;
        std::function<void(bool started)> playSound;
    };

    OnboardingRecordingManager(Ports ports, UserDefaults& defaults, Clock& clock, QObject* parent = nullptr);
    ~OnboardingRecordingManager() override;

    State state() const { return state_; }
    QString stateName() const;
    // The completed text, else empty. Messages are untranslated: the view looks them up.
    QString resultText() const { return state_ == State::completed ? text_ : QString(); }
    ResultSource resultSource() const { return source_; }
    bool isTranscriptFallback() const { return state_ == State::completed && source_ == ResultSource::transcriptFallback; }
    QString errorMessage() const { return state_ == State::error ? text_ : QString(); }
    // The live level for the wave, 0 when not recording.
    double level() const { return level_; }

    // The level bars the practice capsule shows; the level timer moves them while recording.
    SoundWaveModel& waveView() const { return *waveView_; }
    QObject* waveViewObject() const;

    // The one action of the button, the capsule's confirm and the hotkey: start, stop, or
    // start again, by state. Returns when that has finished (after a stop, when processing ended).
    QCoro::Task<void> toggle();
    // Abandons whatever runs and returns to idle.
    void cancel();

signals:
    void stateChanged();
    void levelChanged();

private:
    QCoro::Task<void> start();
    QCoro::Task<void> stop();
    void beginCapture();
    // What a processing ends with: a message for the user, or a text.
    struct Outcome {
        std::optional<QString> error;
        QString text;
        ResultSource source = ResultSource::polished;
    };
    // Static: it keeps running on its own copies should the manager go away meanwhile.
    // `stale` ends it early (no further request) once the run was cancelled or replaced.
    static QCoro::Task<std::optional<Outcome>> process(Ports ports, QString speechLanguage, AudioRecordingResult result,
                                                       std::function<bool()> stale);
    void setState(State state, QString text = {}, ResultSource source = ResultSource::polished);
    void startLevelTimer();
    void resetLevel();

    Ports ports_;
    UserDefaults& defaults_;
    Clock& clock_;
    State state_ = State::idle;
    QString text_;
    ResultSource source_ = ResultSource::polished;
    double level_ = 0;
    qint64 runID_ = 0;
    bool permissionRequestInFlight_ = false;
    std::unique_ptr<Timer> levelTimer_;
    SoundWaveModel* waveView_ = nullptr;  // a child
    Job<> processing_;
};

}  // namespace murvo
