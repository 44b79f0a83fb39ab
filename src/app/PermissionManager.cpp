/*
 * Translates the permission questions into fresh checks on PermissionProbe, and answers requests
 * by switching on what can be switched on and logging what cannot.
 */
#include "app/PermissionManager.h"

#include "platform/Log.h"
#include "platform/PermissionProbe.h"

namespace murvo {

namespace {
MURVO_LOG_CATEGORY(lc, "PermissionManager")
}  // namespace

bool PermissionManager::isMicrophoneGranted() { return probe_.hasUsableMicrophone(); }

QCoro::Task<bool> PermissionManager::requestMicrophoneAccess() {
    // Nothing is awaited, so the task finishes without suspending.
    const bool granted = isMicrophoneGranted();
    if (!granted) qCCritical(lc()) << "Microphone access denied";
    co_return granted;
}

bool PermissionManager::isAccessibilityGranted() {
    return probe_.isAccessibilityBusEnabled() && probe_.hasXInputExtensions();
}

bool PermissionManager::hasKeyboardAccess() { return probe_.hasXInputExtensions(); }

void PermissionManager::promptAccessibility() {
    // The halves are tested separately because isAccessibilityGranted() does not tell which one is
    // missing: the bus can be enabled from here, while absent X extensions are just reported.
    if (!probe_.isAccessibilityBusEnabled()) probe_.enableAccessibilityBus();
    if (!probe_.hasXInputExtensions()) {
        qCWarning(lc()) << "The display lacks XInput 2.2 or XTest; the hotkey and pasting cannot work here";
    }
}

bool PermissionManager::isScreenRecordingGranted() { return probe_.isX11Session(); }

void PermissionManager::requestScreenRecording() {
    if (!isScreenRecordingGranted()) {
        qCWarning(lc()) << "Screen context needs an X11 session; this session cannot share window images";
    }
}

}  // namespace murvo
