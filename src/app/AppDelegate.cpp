#include "app/AppDelegate.h"

#include "app/AccountPort.h"
#include "app/KeychainPort.h"
#include "app/LegacySettingsImport.h"
#include "app/MurvoApp.h"
#include "app/PermissionManager.h"
#include "app/SecureInputPort.h"
#include "app/ServiceClientPort.h"
#include "app/SettingsSnapshotReport.h"
#include "app/UpdatePort.h"
#include "app/WindowPort.h"
#include "data/SettingsKeys.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/UserDefaults.h"

#include <QPointer>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "AppDelegate")

constexpr qsizetype kListedURLLength = 60;

// Resumes one waiting coroutine with the first of several answers.
struct FirstAnswer {
    bool settled = false;
    bool value = false;
    std::coroutine_handle<> waiter;

    void settle(bool answer) {
        if (settled) return;
        settled = true;
        value = answer;
        if (auto handle = std::exchange(waiter, {})) handle.resume();
    }
};

// Holds a plain pointer: the owner keeps the state alive across the wait, and a
// trivially destructible awaiter stays clear of temporaries' lifetimes in coroutines.
struct AwaitFirstAnswer {
    FirstAnswer* state;
    bool await_ready() const noexcept { return state->settled; }
    void await_suspend(std::coroutine_handle<> handle) { state->waiter = handle; }
    bool await_resume() const noexcept { return state->value; }
};

}  // namespace

bool isCallbackURL(const QUrl& url) {
    return !url.scheme().isEmpty() && url.scheme() == QLatin1String(MurvoApp::kCallbackURLScheme);
}

AppDelegate::AppDelegate(Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)) {
    steps_ = makeLaunchSteps();
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::configureCrashReporter(CrashReporterOptions& options, const QString& dataSource,
                                         const QString& version) {
    options.dataSourceName = dataSource;
    options.autoSessionTracking = true;
    options.appHangTracking = true;
    options.captureFailedHTTPRequests = false;
    options.tracesSampleRate = 0.1;
    if (!version.isEmpty()) options.releaseName = QStringLiteral("ai.murvo.app@") + version;
}

void AppDelegate::applicationWillFinishLaunching() {
    // Opened URLs arrive through the single-instance socket and the launch arguments,
    // both set up by the entry before the event loop runs.
    qCInfo(lc()) << "willFinishLaunching — registering URL scheme handler";
}

// The order is the contract: the reporter before anything that might fail, the legacy
// import before the defaults are registered (so a registered default never hides a legacy
// value), the session restore before the snapshot, the timers last.
std::vector<AppDelegate::Step> AppDelegate::makeLaunchSteps() {
    return {
        {QStringLiteral("launchedLog"), [] { qCInfo(lc()) << "Murvo launched"; }},
        {QStringLiteral("statusItem"),
         [this] {
             if (deps_.setUpStatusItem) deps_.setUpStatusItem();
         }},
        {QStringLiteral("crashReporter"),
         [this] {
             if (!deps_.crashReporter) return;
             const QString dataSource = deps_.crashReporterDataSource;
             const QString version = deps_.appVersion;
             deps_.crashReporter->start([&](CrashReporterOptions& options) {
                 configureCrashReporter(options, dataSource, version);
             });
         }},
        {QStringLiteral("legacySettingsImport"),
         [this] { LegacySettingsImport::migrateLegacyDefaults(*deps_.defaults, deps_.legacySettingsPath); }},
        {QStringLiteral("registerDefaults"),
         [this] { deps_.defaults->registerDefaults(registeredSettingDefaults(deps_.speechLanguageForLocale)); }},
        {QStringLiteral("installedAppsPreload"),
         [this] {
             if (deps_.hooks.preloadInstalledApps) deps_.hooks.preloadInstalledApps();
         }},
        {QStringLiteral("systemHotkeys"),
         [this] {
             if (deps_.hooks.refreshSystemHotkeys) deps_.hooks.refreshSystemHotkeys();
         }},
        {QStringLiteral("keychainCleanups"),
         [this] {
             if (!deps_.keychain) return;
             deps_.keychain->migrateLegacyServices();
             deps_.keychain->fixKeychainACL();
         }},
        {QStringLiteral("restoreSessionThenReportSnapshot"),
         [this] {
             launchTask_ = Job<void>::start([self = QPointer(this)](CancellationToken) -> QCoro::Task<void> {
                 if (self && self->deps_.account) {
                     AccountPort* account = self->deps_.account;
                     co_await account->awaitRestoredSession();
                 }
                 if (!self || !self->deps_.settingsSnapshot) co_return;
                 SettingsSnapshotReport* snapshot = self->deps_.settingsSnapshot;
                 co_await snapshot->reportSettingsSnapshot();
             });
         }},
        // A tray program here has no dock icon or application menu to change: the
        // "showInDock" setting and the menu clean-up have nothing to act on.
        {QStringLiteral("dockIcon"), [] {}},
        {QStringLiteral("stripDefaultMenus"), [] {}},
        {QStringLiteral("permissionLog"),
         [this] {
             if (!deps_.permissions) return;
             const bool mic = deps_.permissions->isMicrophoneGranted();
             const bool accessibility = deps_.permissions->isAccessibilityGranted();
             const bool screen = deps_.permissions->isScreenRecordingGranted();
             qCInfo(lc()).noquote() << QStringLiteral("Permissions - mic: %1, accessibility: %2, screenRecording: %3")
                                           .arg(int(mic))
                                           .arg(int(accessibility))
                                           .arg(int(screen));
         }},
        {QStringLiteral("updater"),
         [this] {
             if (!deps_.updates) return;
             deps_.updates->attachUpdater();
             deps_.updates->checkInBackground();
         }},
        {QStringLiteral("timers"),
         [this] {
             startProfileRefreshTimer();
             startDictionaryFetchTimer();
         }},
        {QStringLiteral("devicePing"),
         [this] {
             if (deps_.hooks.startDevicePing) deps_.hooks.startDevicePing();
         }},
        {QStringLiteral("secureInputMonitor"),
         [this] {
             if (deps_.secureInput) deps_.secureInput->start();
         }},
        {QStringLiteral("mainWindow"), [this] { openMainWindowAfterLaunch(); }},
    };
}

QStringList AppDelegate::launchSteps() const {
    QStringList names;
    for (const auto& step : steps_) names << step.name;
    return names;
}

void AppDelegate::applicationDidFinishLaunching(const std::function<void(const QString&)>& onStep) {
    for (const auto& step : steps_) {
        if (onStep) onStep(step.name);
        step.run();
    }
}

void AppDelegate::openMainWindowAfterLaunch() {
    const bool afterUpdate = deps_.updates && deps_.updates->consumeRelaunchMarker();
    if (afterUpdate) {
        const QString key = QString::fromLatin1(keys::relaunchWindowWasVisible);
        const bool wasVisible = deps_.defaults->boolValue(key);
        deps_.defaults->remove(key);
        if (!wasVisible) {
            qCInfo(lc()) << "Main window stays closed: it was closed before the update";
            return;
        }
        qCInfo(lc()) << "Restoring the main window: it was open before the update";
    } else if (deps_.launchedAtLogin) {
        qCInfo(lc()) << "Started at login: the main window stays closed";
        return;
    }
    mainWindowTimer_ = deps_.clock->singleShot(kMainWindowDelay, [this, afterUpdate] {
        if (!afterUpdate) qCInfo(lc()) << "Opening main window";
        if (deps_.windows) deps_.windows->showMainWindow();
    });
}

void AppDelegate::startProfileRefreshTimer() {
    profileRefreshTimer_ = deps_.clock->createTimer();
    profileRefreshTimer_->setCallback([self = QPointer(this)] {
        if (self) self->profileRefreshTick();
    });
    profileRefreshTimer_->startRepeating(kProfileRefreshInterval);
}

void AppDelegate::profileRefreshTick() {
    if (deps_.account) deps_.account->refreshProfile();
    if (deps_.updates) deps_.updates->checkInBackground();
}

void AppDelegate::startDictionaryFetchTimer() {
    dictionaryFetchTimer_ = deps_.clock->createTimer();
    // The first fetch is due at once, then every 600 s.
    dictionaryFetchTimer_->setCallback([self = QPointer(this)] {
        if (!self) return;
        self->dictionaryFetchTick();
        if (self->dictionaryFetchTimer_ && !self->dictionaryFetchTimer_->isActive()) {
            self->dictionaryFetchTimer_->startRepeating(kDictionaryFetchInterval);
        }
    });
    dictionaryFetchTimer_->startSingleShot(Duration::zero());
}

void AppDelegate::dictionaryFetchTick() {
    if (!deps_.hooks.fetchSystemDictionary) return;
    Job<void>::start([fetch = deps_.hooks.fetchSystemDictionary](CancellationToken) { return fetch(); });
}

void AppDelegate::applicationDidBecomeActive() {
    if (deps_.account) {
        if (!lastResignedAt_ || deps_.clock->monotonicNow() - *lastResignedAt_ > kActivationRefreshThreshold) {
            deps_.account->refreshProfile();
        } else {
            deps_.account->refreshProfileIfStale();
        }
    }
    if (deps_.serviceClient) deps_.serviceClient->warmUp();
    if (deps_.hooks.pullSync) {
        deps_.hooks.pullSync();
        if (!activePullTimer_) {
            activePullTimer_ = deps_.clock->createTimer();
            // Signed out there is nothing to pull (the activation's own pull logs that once).
            activePullTimer_->setCallback([pull = deps_.hooks.pullSync, account = deps_.account] {
                if (!account || account->isAuthenticated()) pull();
            });
        }
        activePullTimer_->startRepeating(kActivePullInterval);
    }
}

void AppDelegate::applicationDidResignActive() {
    lastResignedAt_ = deps_.clock->monotonicNow();
    // In the tray, nothing wakes the program for sync.
    if (activePullTimer_) activePullTimer_->stop();
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows) {
    qCInfo(lc()).noquote() << QStringLiteral("reopen (hasVisibleWindows=%1) — opening main window").arg(int(hasVisibleWindows));
    if (deps_.windows) deps_.windows->showMainWindow();
    return false;
}

namespace {

// A drain at quit (the secret store's queue, the dictations in flight) against its deadline.
// Set up outside the coroutine, and the waiter resumed on a later turn, so neither the finishing
// job nor the deadline's timer is torn down from inside its own callback.
struct DrainRace {
    std::shared_ptr<FirstAnswer> answer = std::make_shared<FirstAnswer>();
    std::shared_ptr<Timer> deadline;
    Job<void> drain;
};

DrainRace startDrainRace(std::function<QCoro::Task<void>()> work, Clock& clock, Duration timeout) {
    DrainRace race;
    const auto settleLater = [answer = race.answer](bool drained) {
        runLaterOnMain([answer, drained] { answer->settle(drained); });
    };
    race.drain = Job<void>::start([work = std::move(work)](CancellationToken) { return work(); });
    race.drain.onFinished([settleLater] { settleLater(true); });
    race.deadline = clock.singleShot(timeout, [settleLater] { settleLater(false); });
    return race;
}

// True when `work` ended within `timeout`.
QCoro::Task<bool> drainWithin(std::function<QCoro::Task<void>()> work, Clock& clock, Duration timeout) {
    DrainRace race = startDrainRace(std::move(work), clock, timeout);
    const bool drained = co_await AwaitFirstAnswer{race.answer.get()};
    race.deadline->stop();
    co_return drained;
}

}  // namespace

QCoro::Task<bool> AppDelegate::applicationWillTerminate() {
    // A dictation whose text is in already ends its steps instead of being left half done; a
    // recording or a request still under way is not waited for long.
    if (deps_.hooks.finishDictationsBeforeQuit) {
        const bool finished = co_await drainWithin(deps_.hooks.finishDictationsBeforeQuit, *deps_.clock, kDictationFinishTimeout);
        if (!finished) qCWarning(lc()) << "A dictation was still under way at quit";
    }
    // Edits made within the push's debounce, or while pushes failed, go now; what does not go
    // stays marked for the next start.
    Job<void> pushing;
    if (deps_.hooks.pushSyncBeforeQuit) {
        pushing = Job<void>::start([push = deps_.hooks.pushSyncBeforeQuit](CancellationToken) { return push(); });
    }
    bool drained = true;
    if (deps_.keychain) {
        drained = co_await drainWithin([keychain = deps_.keychain] { return keychain->flushWrites(); }, *deps_.clock,
                                       kKeychainDrainTimeout);
        if (!drained) qCCritical(lc()) << "Keychain write queue did not drain before terminate";
    }
    if (pushing.isValid() && !pushing.isFinished()) co_await pushing;
    co_return drained;
}

void AppDelegate::handleGetURLEvent(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    // The scheme is compared as written: QUrl would lower its case.
    const bool schemeAsWritten = text.section(QLatin1Char(':'), 0, 0) == QLatin1String(MurvoApp::kCallbackURLScheme);
    if (!url.isValid() || !schemeAsWritten || !isCallbackURL(url)) return;
    qCInfo(lc()).noquote() << "URL scheme received (argument):" << loggableURL(url);
    handOver(url);
}

void AppDelegate::openURLs(const QList<QUrl>& urls) {
    QStringList listed;
    for (const QUrl& url : urls) listed << loggableURL(url).left(kListedURLLength);
    qCInfo(lc()).noquote() << "URL scheme received (delegate):" << listed.join(QStringLiteral(", "));
    for (const QUrl& url : urls) {
        if (isCallbackURL(url)) handOver(url);
    }
}

void AppDelegate::handOver(const QUrl& url) {
    if (!deps_.account) return;
    // The handler runs on its own, after this route has returned.
    runLater(this, [account = deps_.account, url] { account->handleCallback(url); });
}

}  // namespace murvo
