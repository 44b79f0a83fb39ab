#pragma once

#include "ui/main/SidebarTab.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>

namespace murvo {

// How the main window hosts one page. The page's root Item declares `property var model` and
// fills its parent.
struct MainPageSource {
    QUrl qml;  // empty: a plain placeholder page shows instead
    // State kept across page switches, made once per window (optional).
    std::function<QObject*(QObject* parent)> makeKept;
    // The page's model, made afresh each time the page is shown (optional: the page gets none).
    std::function<QObject*(QObject* kept, QObject* parent)> makeModel;
    // The signed-in user changed (after a sign-in and after a sign-out): the kept state reloads
    // for the new user (optional).
    std::function<void(QObject* kept)> authChanged;
};

using MainPageSources = std::map<SidebarTab, MainPageSource>;

// A view of the application shell that the window content lays out: its QML file, the name of
// the property that takes its model, and the model.
struct MainShellView {
    QUrl qml;
    QString property = QStringLiteral("model");
    QObject* model = nullptr;
};

// What the window content reads of the application shell: the permission flags (re-read while
// the content is on screen), the update state and the secure-input culprit, with the views that
// show them. The shell's owner implements it over the program's managers.
class MainContentShell : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool micGranted() const = 0;
    virtual bool accessibilityGranted() const = 0;
    virtual bool screenRecordingGranted() const = 0;
    // The content came on screen: refresh now, then poll. Left the screen: polling stops.
    virtual void startPermissionPolling() = 0;
    virtual void stopPermissionPolling() = 0;

    // The service requires a newer version: the blocking screen covers the window.
    virtual bool isUpdateRequired() const = 0;
    // An update downloads, waits for its install or restarts.
    virtual bool hasUpdateBanner() const = 0;
    // Another program holds secure keyboard input.
    virtual bool hasSecureInputBanner() const = 0;

    virtual MainShellView permissionBanner() const = 0;
    virtual MainShellView updateBanner() const = 0;
    virtual MainShellView secureInputBanner() const = 0;
    virtual MainShellView updateOverlay() const = 0;

signals:
    void permissionsChanged();
    void updateRequiredChanged();
    void updateStateChanged();
    void secureInputChanged();
};

}  // namespace murvo
