#pragma once

#include "app/LaunchHooks.h"
#include "app/SettingsSnapshotReport.h"
#include "app/StoreStartup.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QAction;

namespace murvo {

class AccountPort;
class AppDelegate;
class Clock;
class ModelContainer;
class CrashReporter;
class HotkeyPort;
class KeychainPort;
class MenuBarViewModel;
class NotificationCenter;
class OrchestratorPort;
class PermissionManager;
class PermissionProbe;
class SecureInputPort;
class ServiceClientPort;
class StatusItemController;
class UiLocalization;
class UpdatePort;
class UserDefaults;
class WindowPort;

// The application object: places and opens the model store and wires the shared
// components to it and to each other, in one fixed order of named steps. It also owns the
// program's opened-URL entry and the settings command.
class MurvoApp : public QObject {
    Q_OBJECT
public:
    // The scheme of the sign-in callback URLs the program accepts.
    static constexpr char kCallbackURLScheme[] = "murvo";

    // What construction reads and writes; tests pass their own.
    struct Environment {
        UserDefaults* defaults = nullptr;
        UiLocalization* localization = nullptr;
        NotificationCenter* notifications = nullptr;
        Clock* clock = nullptr;
        QString dataHome;  // $XDG_DATA_HOME
        StoreOpener openStore;
        StoreStartup::FileMover moveFile;  // empty: rename

        // The neighbouring subsystems; each one left empty gets a stand-in that does the
        // least (idle pipeline, no hotkeys, signed out, no updates, windows only logged,
        // every permission granted, no crash reporter).
        OrchestratorPort* orchestrator = nullptr;
        HotkeyPort* hotkeys = nullptr;
        AccountPort* account = nullptr;
        KeychainPort* keychain = nullptr;
        ServiceClientPort* serviceClient = nullptr;
        UpdatePort* updates = nullptr;
        WindowPort* windows = nullptr;
        SecureInputPort* secureInput = nullptr;
        PermissionProbe* permissionProbe = nullptr;
        CrashReporter* crashReporter = nullptr;
        LaunchHooks hooks;
        // Started by the desktop at login (the autostart entry's "--background"): the program
        // comes up in the tray without opening its window.
        bool launchedAtLogin = false;
        // Construction's jobs of other subsystems; an empty one is skipped.
        struct ConstructionHooks {
            // The open store reaches the pipeline before its hotkeys are wired.
            std::function<void(ModelContainer&)> attachStore;
            std::function<void(ModelContainer&)> startDictionaryUsageStats;
            std::function<void()> startAudioDeviceListener;
            std::function<void()> installSettingsSnapshotObserver;
            // Called only when onboarding is complete and "alwaysListening" is on.
            std::function<void()> startStandbyInputStream;
        } construction;
        // The settings snapshot's input device and hotkey text (see SettingsSnapshotReport).
        std::function<QCoro::Task<InputDeviceInfo>()> currentInputDevice;
        std::function<std::optional<QString>(const QByteArray& stored)> shortcutDisplayText;
        // The silent-input shortcut's key labels, joined (the status menu shows them).
        std::function<QString()> silentInputShortcut;
        QString legacySettingsPath;
        QString version;
        QString bundleIdentifier = QStringLiteral("ai.murvo.app");
        // The status menu's quit item.
        std::function<void()> quit;

        // The program's: standard defaults, shared localisation, $XDG_DATA_HOME, SQLite.
        static Environment standard();
    };

    explicit MurvoApp(Environment environment, QObject* parent = nullptr);
    ~MurvoApp() override;

    // The construction steps' names, in the order they run.
    QStringList constructionSteps() const;

    // Runs the construction steps in order, calling `onStep` with each name before it runs.
    // False when the program cannot go on (the store could not be opened); fatalError()
    // then holds the message to end with, and no later step has run.
    bool construct(const std::function<void(const QString& step)>& onStep = {});
    const QString& fatalError() const { return fatalError_; }

    // "<data home>/ai.murvo.app/murvo.store", known once construction placed it.
    const QString& storePath() const { return storePath_; }
    // Where a damaged store was set aside at this start; empty when none was.
    const QString& damagedStoreSetAside() const { return damagedStoreSetAside_; }
    // The model store, once the "modelContainer" step opened it.
    ModelContainer* modelContainer() const { return modelContainer_.get(); }

    // The opened-URL entry: logs the URL without its query and passes a URL of the
    // callback scheme on, through callbackURLOpened() on a later turn; others are ignored.
    void handleOpenedURL(const QUrl& url);

    // URLs handed over by a later launch, in their encoded form; none means the user
    // started the program again.
    // A later start of the program handed its arguments over: URLs are opened, no argument
    // brings the main window, and a start at login alone does nothing.
    void handleLaterLaunch(const QStringList& arguments);

    // The settings command "設定…" (Ctrl+,); its title follows the interface language.
    QAction* settingsAction() const { return settingsAction_.get(); }

    // Shows the main window on the settings page.
    void openSettings();

    // Shows the main window (or onboarding while it is not complete).
    void showMainWindow();

    // The shared components construction created (none before their step ran).
    AppDelegate* appDelegate() const { return appDelegate_.get(); }
    MenuBarViewModel* menuBarViewModel() const { return menuBarViewModel_.get(); }
    StatusItemController* statusItemController() const { return statusItemController_.get(); }
    PermissionManager* permissionManager() const { return permissionManager_.get(); }

protected:
    // Ctrl+, in any window of the program but onboarding runs the settings command.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A callback URL of the program's scheme (the sign-in callback).
    void callbackURLOpened(const QUrl& url);
    // Another launch without URLs: the user started the program again.
    void reopenRequested();

private:
    struct Step {
        QString name;
        std::function<bool()> run;
    };
    std::vector<Step> makeConstructionSteps();
    bool openModelStore();
    void makeAppDelegate();
    void retitleSettingsCommand();

    Environment env_;
    std::vector<Step> steps_;
    QString storePath_;
    QString fatalError_;
    QString damagedStoreSetAside_;
    std::unique_ptr<QAction> settingsAction_;
    struct StandIns;
    std::unique_ptr<StandIns> standIns_;
    std::unique_ptr<PermissionManager> permissionManager_;
    std::unique_ptr<class SettingsSnapshotReport> settingsSnapshot_;
    std::unique_ptr<AppDelegate> appDelegate_;
    std::unique_ptr<MenuBarViewModel> menuBarViewModel_;
    std::unique_ptr<StatusItemController> statusItemController_;
    std::unique_ptr<ModelContainer> modelContainer_;
};

// The silent-input shortcut as the tray names it ("Shift+Alt+Space"); empty when it cannot fire
// on this desktop.
QString silentInputShortcutLabel(UserDefaults& defaults);

// The log form of a URL: scheme, host and path only. The query and fragment can carry
// tokens and never reach the log.
QString loggableURL(const QUrl& url);

// The program's entry: hands the URL arguments to a running instance, or builds the
// application, runs the construction steps and the event loop. `beforeApplicationEnds` runs
// once everything of the program's own is gone but the application object, whose end closes
// the display connection and unloads the graphics driver it loaded.
int runMurvo(int argc, char** argv, void (*beforeApplicationEnds)() = nullptr);

}  // namespace murvo
