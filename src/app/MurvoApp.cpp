#include "app/MurvoApp.h"

#include "app/AccountPort.h"
#include "app/AppDelegate.h"
#include "app/HotkeyPort.h"
#include "app/KeychainPort.h"
#include "app/LegacySettingsImport.h"
#include "app/MenuBarViewModel.h"
#include "app/OrchestratorPort.h"
#include "app/PermissionManager.h"
#include "app/ProgramComposition.h"
#include "app/SecureInputPort.h"
#include "app/ServiceClientPort.h"
#include "app/SettingsSnapshotReport.h"
#include "app/SingleInstance.h"
#include "app/StatusItemController.h"
#include "app/UpdatePort.h"
#include "app/WindowPort.h"
#include "data/DictationMode.h"
#include "data/DictionaryCategoryMigration.h"
#include "data/DictionaryWord.h"
#include "data/LegacyDefaultsPin.h"
#include "data/ModelContainer.h"
#include "data/RetentionManager.h"
#include "data/SettingsKeys.h"
#include "data/UiLocalization.h"
#include "input/KeyShortcut.h"
#include "pipeline/SpeechLanguage.h"
#include "platform/BundleInfo.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/CrashReporter.h"
#include "platform/BackgroundPermissionProbe.h"
#include "platform/PermissionProbe.h"
#include "platform/Updater.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakePermissionProbe.h"
#include "ui/main/SidebarTab.h"
#include "ui/settings/LaunchAtLogin.h"

#include <QAction>
#include <QApplication>
#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QWindow>

#include <cerrno>
#include <csignal>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "MurvoApp")

// Long enough for every callback route, short enough to keep one log line readable.
constexpr qsizetype kLoggedURLLength = 80;

// Longer than quitting takes (its drains are bounded well below it).
constexpr qint64 kReplacedProgramWaitMs = 60'000;

}  // namespace

QString silentInputShortcutLabel(UserDefaults& defaults) {
    const KeyShortcut shortcut = KeyShortcut::load(QString::fromLatin1(keys::silentInputShortcut), KeyShortcut::silentInputDefault(),
                                                   defaults, NotificationCenter::defaultCenter());
    // This desktop never reports Fn: a shortcut with it never fires.
    if (shortcut.keyCode == keycodes::fn) return {};
    for (KeyCode code : shortcut.modifierKeyCodes) {
        if (code == keycodes::fn) return {};
    }
    return shortcut.displayText();
}

QString loggableURL(const QUrl& url) {
    return url
        .adjusted(QUrl::RemoveUserInfo | QUrl::RemovePort | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::FullyEncoded)
        .left(kLoggedURLLength);
}

MurvoApp::Environment MurvoApp::Environment::standard() {
    Environment env;
    env.defaults = &UserDefaults::standard();
    env.localization = &UiLocalization::shared();
    env.notifications = &NotificationCenter::defaultCenter();
    env.clock = &defaultClock();
    env.dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    env.openStore = checkStoreWithSqlite;
    // The desktop's checks may stall (a sound server, the session bus): read off the main thread.
    static const std::unique_ptr<PermissionProbe> probe =
        std::make_unique<BackgroundPermissionProbe>(makeSystemPermissionProbe());
    env.permissionProbe = probe.get();
    env.crashReporter = &murvo::crashReporter();
    env.legacySettingsPath = LegacySettingsImport::standardLegacyPath();
    env.version = bundleShortVersion().value_or(QString());
    env.bundleIdentifier = murvo::bundleIdentifier();
    env.quit = [] { QCoreApplication::quit(); };
    env.silentInputShortcut = [] { return silentInputShortcutLabel(UserDefaults::standard()); };
    return env;
}

// What stands in for each neighbour that was not given.
struct MurvoApp::StandIns {
    IdleOrchestrator orchestrator;
    NoHotkeys hotkeys;
    SignedOutAccount account;
    NoKeychain keychain;
    NoServiceClient serviceClient;
    NoUpdates updates;
    LoggingWindows windows;
    NoSecureInput secureInput;
    FakePermissionProbe permissionProbe;
};

MurvoApp::MurvoApp(Environment environment, QObject* parent)
    : QObject(parent), env_(std::move(environment)), standIns_(std::make_unique<StandIns>()) {
    if (!env_.orchestrator) env_.orchestrator = &standIns_->orchestrator;
    if (!env_.hotkeys) env_.hotkeys = &standIns_->hotkeys;
    if (!env_.account) env_.account = &standIns_->account;
    if (!env_.keychain) env_.keychain = &standIns_->keychain;
    if (!env_.serviceClient) env_.serviceClient = &standIns_->serviceClient;
    if (!env_.updates) env_.updates = &standIns_->updates;
    if (!env_.windows) env_.windows = &standIns_->windows;
    if (!env_.secureInput) env_.secureInput = &standIns_->secureInput;
    if (!env_.permissionProbe) env_.permissionProbe = &standIns_->permissionProbe;
    connect(this, &MurvoApp::callbackURLOpened, this, [this](const QUrl& url) { env_.account->handleCallback(url); });
    steps_ = makeConstructionSteps();
}

MurvoApp::~MurvoApp() = default;

void MurvoApp::makeAppDelegate() {
    permissionManager_ = std::make_unique<PermissionManager>(*env_.permissionProbe);
    SettingsSnapshotReport::Sources sources;
    sources.defaults = env_.defaults;
    sources.account = env_.account;
    sources.serviceClient = env_.serviceClient;
    sources.currentInputDevice = env_.currentInputDevice;
    sources.shortcutDisplayText = env_.shortcutDisplayText;
    // Read when the snapshot is built, after the store was opened.
    sources.dictionaryWordCount = [this]() -> std::optional<qint64> {
        if (!modelContainer_) return std::nullopt;
        auto count = modelContainer_->mainContext().fetchCount<DictionaryWord>();
        return count ? std::optional<qint64>(*count) : std::nullopt;
    };
    sources.modeCount = [this]() -> std::optional<qint64> {
        if (!modelContainer_) return std::nullopt;
        auto count = modelContainer_->mainContext().fetchCount<DictationMode>();
        return count ? std::optional<qint64>(*count) : std::nullopt;
    };
    sources.machine = MachineFacts::current();
    settingsSnapshot_ = std::make_unique<SettingsSnapshotReport>(std::move(sources));

    AppDelegate::Dependencies deps;
    deps.defaults = env_.defaults;
    deps.clock = env_.clock;
    deps.crashReporter = env_.crashReporter;
    deps.permissions = permissionManager_.get();
    deps.account = env_.account;
    deps.keychain = env_.keychain;
    deps.serviceClient = env_.serviceClient;
    deps.updates = env_.updates;
    deps.windows = env_.windows;
    deps.secureInput = env_.secureInput;
    deps.settingsSnapshot = settingsSnapshot_.get();
    deps.launchedAtLogin = env_.launchedAtLogin;
    deps.hooks = env_.hooks;
    deps.setUpStatusItem = [this] {
        if (statusItemController_) statusItemController_->setup();
    };
    deps.speechLanguageForLocale = SpeechLanguage::systemDefault(false).localeCode;
    deps.legacySettingsPath = env_.legacySettingsPath;
    deps.crashReporterDataSource = QStringLiteral(MURVO_CRASH_REPORTER_DSN);
    deps.appVersion = env_.version;
    appDelegate_ = std::make_unique<AppDelegate>(std::move(deps));
}

// The order matters: the store must be placed and open before anything that reads it is
// wired, and the wiring comes before the jobs that run on the store. A step that answers
// false ends construction.
std::vector<MurvoApp::Step> MurvoApp::makeConstructionSteps() {
    const auto later = [] { return true; };  // a place kept for a component not built yet
    return {
        {QStringLiteral("appDelegate"),
         [this] {
             makeAppDelegate();
             return true;
         }},
        {QStringLiteral("menuBarViewModel"),
         [this] {
             MenuBarViewModel::Dependencies deps;
             deps.orchestrator = env_.orchestrator;
             deps.hotkeys = env_.hotkeys;
             deps.permissions = permissionManager_.get();
             deps.updates = env_.updates;
             deps.secureInput = env_.secureInput;
             deps.defaults = env_.defaults;
             deps.notifications = env_.notifications;
             deps.clock = env_.clock;
             menuBarViewModel_ = std::make_unique<MenuBarViewModel>(deps);
             return true;
         }},
        {QStringLiteral("speechLanguageSetting"),
         [this] {
             env_.localization->setInterfaceLocaleResolver(interfaceLocaleForSpeechLanguage);
             connect(env_.defaults, &UserDefaults::changed, this, [this](const QString& key) {
                 if (key == QLatin1String(keys::speechLanguage)) retitleSettingsCommand();
             });
             return true;
         }},
        {QStringLiteral("logger"), [] { return true; }},
        {QStringLiteral("removeAppleLanguages"),
         [this] {
             env_.defaults->remove(QString::fromLatin1(keys::appleLanguages));
             return true;
         }},
        {QStringLiteral("storeSchema"), later},  // the seven models of the store
        {QStringLiteral("makeStoreURL"),
         [this] {
             storePath_ = StoreStartup(env_.dataHome, *env_.clock, env_.moveFile).makeStoreURL();
             return true;
         }},
        {QStringLiteral("migrateDefaultStore"),
         [this] {
             StoreStartup(env_.dataHome, *env_.clock, env_.moveFile).migrateDefaultStore(storePath_);
             return true;
         }},
        {QStringLiteral("modelContainer"), [this] { return openModelStore(); }},
        {QStringLiteral("setUpMenuBarViewModel"),
         [this] {
             if (env_.construction.attachStore) env_.construction.attachStore(*modelContainer_);
             menuBarViewModel_->setup();
             return true;
         }},
        {QStringLiteral("statusItemController"),
         [this] {
             StatusItemController::Dependencies deps;
             deps.updates = env_.updates;
             deps.secureInput = env_.secureInput;
             deps.windows = env_.windows;
             deps.version = env_.version;
             deps.bundleIdentifier = env_.bundleIdentifier;
             // A label only while the keyboard is watched for it: otherwise the shortcut does nothing.
             deps.silentInputShortcut = [this]() -> QString {
                 if (!env_.silentInputShortcut || env_.hotkeys->hotkeyUnavailable() ||
                     !env_.hotkeys->watchesSilentInputShortcut())
                     return {};
                 return env_.silentInputShortcut();
             };
             deps.quit = env_.quit;
             statusItemController_ = std::make_unique<StatusItemController>(std::move(deps));
             statusItemController_->setViewModel(menuBarViewModel_.get());
             return true;
         }},
        {QStringLiteral("mainWindowManager"), later},            // gets the store
        {QStringLiteral("syncManager"), later},                  // gets the main context
        {QStringLiteral("dictionaryCategoryMigration"),
         [this] {
             DictionaryCategoryMigration::migrate(modelContainer_->mainContext(), *env_.defaults);
             return true;
         }},
        {QStringLiteral("pinLegacyDefaults"),
         [this] {
             pinLegacyDefaults(
                 *env_.defaults, [this] { return isExistingInstall(*env_.defaults, modelContainer_->mainContext()); },
                 [] { return SpeechLanguage::systemDefault(true).localeCode; });
             return true;
         }},
        {QStringLiteral("purgeExpiredRecords"),
         [this] {
             RetentionManager::purgeExpiredRecords(*modelContainer_, readRetentionDays(*env_.defaults));
             return true;
         }},
        {QStringLiteral("dictionaryUsageStats"),
         [this] {
             if (env_.construction.startDictionaryUsageStats) env_.construction.startDictionaryUsageStats(*modelContainer_);
             return true;
         }},
        {QStringLiteral("audioDeviceListener"),
         [this] {
             if (env_.construction.startAudioDeviceListener) env_.construction.startAudioDeviceListener();
             return true;
         }},
        {QStringLiteral("settingsSnapshotObserver"),
         [this] {
             if (env_.construction.installSettingsSnapshotObserver) env_.construction.installSettingsSnapshotObserver();
             return true;
         }},
        {QStringLiteral("standbyInputStream"),
         [this] {
             const bool wanted =
                 readBool(*env_.defaults, keys::onboardingCompleted) && readBool(*env_.defaults, keys::alwaysListening);
             if (wanted && env_.construction.startStandbyInputStream) env_.construction.startStandbyInputStream();
             return true;
         }},
        {QStringLiteral("settingsCommand"),
         [this] {
             settingsAction_ = std::make_unique<QAction>();
             settingsAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
             settingsAction_->setShortcutContext(Qt::ApplicationShortcut);
             settingsAction_->setMenuRole(QAction::PreferencesRole);
             connect(settingsAction_.get(), &QAction::triggered, this, &MurvoApp::openSettings);
             retitleSettingsCommand();
             // The windows are Qt Quick views that no widget action reaches: the key is taken
             // where every window's key events pass.
             if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
             return true;
         }},
    };
}

QStringList MurvoApp::constructionSteps() const {
    QStringList names;
    for (const auto& step : steps_) names << step.name;
    return names;
}

bool MurvoApp::construct(const std::function<void(const QString& step)>& onStep) {
    for (const auto& step : steps_) {
        if (onStep) onStep(step.name);
        if (!step.run()) return false;
    }
    return true;
}

bool MurvoApp::openModelStore() {
    const StoreOpenResult result = StoreStartup(env_.dataHome, *env_.clock, env_.moveFile)
                                       .openStore(storePath_, env_.openStore);
    if (result.status != StoreOpenResult::Status::Opened) {
        fatalError_ = QStringLiteral("Failed to create ModelContainer: ") + result.error;
        return false;
    }
    damagedStoreSetAside_ = result.setAside;
    auto container = ModelContainer::open(storePath_, *env_.clock);
    if (!container) {
        fatalError_ = QStringLiteral("Failed to create ModelContainer: ") + container.error().message;
        return false;
    }
    modelContainer_ = std::move(*container);
    return true;
}

void MurvoApp::retitleSettingsCommand() {
    if (settingsAction_) settingsAction_->setText(env_.localization->text("設定…"));
}

void MurvoApp::handleOpenedURL(const QUrl& url) {
    qCInfo(lc()).noquote() << "onOpenURL received:" << loggableURL(url);
    if (url.scheme().isEmpty() || url.scheme() != QLatin1String(kCallbackURLScheme)) {
        qCInfo(lc()).noquote() << "Ignored a URL that is not a callback:" << loggableURL(url);
        return;
    }
    qCInfo(lc()).noquote() << "Accepted callback URL:" << loggableURL(url);
    // The user comes back from the browser: the window they signed in from meets them. A stray
    // link, with no sign-in waiting for it, takes nothing from the window in front.
    if (env_.account && env_.account->isSignInPending()) env_.windows->bringOpenWindowsForward();
    // The handler returns at once; whoever handles the callback runs on a later turn.
    runLater(this, [this, url] { emit callbackURLOpened(url); });
}

void MurvoApp::handleLaterLaunch(const QStringList& arguments) {
    QStringList urls = arguments;
    // Another start at login while running changes nothing; a plain start brings the window.
    if (urls.removeAll(QString::fromLatin1(LaunchAtLogin::kBackgroundArgument)) > 0 && urls.isEmpty()) {
        qCInfo(lc()) << "Started again at login: already running";
        return;
    }
    if (urls.isEmpty()) {
        emit reopenRequested();
        return;
    }
    for (const auto& url : urls) handleOpenedURL(QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode));
}

void MurvoApp::showMainWindow() { env_.windows->showMainWindow(); }

bool MurvoApp::eventFilter(QObject* watched, QEvent* event) {
    // A key goes to its window first and then to the item in focus: the window's turn is enough.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType() || !settingsAction_) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Comma || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
    // Onboarding leads to the settings at its own pace.
    if (env_.windows->isOnboardingWindow(static_cast<QWindow*>(watched))) return false;
    if (!key->isAutoRepeat()) {
        qCInfo(lc()) << "Settings command from the keyboard";
        settingsAction_->trigger();
    }
    return true;
}

void MurvoApp::openSettings() {
    showMainWindow();
    env_.notifications->post(QString::fromLatin1(notifications::sidebarSwitchTab), QVariant::fromValue(SidebarTab::settings));
}

namespace {

int signalPipe[2] = {-1, -1};

void onTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the event loop normally, so quit-time work (writing the user
// defaults, draining queues) still runs.
void quitOnTerminationSignals(QCoreApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte = 0;
        [[maybe_unused]] auto got = ::read(signalPipe[0], &byte, 1);
        qCInfo(lc()) << "Termination requested";
        app.quit();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Started by an update in place of a program that is still quitting: wait until it has ended,
// so this one becomes the running instance. A program that does not end is not waited for long.
void waitForReplacedProgram() {
    const QByteArray variable = qgetenv(kRelaunchAfterPidVariable);
    qunsetenv(kRelaunchAfterPidVariable);
    bool valid = false;
    const qint64 pid = variable.toLongLong(&valid);
    if (!valid || pid <= 1 || pid == QCoreApplication::applicationPid()) return;
    qCInfo(lc()) << "Waiting for the replaced Murvo Voice to end";
    QElapsedTimer waited;
    waited.start();
    // An ended program its parent has not yet reaped still answers kill(): it counts as ended.
    const auto running = [pid] {
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) return true;
        const QByteArray text = stat.readAll();
        const qsizetype end = text.lastIndexOf(')');
        return end < 0 || text.mid(end + 2, 1) != "Z";
    };
    while (running()) {
        if (waited.hasExpired(kReplacedProgramWaitMs)) {
            qCWarning(lc()) << "The replaced Murvo Voice is still running; starting anyway";
            return;
        }
        QThread::msleep(50);
    }
    qCInfo(lc()) << "The replaced Murvo Voice has ended after" << waited.elapsed() << "ms";
}

int runInApplication(QApplication& app) {
    // Every argument is an opened URL (the desktop's handler for murvo: URLs passes them), but
    // for the autostart entry's marker, which is handed on so a running instance can tell.
    const QStringList urls = QApplication::arguments().mid(1);
    const bool launchedAtLogin = urls.contains(QString::fromLatin1(LaunchAtLogin::kBackgroundArgument));

    waitForReplacedProgram();
    SingleInstance instance(SingleInstance::defaultSocketPath(), bundleShortVersion().value_or(QString()));
    // Generous: a running instance answers once its own start-up has finished.
    switch (instance.start(urls, std::chrono::seconds(15))) {
    case SingleInstance::Outcome::Forwarded:
        qCInfo(lc()).noquote() << "Handed" << urls.size() << "URL(s) to the running Murvo Voice"
                               << instance.runningVersion();
        return 0;
    case SingleInstance::Outcome::ForwardFailed:
        qCCritical(lc()).noquote() << "Murvo Voice is running but did not take the URLs:" << instance.errorString();
        return 1;
    case SingleInstance::Outcome::Unavailable:
        qCWarning(lc()).noquote() << "Running without the single-instance socket:" << instance.errorString();
        break;
    case SingleInstance::Outcome::Primary:
        break;
    }
    quitOnTerminationSignals(app);

    qCInfo(lc()) << "Murvo Voice starting";
    MurvoApp::Environment environment = MurvoApp::Environment::standard();
    environment.launchedAtLogin = launchedAtLogin;
    // The real neighbours; made before the application object and gone after it.
    ProgramComposition composition;
    composition.wire(environment);
    MurvoApp murvo(std::move(environment));
    if (!murvo.construct()) {
        qCCritical(lc()).noquote() << murvo.fatalError();
        // Started from the launcher, nobody reads standard error: the user is told before the end.
        QMessageBox failure(QMessageBox::Critical, uiText("Murvo Voice 無法啟動"),
                            storeFailureNotice(murvo.storePath(), murvo.fatalError()), QMessageBox::Ok);
        failure.setObjectName(QStringLiteral("storeFailureNotice"));
        qCInfo(lc()) << "Store failure shown to the user";
        failure.exec();
        return 1;
    }
    composition.attach(murvo);
    AppDelegate& delegate = *murvo.appDelegate();
    QObject::connect(&instance, &SingleInstance::urlsReceived, &murvo, &MurvoApp::handleLaterLaunch);
    QObject::connect(&murvo, &MurvoApp::reopenRequested, &delegate,
                     [&delegate] { delegate.applicationShouldHandleReopen(false); });
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &delegate, [&delegate](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) {
            delegate.applicationDidBecomeActive();
        } else {
            delegate.applicationDidResignActive();
        }
    });

    delegate.applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching();
    std::unique_ptr<QMessageBox> damagedStore;
    if (!murvo.damagedStoreSetAside().isEmpty()) {
        // Said once: the start that set the damaged store aside is the only one that finds it.
        damagedStore = std::make_unique<QMessageBox>(QMessageBox::Warning, uiText("Murvo Voice 的資料檔已重建"),
                                                     damagedStoreNotice(murvo.damagedStoreSetAside()), QMessageBox::Ok);
        damagedStore->setObjectName(QStringLiteral("damagedStoreNotice"));
        damagedStore->setWindowModality(Qt::NonModal);
        damagedStore->show();
        qCInfo(lc()) << "Damaged store notice shown";
    }
    // URLs this launch was started with are handled once the event loop runs.
    runLater(&murvo, [&delegate, urls] {
        for (const auto& url : urls) {
            if (url != QLatin1String(LaunchAtLogin::kBackgroundArgument)) delegate.handleGetURLEvent(url);
        }
    });

    qCInfo(lc()) << "Murvo Voice started";
    const int status = app.exec();
    // From here on a later launch (or the updated program) starts on its own instead of handing
    // itself to an instance that is ending.
    instance.stopListening();
    QCoro::waitFor(delegate.applicationWillTerminate());
    qCInfo(lc()) << "Murvo Voice stopped";
    return status;
}

// Qt Quick's software scene graph frees the textures of a window's images only at the next frame
// it draws, and none follows the windows closed at quit: one last frame, drawn off screen, frees
// them before the scene graph goes. (It needs a size: a frame of none has nothing to paint on.)
void freeClosedWindowsTextures() {
    QQuickWindow last;
    last.resize(1, 1);
    last.grabWindow();
}

}  // namespace

int runMurvo(int argc, char** argv, void (*beforeApplicationEnds)()) {
    // A log line written after whoever read our standard error went away (the program an update
    // started keeps its predecessor's) must not end the program.
    ::signal(SIGPIPE, SIG_IGN);
    installLogFormat();
    // The capsule and the windows are drawn by Qt Quick's software renderer: what they draw is
    // flat shapes and text, and the OpenGL stack (a software one on most of these desktops)
    // would stay in memory, a good part of the program's footprint, for as long as it runs.
    // QT_QUICK_BACKEND still chooses another renderer.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // One style for the controls that take the toolkit's, in every window: left open, it is the
    // style a window happened to import first, and the main window looked otherwise right after
    // onboarding than at every later start. QT_QUICK_CONTROLS_STYLE still chooses another.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE")) QQuickStyle::setStyle(QStringLiteral("Fusion"));
    // On GNOME desktops Qt's GTK theme starts GTK inside the program, and GTK would load its own
    // accessibility bridge: a second user, on the main thread, of the accessibility library the
    // program reads other applications with on a thread of its own (the library is not
    // thread-safe). The program's windows are Qt's, which Qt's own bridge exposes. Programs the
    // program starts later (the browser, a relaunch) get the variable back as it was.
    const std::optional<QByteArray> noBridge =
        qEnvironmentVariableIsSet("NO_AT_BRIDGE") ? std::optional(qgetenv("NO_AT_BRIDGE")) : std::nullopt;
    qputenv("NO_AT_BRIDGE", "1");
    QApplication app(argc, argv);
    if (noBridge) {
        qputenv("NO_AT_BRIDGE", *noBridge);
    } else {
        qunsetenv("NO_AT_BRIDGE");
    }
    QApplication::setOrganizationDomain(QStringLiteral("murvo.ai"));
    QApplication::setApplicationName(QStringLiteral("Murvo Voice"));
    QApplication::setApplicationVersion(bundleShortVersion().value_or(QString()));
    QApplication::setQuitOnLastWindowClosed(false);
    const int status = runInApplication(app);
    freeClosedWindowsTextures();
    if (beforeApplicationEnds) beforeApplicationEnds();
    return status;
}

}  // namespace murvo
