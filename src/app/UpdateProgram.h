#pragma once

#include "app/UpdateManager.h"
#include "app/UpdateWindow.h"
#include "platform/DesktopNotifier.h"
#include "platform/UserIdleProbe.h"

#include <QString>
#include <QUrl>

#include <memory>

namespace murvo {

class UserDefaults;

// The key compiled in (base64; empty when the build was given none). Releases are trusted by this
// key alone: nothing in the user's settings names another.
QString builtInUpdatePublicKey();

// The release feed: "api/v1/releases/linux" under the service's address.
QUrl builtInUpdateFeedURL();

// The real update manager with its release updater, notifier and dialog window.
struct UpdateProgram {
    std::unique_ptr<Updater> updater;
    std::unique_ptr<DesktopNotifier> notifier;
    std::unique_ptr<UserIdleProbe> idleProbe;
    std::unique_ptr<UpdateManager> manager;
    std::unique_ptr<UpdateWindow> window;
};

struct UpdateProgramOptions {
    UserDefaults* defaults = nullptr;       // the relaunch markers; none: UserDefaults::standard()
    // The raw 32-byte key releases must be signed with; empty: the built-in key. Only a test
    // composing the program gives another.
    QByteArray publicKey;
    QUrl feedURL;                           // empty: builtInUpdateFeedURL()
    DesktopNotifier* notifier = nullptr;    // none: the desktop's notifier
    std::function<bool()> isMainWindowVisible;
    // A modal window or the onboarding window is open; none: a modal window of the program, or
    // the onboarding window as `isOnboardingWindowVisible` tells.
    std::function<bool()> hasBlockingWindow;
    std::function<bool()> isOnboardingWindowVisible;
    // Seconds since the last keyboard or pointer input; none: the X server's idle time. Where
    // neither can tell, the user counts as active, so an update installs by itself only after
    // waiting a day.
    std::function<double()> userIdleSeconds;
    // The folder a new version replaces; empty: the folder above the program's bin/ when it
    // holds the release marker ".murvo-release". Without one the manager has no updater: the
    // program was installed some other way (a package) and does not replace itself.
    QString installDir;
};

std::unique_ptr<UpdateProgram> makeUpdateProgram(UpdateProgramOptions options);

}  // namespace murvo
