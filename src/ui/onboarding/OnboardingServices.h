#pragma once

#include <functional>

class QObject;

namespace murvo {

class Clock;
class NotificationCenter;
class OnboardingAccount;
class ReduceMotionSetting;
class UserDefaults;
class HotkeyRecorderViewModel;

// What the onboarding's view models use of the program. The permission checks are the shared
// permission manager's (isAccessibilityGranted, promptAccessibility, isScreenRecordingGranted,
// requestScreenRecording, isMicrophoneGranted); `setHotkeyHandler` stores the process-wide
// callback that takes the dictation hotkey's presses while a step listens to it (the menu-bar
// view model's onboardingHotkeyHandler; an empty function clears it).
struct OnboardingServices {
    UserDefaults* defaults = nullptr;
    NotificationCenter* center = nullptr;
    Clock* clock = nullptr;
    OnboardingAccount* account = nullptr;
    ReduceMotionSetting* reduceMotion = nullptr;  // absent: full motion

    std::function<bool()> isAccessibilityTrusted;
    // Whether the hotkey and pasting work (the X input extensions), so that what Accessibility
    // still lacks is only the reading of other programs' fields; unset: they do not.
    std::function<bool()> hasKeyboardAccess;
    bool keysWork() const { return hasKeyboardAccess && hasKeyboardAccess(); }
    std::function<void()> promptAccessibility;
    std::function<void(std::function<void()>)> setHotkeyHandler;
    std::function<bool()> hasScreenRecording;
    std::function<void()> requestScreenRecording;
    std::function<bool()> isMicrophoneGranted;
    std::function<void()> openMicrophoneSettings;
    // The shortcut recorder of the hotkey step (absent: the step offers no recorder).
    std::function<HotkeyRecorderViewModel*(QObject* parent)> makeHotkeyRecorder;

    // An inert rendering: nothing is stored, posted, requested or polled.
    bool isPreview = false;
};

}  // namespace murvo
