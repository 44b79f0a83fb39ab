#pragma once

#include "input/SubmitRequest.h"
#include "pipeline/DictationRecorder.h"
#include "pipeline/ModeSource.h"
#include "pipeline/TargetAppProbe.h"
#include "platform/Clock.h"
#include "platform/Job.h"

#include <QDateTime>

#include <memory>
#include <optional>

namespace murvo {

// One dictation from the key press to the end of its job: where its text goes, what
// surrounds it, its timings and its place in the job chain. Shared by the orchestrator and
// the background steps that fill it in; compared by identity.
class DictationFlow {
public:
    explicit DictationFlow(quint64 id) : id(id) {}
    DictationFlow(const DictationFlow&) = delete;
    DictationFlow& operator=(const DictationFlow&) = delete;

    const quint64 id;

    std::optional<TargetApp> activeApp;
    Job<FocusSnapshot> startFocusTask;
    std::optional<ResolvedMode> resolvedMode;
    std::optional<QString> screenContext;
    TargetSelection selection;
    std::optional<QDateTime> recordingStartTime;
    // The same moment on the monotonic clock; durations are measured from it.
    std::optional<MonoTime> recordingStartMonoTime;
    std::optional<MonoTime> triggerHostTime;
    std::optional<CaptureStartLatency> startLatency;
    Job<> screenContextTask;
    Job<> task;
    Job<> predecessor;
    bool isEnded = false;
    // A silent input; it never takes a Return request.
    bool isTyping = false;
    // Return pressed during the dictation: pressed for the user after the insertion. A later
    // press replaces it.
    std::optional<SubmitRequest> submit;

    std::optional<QString> modeName() const {
        if (!resolvedMode) return std::nullopt;
        return resolvedMode->mode.name;
    }
};

using DictationFlowPtr = std::shared_ptr<DictationFlow>;

}  // namespace murvo
