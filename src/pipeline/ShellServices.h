#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace murvo {

enum class MicrophoneAuthorization { notDetermined, authorized, denied, restricted };

// What the pipeline needs of the application shell: the update manager's flags and
// actions, the main window and the two permissions.
class ShellServices {
public:
    virtual ~ShellServices() = default;

    // The installed version is below the minimum the service requires.
    virtual bool isUpdateRequired() const = 0;
    // A downloaded update waits to be installed.
    virtual bool isReadyToInstall() const = 0;
    virtual void installAndRelaunch(bool userInitiated) = 0;
    // Looks for an update in the background; returns at once.
    virtual void triggerBackgroundCheck() = 0;
    // Whether this install updates itself; without, the text that says how to update it.
    virtual bool canUpdateItself() const { return true; }
    virtual QString manualUpdateText() const { return {}; }

    // Brings the main window (or onboarding, while it is incomplete) forward.
    virtual void showMainWindow() = 0;

    virtual MicrophoneAuthorization microphoneAuthorization() const = 0;
    // Asks the user once when not yet determined; answers whether capture is allowed.
    virtual QCoro::Task<bool> requestMicrophoneAccess() = 0;
    // Shows the desktop's prompt for the accessibility permission.
    virtual void showAccessibilityTrustPrompt() = 0;
};

}  // namespace murvo
