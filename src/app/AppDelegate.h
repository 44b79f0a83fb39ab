#pragma once

#include "app/LaunchHooks.h"
#include "platform/Clock.h"
#include "platform/CrashReporter.h"
#include "platform/Job.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace murvo {

class AccountPort;
class KeychainPort;
class PermissionManager;
class SecureInputPort;
class ServiceClientPort;
class SettingsSnapshotReport;
class UpdatePort;
class UserDefaults;
class WindowPort;

// The application's lifecycle: the launch sequence in its fixed order, the setting
// defaults, the two repeating timers, the refresh at each activation, the reopen request,
// the bounded drain at termination and the opened-URL routes. Main thread.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kProfileRefreshInterval{300};
    static constexpr std::chrono::seconds kDictionaryFetchInterval{600};
    // Longer away than this and the profile is fetched in full on return.
    static constexpr std::chrono::seconds kActivationRefreshThreshold{30};
    // While one of the program's windows is in front, sync pulls this often too: an edit made
    // on a copy that another device changed meanwhile would otherwise undo that change.
    static constexpr std::chrono::seconds kActivePullInterval{60};
    static constexpr std::chrono::seconds kKeychainDrainTimeout{2};
    static constexpr std::chrono::seconds kDictationFinishTimeout{2};
    static constexpr std::chrono::milliseconds kMainWindowDelay{500};

    struct Dependencies {
        UserDefaults* defaults = nullptr;
        Clock* clock = nullptr;
        CrashReporter* crashReporter = nullptr;
        PermissionManager* permissions = nullptr;
        AccountPort* account = nullptr;
        KeychainPort* keychain = nullptr;
        ServiceClientPort* serviceClient = nullptr;
        UpdatePort* updates = nullptr;
        WindowPort* windows = nullptr;
        SecureInputPort* secureInput = nullptr;
        SettingsSnapshotReport* settingsSnapshot = nullptr;
        LaunchHooks hooks;
        std::function<void()> setUpStatusItem;
        // The language chosen for the system locale, registered as "speechLanguage".
        QString speechLanguageForLocale;
        QString legacySettingsPath;
        // Build settings: where crash reports go (empty: nowhere) and the version.
        QString crashReporterDataSource;
        QString appVersion;
        // Started at login: no window opens at launch.
        bool launchedAtLogin = false;
    };

    explicit AppDelegate(Dependencies dependencies, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The did-finish-launching steps' names, in the order they run.
    QStringList launchSteps() const;

    void applicationWillFinishLaunching();
    // Runs the launch steps in order, calling `onStep` with each name before it runs.
    void applicationDidFinishLaunching(const std::function<void(const QString& step)>& onStep = {});
    void applicationDidBecomeActive();
    void applicationDidResignActive();
    // Another launch without URLs: shows the main window. Always false (nothing else to do).
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    // Waits, at most 2 s, for the dictations in flight to end; then for the secret store's queued
    // writes, at most 2 s, and meanwhile for the push of unsent synchronised edits (bounded by the
    // sync's own deadline). True when the writes drained.
    QCoro::Task<bool> applicationWillTerminate();

    // A URL given as one text (a launch argument): ignored silently unless it parses and
    // has the callback scheme.
    void handleGetURLEvent(const QString& text);
    // A list of opened URLs (handed over by a later launch): all logged, then each
    // callback URL handed over in order.
    void openURLs(const QList<QUrl>& urls);

    // The reporter's options: sessions and hangs tracked, failed requests not captured,
    // traces sampled at 0.1, release "ai.murvo.app@<version>" when a version is known.
    static void configureCrashReporter(CrashReporterOptions& options, const QString& dataSource,
                                       const QString& version);

    // The launch task (session restore, then the settings snapshot).
    const Job<void>& launchTask() const { return launchTask_; }
    const std::optional<MonoTime>& lastResignedAt() const { return lastResignedAt_; }
    bool timersStarted() const { return profileRefreshTimer_ && dictionaryFetchTimer_; }

private:
    struct Step {
        QString name;
        std::function<void()> run;
    };
    std::vector<Step> makeLaunchSteps();
    void startProfileRefreshTimer();
    void startDictionaryFetchTimer();
    void profileRefreshTick();
    void dictionaryFetchTick();
    void openMainWindowAfterLaunch();
    void handOver(const QUrl& url);

    Dependencies deps_;
    std::vector<Step> steps_;
    std::optional<MonoTime> lastResignedAt_;
    std::unique_ptr<Timer> profileRefreshTimer_;
    std::unique_ptr<Timer> dictionaryFetchTimer_;
    std::unique_ptr<Timer> activePullTimer_;
    std::unique_ptr<Timer> mainWindowTimer_;
    Job<void> launchTask_;
};

// Whether a URL may be handed to the sign-in callback: its scheme is exactly "murvo".
bool isCallbackURL(const QUrl& url);

}  // namespace murvo
