#pragma once

#include <QString>

#include <vector>

namespace murvo {

class DesktopEntryIndex;

// One installed application that a mode can be bound to: its application id (the desktop-file
// id, as the front-application lookup reports it), its display name and its icon (a theme
// icon name or an absolute path; empty for none).
struct InstalledApp {
    QString bundleID;
    QString name;
    QString icon;

    // The list the application picker shows: filled once by the launch scan, empty before it.
    // Main thread only.
    static const std::vector<InstalledApp>& cached();
    static void setCached(std::vector<InstalledApp> apps);
    // Scans the desktop files on a worker thread and publishes the result on the main thread.
    static void preloadInBackground();
    // The applications of `index` that menus show, ordered by name without regard to case.
    static std::vector<InstalledApp> fromIndex(const DesktopEntryIndex& index);
    // The cached application with that id, or null.
    static const InstalledApp* find(const QString& bundleID);
};

}  // namespace murvo
