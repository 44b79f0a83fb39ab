#pragma once

#include "app/MainWindowManager.h"

#include <functional>
#include <memory>

namespace murvo {

class AudioDeviceManager;
class AudioStreamHub;
class AuthManager;
class LaunchAtLogin;
class MurvoAPIClient;
class NotificationCenter;
class PermissionManager;
class ReduceMotionSetting;
class SecureInputMonitor;
class SpeechServiceClient;
class TextPasteboard;
class UpdateManager;
class UpdateWindow;

// What the main and onboarding windows are built from in the running program.
class DesktopPanels;

struct ProgramWindowSources {
    UserDefaults* defaults = nullptr;
    Clock* clock = nullptr;
    NotificationCenter* notifications = nullptr;
    PermissionManager* permissions = nullptr;
    UpdateManager* updates = nullptr;
    UpdateWindow* updateWindow = nullptr;
    SecureInputMonitor* secureInput = nullptr;
    AuthManager* auth = nullptr;
    AudioDeviceManager* devices = nullptr;
    AudioStreamHub* hub = nullptr;
    MurvoAPIClient* client = nullptr;
    SpeechServiceClient* speech = nullptr;
    TextPasteboard* pasteboard = nullptr;
    ReduceMotionSetting* reduceMotion = nullptr;  // none: full motion
    LaunchAtLogin* launchAtLogin = nullptr;
    DesktopPanels* panels = nullptr;  // none: no panel to open, no notification server known
    // While onboarding practises, the dictation hotkey goes to the given handler (none: back to
    // dictation).
    std::function<void(std::function<void()>)> setOnboardingHotkeyHandler;
};

// The program's window manager with every page of the main window and the onboarding flow.
std::unique_ptr<MainWindowManager> makeProgramMainWindows(ProgramWindowSources sources);

}  // namespace murvo
