#pragma once

#include "pipeline/RecordingState.h"
#include "platform/Clock.h"

#include <QString>

#include <functional>
#include <optional>

namespace murvo {

class RecordingIndicatorViewModel;

// The floating capsule as the pipeline drives it. The panel owns the capsule's view model and
// writes its state when it shows, updates or dismisses the capsule.
class IndicatorPanel {
public:
    virtual ~IndicatorPanel() = default;

    virtual RecordingIndicatorViewModel& viewModel() = 0;

    // Creates the capsule window invisible and off-screen, so the first dictation shows at once.
    virtual void prime() = 0;
    virtual void update(const RecordingState& state, const std::optional<QString>& modeName) = 0;
    virtual void showRecording() = 0;
    // A notice in the capsule for `duration`; neutral selects the calm look over the error look.
    virtual void showNotice(const QString& message, bool neutral, Duration duration) = 0;
    virtual void showPrompt(const QString& title, const QString& message, const QString& actionLabel,
                            std::function<void()> onAction) = 0;
    // Hides the capsule; a prompt that was showing reports its dismissal.
    virtual void dismiss(bool animated) = 0;
    virtual void shake() = 0;
    // Places the capsule again after its content changed.
    virtual void reposition() = 0;
    // Moves the capsule to the front window's screen; clears followQueryInFlight when done.
    virtual void followActiveScreen() = 0;
    virtual bool followQueryInFlight() const = 0;
    virtual void setFollowQueryInFlight(bool inFlight) = 0;

    // Polled for the level bars while recording.
    virtual void setPeakLevelProvider(std::function<float()> provider) = 0;
    virtual void setOnPromptDismissed(std::function<void()> callback) = 0;
};

}  // namespace murvo
