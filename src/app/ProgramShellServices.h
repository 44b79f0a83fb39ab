#pragma once

#include "pipeline/ShellServices.h"

namespace murvo {

class PermissionManager;
class UpdatePort;
class WindowPort;

// What the pipeline asks of the shell: the updater's flags and actions, the main window and
// the permissions.
class ProgramShellServices final : public ShellServices {
public:
    ProgramShellServices(UpdatePort& updates, WindowPort& windows, PermissionManager& permissions);

    bool isUpdateRequired() const override;
    bool isReadyToInstall() const override;
    void installAndRelaunch(bool userInitiated) override;
    void triggerBackgroundCheck() override;
    bool canUpdateItself() const override;
    QString manualUpdateText() const override;
    void showMainWindow() override;
    MicrophoneAuthorization microphoneAuthorization() const override;
    QCoro::Task<bool> requestMicrophoneAccess() override;
    void showAccessibilityTrustPrompt() override;

private:
    UpdatePort& updates_;
    WindowPort& windows_;
    PermissionManager& permissions_;
};

}  // namespace murvo
