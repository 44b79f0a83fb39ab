#pragma once

#include "input/DesktopEntryIndex.h"
#include "input/PasteRoute.h"
#include "platform/WindowSystem.h"

#include <QCoro/QCoroTask>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>

namespace murvo {

class UserDefaults;

// The application identifier of a window: its desktop-file id without ".desktop", case kept,
// from _GTK_APPLICATION_ID where an installed desktop file has that id,
// _KDE_NET_WM_DESKTOP_FILE, or WM_CLASS matched to an installed desktop file (StartupWMClass,
// then file name); else _GTK_APPLICATION_ID or the WM_CLASS class as it is. The one
// place that computes it: the installed-application list uses the same ids.
std::optional<QString> applicationIdentifier(const DesktopWindow& window, const DesktopEntryIndex& entries);

// Whether an application is a terminal (it pastes with Ctrl+Shift+V): its desktop file lists
// the TerminalEmulator category, else its WM_CLASS is one of the known terminals'.
bool isTerminalApplication(const QString& identifier, const QString& wmClass, const DesktopEntryIndex& entries);

// How a window's application takes a paste. The X terminals of old (xterm, rxvt and their kin)
// and gvim paste the PRIMARY selection with Shift+Insert and take Ctrl+Shift+V as a plain ^V;
// other terminals paste the clipboard with Ctrl+Shift+V; Emacs scrolls on Ctrl+V and yanks the
// clipboard on Shift+Insert; everything else pastes with Ctrl+V.
PasteRoute pasteRouteOf(const DesktopWindow& window, bool terminal);

// Where the desktop's windows and applications are read from, and which process is ours.
struct AppLookup {
    WindowSystem& windows;
    const DesktopEntryIndex& entries;
    std::int32_t ownPid = 0;

    // The desktop's windows, the installed applications (scanned once) and this process.
    static AppLookup desktop();
};

// The target application of one dictation.
struct ActiveApp {
    QString bundleID;
    QString displayName;
    std::int32_t pid = 0;
    bool isTerminal = false;
    PasteRoute pasteRoute = PasteRoute::controlV;
    // The page address of a browser's front tab, filled in later.
    std::optional<QString> browserURL;

    struct WindowInfo {
        std::uint64_t windowID = 0;
        QRect bounds;
    };

    static std::optional<std::int32_t> pidForBundleID(const AppLookup& lookup, const QString& bundleID);
    // The application's frontmost window larger than 50 × 50 pixels.
    static std::optional<WindowInfo> frontWindowInfo(const AppLookup& lookup, std::int32_t pid);
    // The window of `app` to read the screen context from: the desktop's active window when it
    // is the application's (whatever toolkit drew it, with or without a process id), else the
    // application's front window; each larger than 50 × 50 pixels.
    static std::optional<WindowInfo> targetWindow(const AppLookup& lookup, const ActiveApp& app);
    // The frame of the front application's front window; nothing when this program is in
    // front or the application has no such window. May block: a lookup of the desktop.
    static std::optional<QRect> frontmostWindowFrame(const AppLookup& lookup);
};

// The application in front: the active window's application unless it is this program or
// has no identifier, else the owner of the first window of another program, front to back.
std::optional<ActiveApp> currentActiveApp(const AppLookup& lookup);

// Counts a dictation started in an application ("screenOCRAppUsageCount") and keeps its
// latest name ("screenOCRAppUsageNames").
void recordScreenOCRUsage(UserDefaults& defaults, const QString& bundleID, const QString& displayName);

}  // namespace murvo
