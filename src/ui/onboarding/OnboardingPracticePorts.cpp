/*
 * Builds the functions through which the practice dictation reaches the recorder, the speech
 * services, the vocabulary and the sounds. Some are handed over from the backend as they are; the
 * others are lambdas over a recorder, services and an encoding executor made for this set of
 * ports.
 */
#include "ui/onboarding/OnboardingPracticePorts.h"

#include "audio/AudioRecorder.h"
#include "audio/AudioStreamHub.h"
#include "audio/SoundEffectPlayer.h"
#include "data/DictionaryTerms.h"
#include "pipeline/PolishService.h"
#include "pipeline/TranscriptionService.h"
#include "platform/SerialExecutor.h"

#include <QCoro/QCoroFuture>

#include <memory>

namespace murvo {

OnboardingRecordingManager::Ports makeOnboardingPracticePorts(OnboardingPracticeBackend backend) {
    // Owned by the ports: they live as long as the manager that holds them.
    struct Pieces {
        // Both pointers are dereferenced here, so the hub and the speech client must be set before
        // the ports are made.
        explicit Pieces(OnboardingPracticeBackend& b)
            : recorder(*b.hub), transcription(*b.speech), polish(*b.speech), encoder(QStringLiteral("OnboardingEncoding")) {}
        AudioRecorder recorder;
        TranscriptionService transcription;
        PolishService polish;
        SerialExecutor encoder;
    };
    // The lambdas share this one set, so copying the ports copies no recorder. A processing run
    // holds such a copy, which keeps the pieces alive until it ends, even if the manager goes
    // first.
    auto pieces = std::make_shared<Pieces>(backend);
    OnboardingRecordingManager::Ports ports;
    ports.isMicrophoneGranted = backend.isMicrophoneGranted;
    ports.requestMicrophoneAccess = backend.requestMicrophoneAccess;
    ports.startCapture = [pieces] { pieces->recorder.startCapture(); };
    ports.stopCapture = [pieces] { return pieces->recorder.stopCapture(); };
    ports.encode = [pieces](AudioRecorder::CapturedAudio audio) -> QCoro::Task<AudioEncodeOutcome> {
        // A capture that already carries its encoding is only waited for; its buffers are not
        // encoded a second time.
        if (audio.encoded) co_return co_await *audio.encoded;
        auto future = pieces->encoder.run([audio = std::move(audio)] {
            return AudioRecorder::encodeRecording(audio.buffers, audio.format, audio.voiceProbabilities);
        });
        co_return co_await future;
    };
    // Without this function the port stays empty, and the manager carries on with an empty
    // vocabulary.
    if (backend.modelContext) {
        ports.vocabulary = [modelContext = backend.modelContext,
                            usageCounts = backend.usageCounts]() -> QCoro::Task<OnboardingRecordingManager::Vocabulary> {
            OnboardingRecordingManager::Vocabulary vocabulary;
            // Asked for on every run, not once at set-up. A null context gives no prompt, no words
            // and no groups.
            ModelContext* context = modelContext();
            if (!context) co_return vocabulary;
            vocabulary.glossary = co_await DictionaryTerms::glossaryText(*context);
            vocabulary.rankedWords = DictionaryTerms::rankedUserWords(*context, usageCounts ? usageCounts() : QHash<QString, qint64>());
            const std::vector<CategorizedTerms> categorized = co_await DictionaryTerms::categorizedTerms(*context);
            for (const CategorizedTerms& terms : categorized)
                vocabulary.groups.append(VocabularyGroup{terms.category, terms.words});
            co_return vocabulary;
        };
    }
    ports.transcribe = [pieces](QByteArray audio, QString language, std::optional<QString> prompt, QStringList words) {
        return pieces->transcription.transcribe(std::move(audio), std::move(language), std::move(prompt), std::move(words));
    };
    ports.polish = [pieces](PolishRequest request) { return pieces->polish.polish(std::move(request)); };
    ports.setOnboardingRequests = backend.setOnboardingRequests;
    // The hub is captured as a plain pointer and must outlive every copy of the ports.
    ports.takePeakLevel = [hub = backend.hub] { return hub->takePeakLevel(); };
    if (backend.sounds)
        ports.playSound = [sounds = backend.sounds](bool started) {
            sounds->play(started ? SoundEffectPlayer::Effect::recordingStart : SoundEffectPlayer::Effect::recordingStop);
        };
    return ports;
}

}  // namespace murvo
