/*
 * Gives the shell one place to ask about updates, the main window and permissions, and passes the
 * calls on to the component in charge. It stores no answers, so each query reflects the present
 * state, and it holds references only, so those components must outlive it.
 */
#include "app/ProgramShellServices.h"

#include "app/PermissionManager.h"
#include "app/UpdatePort.h"
#include "app/WindowPort.h"

namespace murvo {

ProgramShellServices::ProgramShellServices(UpdatePort& updates, WindowPort& windows, PermissionManager& permissions)
    : updates_(updates), windows_(windows), permissions_(permissions) {}

bool ProgramShellServices::isUpdateRequired() const { return updates_.isUpdateRequired(); }

bool ProgramShellServices::isReadyToInstall() const { return updates_.isReadyToInstall(); }

void ProgramShellServices::installAndRelaunch(bool userInitiated) { updates_.installAndRelaunch(userInitiated); }

void ProgramShellServices::triggerBackgroundCheck() { updates_.checkInBackground(); }

bool ProgramShellServices::canUpdateItself() const { return updates_.canUpdateItself(); }

// The namespace is needed: the member hides the free function of the same name, and an unqualified
// call would call itself without end.
QString ProgramShellServices::manualUpdateText() const { return murvo::manualUpdateText(); }

void ProgramShellServices::showMainWindow() { windows_.showMainWindow(); }

// Asked afresh at each call, so the answer can change between two calls as devices come and go.
MicrophoneAuthorization ProgramShellServices::microphoneAuthorization() const {
    // The desktop never asks: a usable input device is the whole permission.
    return permissions_.isMicrophoneGranted() ? MicrophoneAuthorization::authorized : MicrophoneAuthorization::denied;
}

QCoro::Task<bool> ProgramShellServices::requestMicrophoneAccess() { co_return co_await permissions_.requestMicrophoneAccess(); }

void ProgramShellServices::showAccessibilityTrustPrompt() { permissions_.promptAccessibility(); }

}  // namespace murvo
