#pragma once

#include <QCoro/QCoroTask>

namespace murvo {

class PermissionProbe;

// The one place that checks and requests the three permissions, in their Linux meaning:
// - microphone: the sound server offers a usable capture source;
// - Accessibility: the accessibility bus is enabled and the X input extensions work
//   (to see the hotkey and to paste into other programs);
// - screen recording: the session is X11, where window images can be read.
// Every check reads the system afresh. Main thread.
class PermissionManager {
public:
    explicit PermissionManager(PermissionProbe& probe) : probe_(probe) {}

    bool isMicrophoneGranted();
    // No desktop prompt exists: answers the current state, logging "Microphone access
    // denied" when there is no usable source.
    QCoro::Task<bool> requestMicrophoneAccess();

    bool isAccessibilityGranted();
    // The half of Accessibility that the hotkey and pasting need: the X input extensions. The
    // other half, the accessibility bus, reads the fields and selections of other programs.
    bool hasKeyboardAccess();
    // The stand-in for the system prompt: switches the accessibility bus on. Programs
    // started before stay invisible to it until they restart.
    void promptAccessibility();

    bool isScreenRecordingGranted();
    // Nothing to ask for on X11; logs what is missing otherwise.
    void requestScreenRecording();

private:
    PermissionProbe& probe_;
};

}  // namespace murvo
