#pragma once

#include "data/UiLocalization.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

namespace murvo {

class HotkeyRecorderViewModel;


// What the settings page asks of the rest of the program, as plain calls the program's
// composition fills in. An unset hook does nothing (checks answer false).
struct SettingsSystem {
    // The three permissions, read afresh without asking the user.
    std::function<bool()> microphoneGranted;
    std::function<bool()> accessibilityGranted;
    std::function<bool()> screenRecordingGranted;
    // Asks for microphone access and answers whether it is granted now.
    std::function<QCoro::Task<bool>()> requestMicrophoneAccess;
    // The desktop's sound settings, where a missing microphone is plugged in, chosen or unmuted
    // (no desktop asks the user for one); unset where none is installed.
    std::function<void()> openSoundSettings;
    std::function<void()> promptAccessibility;
    std::function<void()> requestScreenRecording;

    // Whether the desktop tells anyone that another program holds the keyboard; without it
    // the secure-input warning has nothing to warn about and its section is not shown.
    std::function<bool()> secureInputReported;
    // Whether the program's notifications reach the user (the secure-input warning).
    std::function<QCoro::Task<bool>()> notificationsAuthorized;
    std::function<void()> openNotificationSettings;

    // The standing input stream for "alwaysListening".
    std::function<void()> startStandby;
    std::function<void()> stopStandby;
    // "showInDock" changed on the page.
    std::function<void(bool)> applyDockVisibility;

    // The shortcut recorder of the first section (created per page).
    std::function<HotkeyRecorderViewModel*(QObject* parent)> makeHotkeyRecorder;
    // Whether one of the program's own windows is the desktop's front window, as the window
    // manager tells it. While the recorder holds the keyboard the toolkit calls the program
    // inactive, so only this says whether the user went to another window. Unset: the
    // toolkit's state counts.
    std::function<bool()> programWindowInFront;

    // The interface texts that the page computes (defaults to the program's bundle).
    std::function<LocalizationBundle()> bundle;
    // The service's web domain named in the install-ping row (empty: the service address's host).
    QString serviceDomain;
    // Where crash and hang reports are kept, and what opens that folder for the user.
    QString diagnosticsFolder;
    std::function<void()> openDiagnosticsFolder;
};

}  // namespace murvo
