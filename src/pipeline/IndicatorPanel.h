#pragma once

#include "pipeline/ModeSource.h"
#include "pipeline/RecordingState.h"
#include "platform/Clock.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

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
    // The typing row of silent input, its field emptied and holding the keyboard.
    virtual void showTyping(const std::optional<QString>& modeName) = 0;
    // Gives the keyboard back to the application in front; the capsule stays where it is.
    virtual void releaseKeyboard() {}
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

    // The capsule's mode menu: the modes it offers (asked each time it opens), and what a
    // pick of one of them or of the automatic item does.
    struct ModeMenuHooks {
        std::function<std::vector<ModeSnapshot>()> modes;
        std::function<void(const ModeSnapshot&)> picked;
        std::function<void()> automatic;
    };
    virtual void setModeMenuHooks(ModeMenuHooks /*hooks*/) {}
    // Closes the mode menu if it is open.
    virtual void closeModeMenu() {}
};

}  // namespace murvo
