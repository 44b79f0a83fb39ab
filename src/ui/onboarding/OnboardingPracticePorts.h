#pragma once

#include "ui/onboarding/OnboardingRecordingManager.h"

#include <QCoro/QCoroTask>
#include <QHash>

#include <functional>

namespace murvo {

class AudioStreamHub;
class ModelContext;
class SoundEffectPlayer;
class SpeechServiceClient;

// The program's pieces behind the practice dictation: its own recorder on the shared input
// stream, its own transcription and polish services over the shared speech client, and the
// user's vocabulary from the store.
struct OnboardingPracticeBackend {
    AudioStreamHub* hub = nullptr;
    SpeechServiceClient* speech = nullptr;
    SoundEffectPlayer* sounds = nullptr;  // optional
    // Switches the service client's onboarding marker header.
    std::function<void(bool)> setOnboardingRequests;
    // The store's context, or null when the program has no store.
    std::function<ModelContext*()> modelContext;
    // A copy of the dictionary's per-word usage counts.
    std::function<QHash<QString, qint64>()> usageCounts;
    std::function<bool()> isMicrophoneGranted;
    std::function<QCoro::Task<bool>()> requestMicrophoneAccess;
};

OnboardingRecordingManager::Ports makeOnboardingPracticePorts(OnboardingPracticeBackend backend);

}  // namespace murvo
