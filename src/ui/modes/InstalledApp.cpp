#include "ui/modes/InstalledApp.h"

#include "input/DesktopEntryIndex.h"

#include <QCollator>
#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>

namespace murvo {

namespace {

std::vector<InstalledApp>& cache() {
    static std::vector<InstalledApp> apps;
    return apps;
}

}  // namespace

const std::vector<InstalledApp>& InstalledApp::cached() { return cache(); }

void InstalledApp::setCached(std::vector<InstalledApp> apps) { cache() = std::move(apps); }

const InstalledApp* InstalledApp::find(const QString& bundleID) {
    for (const auto& app : cache()) {
        if (app.bundleID == bundleID) return &app;
    }
    return nullptr;
}

std::vector<InstalledApp> InstalledApp::fromIndex(const DesktopEntryIndex& index) {
    std::vector<InstalledApp> apps;
    for (const auto& [id, entry] : index.entries()) {
        // Entries hidden from menus are helpers and handlers, not applications a user picks.
        if (entry.noDisplay) continue;
        const QString name = DesktopEntryIndex::displayName(entry);
        apps.push_back({id, name.isEmpty() ? id : name, entry.icon});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(apps.begin(), apps.end(),
                     [&](const InstalledApp& a, const InstalledApp& b) { return collator.compare(a.name, b.name) < 0; });
    return apps;
}

void InstalledApp::preloadInBackground() {
    // Reading every desktop file takes a while on a full system; the list is only needed
    // once the user opens the picker. The pool waits for the scan at exit.
    QThreadPool::globalInstance()->start([] {
        auto apps = fromIndex(DesktopEntryIndex::scan());
        if (auto* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(app, [apps = std::move(apps)]() mutable { setCached(std::move(apps)); },
                                      Qt::QueuedConnection);
        }
    });
}

}  // namespace murvo
