/*
 * Builds the program's long-lived components, links them and hands the shell its view of them
 * through the environment. wire() works from the bottom up: an object is made once the things it
 * borrows exist, and links to something built later are looked up at call time. Work that needs
 * the data store or a running shell is left in env as functions to be called afterwards. attach()
 * then supplies the app object, and the destructor takes the pipeline down first and withdraws the
 * sync manager from the shared objects that outlive it.
 */
#include "app/ProgramComposition.h"

#include "app/APIClientPort.h"
#include "app/AuthManagerAccount.h"
#include "app/CaptureRecorder.h"
#include "app/ClipboardTextPasteboard.h"
#include "app/CrashReporting.h"
#include "app/DesktopAudioControls.h"
#include "app/DesktopTargetProbe.h"
#include "app/HoldControlAdapter.h"
#include "app/KeychainManagerPort.h"
#include "app/MenuBarViewModel.h"
#include "app/PermissionManager.h"
#include "app/ProgramKeyboard.h"
#include "app/ProgramLocalService.h"
#include "app/ProgramMainWindows.h"
#include "app/ProgramOrchestrator.h"
#include "app/ProgramShellServices.h"
#include "app/SecureInputMonitorPort.h"
#include "app/UpdatePort.h"
#include "app/UpdateProgram.h"
#include "app/WindowFocusTracker.h"
#include "audio/AudioDeviceManager.h"
#include "audio/AudioRecorder.h"
#include "audio/AudioStreamHub.h"
#include "audio/SoundEffectPlayer.h"
#include "audio/SystemVolumeManager.h"
#include "data/DictionaryUsageStats.h"
#include "data/ModelContainer.h"
#include "data/RemoteDictionaryManager.h"
#include "data/SettingsKeys.h"
#include "data/SyncMarker.h"
#include "indicator/IndicatorWindows.h"
#include "indicator/RecordingIndicatorPanel.h"
#include "indicator/ScreenHelpers.h"
#include "indicator/SecureInputAlertPanel.h"
#include "input/ActiveApp.h"
#include "input/ClipboardInserter.h"
#include "input/FocusedWindowTracker.h"
#include "input/ScreenOCR.h"
#include "input/SecureInputMonitor.h"
#include "pipeline/APISpeechServiceClient.h"
#include "pipeline/AccessibilityInsertProbe.h"
#include "pipeline/AudioDeviceMicrophones.h"
#include "pipeline/ClipboardTextInserter.h"
#include "pipeline/DesktopAutoSubmitter.h"
#include "pipeline/DictationProcessor.h"
#include "pipeline/PolishService.h"
#include "pipeline/RecordingOrchestrator.h"
#include "pipeline/StoreModeSource.h"
#include "pipeline/TranscriptionService.h"
#include "platform/Accessibility.h"
#include "platform/CrashReporter.h"
#include "platform/Job.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/Pasteboard.h"
#include "platform/ReduceMotionSetting.h"
#include "platform/DesktopPanels.h"
#include "platform/TextRecognizer.h"
#include "platform/UserDefaults.h"
#include "platform/WindowSystem.h"
#include "service/AuthManager.h"
#include "ui/main/SidebarTab.h"
#include "service/DevicePing.h"
#include "service/HttpSession.h"
#include "service/KeychainManager.h"
#include "service/MurvoAPIClient.h"
#include "service/ServiceTransports.h"
#include "service/SettingsSnapshot.h"
#include "sync/APISyncService.h"
#include "sync/SyncManager.h"
#include "ui/modes/InstalledApp.h"
#include "ui/settings/LaunchAtLogin.h"

#include <QPointer>

namespace murvo {

namespace {
MURVO_LOG_CATEGORY(lc, "MurvoApp")

}  // namespace

// Members are destroyed from the bottom up, and many hold raw pointers or references to others.
// While it is being destroyed, a member may still use those above it but not those below, so
// moving a line changes which of them is gone first.
struct ProgramComposition::Parts {
    // First in, last out: the local service outlives everything that talks to it.
    std::unique_ptr<ProgramLocalService> localService;
    std::unique_ptr<UpdateProgram> updates;
    // Before the windows, whose pages open its panels: it outlives them.
    std::unique_ptr<DesktopPanels> panels;
    std::unique_ptr<MainWindowManager> windows;
    std::unique_ptr<LaunchAtLogin> launchAtLogin;
    // Borrowed, and null until attach(); code that runs during wiring has to check it.
    MurvoApp* app = nullptr;
    // Kept here as well as in the menu model, because onboarding can set it before there is an app
    // to pass it to.
    std::function<void()> onboardingHotkey;

    std::unique_ptr<KeychainManagerPort> keychain;
    std::unique_ptr<APIClientPort> serviceClient;
    std::unique_ptr<AuthManagerAccount> account;
    std::unique_ptr<PermissionManager> permissions;

    std::unique_ptr<AudioRecorder> audioRecorder;
    std::unique_ptr<CaptureRecorder> recorder;
    std::unique_ptr<DesktopAudioControls> audio;

    std::unique_ptr<ProgramKeyboard> keyboard;
    std::unique_ptr<HoldControlAdapter> holdControl;

    // Stands above the two panels because their windows come from its factories; the panels are
    // therefore destroyed before it.
    std::unique_ptr<IndicatorWindows> indicatorWindows;
    std::unique_ptr<DesktopScreenLocator> screens;
    std::unique_ptr<RecordingIndicatorPanel> panel;
    std::unique_ptr<SecureInputAlertPanel> alert;
    std::unique_ptr<SecureInputMonitorPort> secureInput;

    std::unique_ptr<ScreenOCR> ocr;
    std::unique_ptr<DesktopTargetProbe> targetProbe;
    std::unique_ptr<FocusedWindowTracker> windowTracker;
    std::unique_ptr<WindowFocusTracker> focusTracker;
    std::unique_ptr<ClipboardTextPasteboard> pasteboard;
    std::unique_ptr<ProgramShellServices> shell;

    std::unique_ptr<ReduceMotionSetting> reduceMotion;
    std::unique_ptr<ClipboardInserter> clipboardInserter;
    std::unique_ptr<ClipboardTextInserter> inserter;
    std::unique_ptr<AccessibilityInsertProbe> insertProbe;
    std::unique_ptr<APISpeechServiceClient> speechClient;
    std::unique_ptr<TranscriptionService> transcription;
    std::unique_ptr<PolishService> polishing;
    std::unique_ptr<DictationProcessor> processor;
    std::unique_ptr<DesktopAutoSubmitter> submitter;
    std::unique_ptr<AudioDeviceMicrophones> microphones;
    std::unique_ptr<RecordingOrchestrator> orchestrator;
    std::unique_ptr<ProgramOrchestrator> orchestratorPort;
    // Made once the store is attached, and declared below the orchestrator that borrows it. Plain
    // member order would destroy it first, which is one reason the destructor resets the
    // orchestrator by hand.
    std::unique_ptr<StoreModeSource> modeSource;

    std::unique_ptr<APISyncService> syncService;
    std::unique_ptr<SyncManager> sync;

};

// Makes just the empty holder; the components are built in wire(). A composition that was never
// wired has a null sync, and its destructor then leaves the shared objects alone.
ProgramComposition::ProgramComposition() : parts_(std::make_unique<Parts>()) {}

ProgramComposition::~ProgramComposition() {
    // The pipeline goes before everything it drives.
    if (parts_) {
        // The port holds a reference to the orchestrator, so it has to go first.
        parts_->orchestratorPort.reset();
        parts_->orchestrator.reset();
        // The account and the editors outlive this: they go back to having no sync.
        if (parts_->sync) {
            // Static, so that the address given to the shared account manager stays valid after
            // this destructor has returned.
            static NoAccountSync noSync;
            // Both shared holders have to let go here, while the sync manager still exists; its
            // memory is released with Parts right after this body.
            SyncMarker::setShared(nullptr);
            AuthManager::shared().setSync(&noSync);
        }
    }
}

// The defaults, the clock and the permission probe in env are dereferenced without a check, so
// they must be set before the call. The crash reporter may be null, and the steps that need it are
// then skipped. The pointers written back into env are borrowed from Parts and are valid only as
// long as this object lives.
void ProgramComposition::wire(MurvoApp::Environment& env) {
    Parts& p = *parts_;
    UserDefaults& defaults = *env.defaults;
    Clock& clock = *env.clock;

    // The built-in local service starts beside the wiring below and answers before the first
    // request is made (the wiring makes none).
    p.localService = std::make_unique<ProgramLocalService>();
    p.localService->beginStart();

    // The secret store and the service client come first: the account reads the one and
    // lends the other its token renewal.
    KeychainManager& keychain = KeychainManager::shared();
    p.keychain = std::make_unique<KeychainManagerPort>(keychain);
    MurvoAPIClient& client = MurvoAPIClient::shared();
    installServiceTransports();
    // Tests of slow replies set a short request time-out instead of waiting out the real one.
    if (const int timeoutMs = qEnvironmentVariableIntValue("MURVO_REQUEST_TIMEOUT_MS"); timeoutMs > 0) {
        // An unset or unreadable variable counts as 0 and leaves the usual time-out in force; a
        // value of 250 sets 250 ms.
        HttpSession::shared().setTimeoutOverride(std::chrono::milliseconds(timeoutMs));
    }
    p.serviceClient = std::make_unique<APIClientPort>(client);

    AuthManager& auth = AuthManager::shared();
    if (CrashReporter* reporter = env.crashReporter) {
        AccountReporter accountReporter;
        // The reporter pointer is copied into functions that the shared account manager keeps, so
        // the reporter has to outlive their last use.
        accountReporter.setUser = [reporter](const std::optional<AccountReporter::User>& user) {
            if (!user) {
                reporter->setUser(std::nullopt);
                return;
            }
            // A missing e-mail or name becomes an empty string here, which differs from the
            // signed-out case above, where the whole user is cleared.
            reporter->setUser(CrashReportUser{user->email.value_or(QString()), user->name.value_or(QString())});
        };
        accountReporter.captureMessage = [reporter](const QString& message, const QVariantMap& tags) {
            // The tags are captured by value, so the inner function does not depend on the
            // caller's map. Each value is turned into text on the way: a number 42 arrives as
            // "42".
            reporter->captureMessage(message, [tags](CrashScope& scope) {
                for (auto it = tags.cbegin(); it != tags.cend(); ++it) scope.tags.insert(it.key(), it.value().toString());
            });
        };
        auth.setReporter(std::move(accountReporter));
    }
    // Cloud sync: edits mark it, the account runs it after sign-in and resets it at sign-out
    // (and, now that the store's data is synchronised, clears it when the account changes).
    p.syncService = std::make_unique<APISyncService>(client);
    SyncManager::Dependencies syncDeps;
    syncDeps.service = p.syncService.get();
    syncDeps.defaults = &defaults;
    syncDeps.clock = &clock;
    syncDeps.notifications = env.notifications;
    // Asked anew at every call, so a sign-in or sign-out after the wiring is seen without
    // rebuilding the sync manager.
    syncDeps.isAuthenticated = [&auth] { return auth.isAuthenticated(); };
    p.sync = std::make_unique<SyncManager>(std::move(syncDeps));
    // From here on the marker and the account manager hold the address of an object that Parts
    // owns. Whoever replaces or drops p.sync must also reset these two, as the destructor does.
    SyncMarker::setShared(p.sync.get());
    auth.setSync(p.sync.get());
    p.account = std::make_unique<AuthManagerAccount>(auth, [&client] { return client.warmUpDictate(); });
    p.permissions = std::make_unique<PermissionManager>(*env.permissionProbe);

    // Audio: the shared stream on the chosen microphone, one capture per dictation.
    AudioDeviceManager& devices = AudioDeviceManager::shared();
    AudioStreamHub& hub = AudioStreamHub::shared();
    client.setMicNameProvider([&devices] { return devices.cachedDevice().name; });
    // The recorders are layered: this one reads from the hub, and the capture recorder on top of
    // it is what the pipeline gets. This one is kept within reach because the callback for an
    // ended input is set on it further down.
    p.audioRecorder = std::make_unique<AudioRecorder>(hub);
    p.recorder = std::make_unique<CaptureRecorder>(*p.audioRecorder);
    p.audio = std::make_unique<DesktopAudioControls>(hub, devices, SoundEffectPlayer::shared(), SystemVolumeManager::shared());
    // Loaded now, off the main thread, so the first dictation's start sound does not wait for it.
    SoundEffectPlayer::shared().preloadInBackground();
    if (env.crashReporter) reportAudioStartFailures(hub, *env.crashReporter);

    // The keyboard: the hotkey manager owns the desktop's tap and the monitor on it.
    p.keyboard = std::make_unique<ProgramKeyboard>();
    // The same adapter goes to the orchestrator and to its port below. Two separate ones would
    // split the hold handling between objects that do not know each other.
    p.holdControl = std::make_unique<HoldControlAdapter>();

    // The target application.
    const AppLookup lookup = AppLookup::desktop();
    p.ocr = std::make_unique<ScreenOCR>(lookup, createDesktopTextRecognizer(), defaults);
    // Borrows the OCR object just made, so that one has to exist first; Parts also declares it
    // earlier, so it is destroyed later.
    p.targetProbe = std::make_unique<DesktopTargetProbe>(lookup, desktopAccessibility(), p.ocr.get(), defaults);
    p.windowTracker = std::make_unique<FocusedWindowTracker>(desktopWindowSystem(), clock);
    p.focusTracker = std::make_unique<WindowFocusTracker>(*p.windowTracker);
    p.pasteboard = std::make_unique<ClipboardTextPasteboard>(desktopPasteboard());

    // The floating panels.
    p.indicatorWindows = std::make_unique<IndicatorWindows>(&desktopWindowSystem());
    p.reduceMotion = createDesktopReduceMotionSetting();
    // There may be no such setting on this desktop, in which case the pointer is null and the
    // windows follow nothing. The main windows are given the same pointer, null or not.
    if (p.reduceMotion) p.indicatorWindows->followReduceMotion(*p.reduceMotion);
    // The lookup is copied into the function, so the frame of the front window can still be asked
    // for after wire() has returned.
    p.screens = std::make_unique<DesktopScreenLocator>(desktopWindowSystem(),
                                                       [lookup] { return ActiveApp::frontmostWindowFrame(lookup); });
    RecordingIndicatorPanel::Services panelServices;
    panelServices.clock = &clock;
    panelServices.defaults = &defaults;
    panelServices.screens = p.screens.get();
    panelServices.makeWindow = p.indicatorWindows->capsuleFactory();
    panelServices.makePromptWindow = p.indicatorWindows->promptFactory();
    panelServices.modeMenu = &p.indicatorWindows->modeMenu();
    panelServices.microphoneInfo = [&devices] {
        // One read supplies both values, so the name and the Bluetooth flag describe the same
        // device even if the microphone changes between calls.
        const auto device = devices.cachedDevice();
        return RecordingIndicatorPanel::MicrophoneInfo{device.name, device.isBluetooth};
    };
    panelServices.isAuthenticated = [&auth] { return auth.isAuthenticated(); };
    // The orchestrator is given these same hooks below, so the panel and the pipeline work on one
    // monitor.
    panelServices.hotkeyMonitor = &p.keyboard->monitorHooks();
    // Captures the pointer itself, not p; the audio controls are declared above the panel and so
    // outlive it.
    panelServices.playErrorSound = [audio = p.audio.get()] { audio->play(SoundEffect::error); };
    p.panel = std::make_unique<RecordingIndicatorPanel>(std::move(panelServices));

    SecureInputAlertPanel::Services alertServices;
    alertServices.clock = &clock;
    alertServices.screens = p.screens.get();
    alertServices.makeWindow = p.indicatorWindows->alertFactory();
    SecureInputMonitor& secureMonitor = SecureInputMonitor::shared();
    // Converts the monitor's own pid type to the one the panel expects; with no blocking program
    // known, the answer stays empty.
    alertServices.blockingAppPID = [&secureMonitor]() -> std::optional<qint64> {
        if (const auto pid = secureMonitor.blockingAppPID()) return *pid;
        return std::nullopt;
    };
    alertServices.activateApp = [](qint64) { return false; };
    p.alert = std::make_unique<SecureInputAlertPanel>(std::move(alertServices));
    p.secureInput = std::make_unique<SecureInputMonitorPort>(secureMonitor, p.alert.get());

    // The pipeline.
    UpdateProgramOptions updateOptions;
    updateOptions.defaults = &defaults;
    // The windows are built later and take the update manager as one of their sources, so neither
    // can be given the other up front. These two functions look p.windows up when called and
    // answer false until it exists.
    updateOptions.isMainWindowVisible = [&p] { return p.windows && p.windows->isMainWindowVisible(); };
    updateOptions.isOnboardingWindowVisible = [&p] { return p.windows && p.windows->isOnboardingWindowVisible(); };
    p.updates = makeUpdateProgram(std::move(updateOptions));
    p.launchAtLogin = std::make_unique<LaunchAtLogin>();
    ProgramWindowSources windowSources;
    windowSources.defaults = &defaults;
    windowSources.clock = &clock;
    windowSources.notifications = env.notifications;
    windowSources.permissions = p.permissions.get();
    windowSources.updates = p.updates->manager.get();
    windowSources.updateWindow = p.updates->window.get();
    windowSources.secureInput = &secureMonitor;
    windowSources.auth = &auth;
    windowSources.devices = &devices;
    windowSources.hub = &hub;
    windowSources.client = &client;
    windowSources.pasteboard = p.pasteboard.get();
    windowSources.reduceMotion = p.reduceMotion.get();
    windowSources.launchAtLogin = p.launchAtLogin.get();
    p.panels = createDesktopPanels();
    windowSources.panels = p.panels.get();
    // The practice and hotkey steps of onboarding take the dictation hotkey while they show.
    windowSources.setOnboardingHotkeyHandler = [&p](std::function<void()> handler) {
        // Stored first, then passed on if the app and its menu model are there. Before attach()
        // just the stored copy changes, and attach() delivers it. An empty handler replaces the
        // old one in both places.
        p.onboardingHotkey = std::move(handler);
        if (p.app && p.app->menuBarViewModel()) p.app->menuBarViewModel()->onboardingHotkeyHandler = p.onboardingHotkey;
    };
    // Made before the windows, which borrow it; transcription and polishing further down use the
    // same client.
    p.speechClient = std::make_unique<APISpeechServiceClient>(client);
    windowSources.speech = p.speechClient.get();
    // The sources are moved away here, so every field has to be filled in above this line.
    p.windows = makeProgramMainWindows(std::move(windowSources));
    // The account manager is shared and can outlive the update manager. The QPointer turns null
    // when that one is destroyed, and a later minimum-version answer is then ignored.
    auth.setMinimumVersionCheck([manager = QPointer<UpdateManager>(p.updates->manager.get())](
                                    const std::optional<QString>& minimum) {
        if (manager) manager->checkForceUpdate(minimum);
    });
    p.shell = std::make_unique<ProgramShellServices>(*p.updates->manager, *p.windows, *p.permissions);
    // A sign-in the keyring could not keep is told on the account page, whichever button began it.
    QObject::connect(&auth, &AuthManager::keyringTroubleRaised, p.windows.get(),
                     [windows = p.windows.get(), center = env.notifications] {
                         // The windows object is also the context of this connection, so Qt drops
                         // the connection when it is destroyed and the captured pointer is not
                         // used after that.
                         windows->showMainWindow();
                         if (center) {
                             center->post(QString::fromLatin1(notifications::sidebarSwitchTab),
                                          QVariant::fromValue(SidebarTab::account));
                         }
                     });
    Accessibility& ax = desktopAccessibility();
    // A single inserter serves pasting, auto-submit and the quit hook, so they all deal with the
    // same pending clipboard work.
    p.clipboardInserter = std::make_unique<ClipboardInserter>(desktopPasteboard(), desktopPrimarySelection(),
                                                              p.keyboard->tap(), clock);
    // The target is asked for when a paste needs it, not now, because the user may have moved to
    // another program by then.
    p.inserter = std::make_unique<ClipboardTextInserter>(
        *p.clipboardInserter, [probe = p.targetProbe.get()] { return probe->pasteTarget(); });
    p.insertProbe = std::make_unique<AccessibilityInsertProbe>(ax, clock);
    p.transcription = std::make_unique<TranscriptionService>(*p.speechClient);
    p.polishing = std::make_unique<PolishService>(*p.speechClient);
    DictationProcessor::Dependencies processing;
    processing.clock = &clock;
    processing.defaults = &defaults;
    processing.client = &client;
    processing.transcription = p.transcription.get();
    processing.polishing = p.polishing.get();
    processing.targetProbe = p.targetProbe.get();
    processing.insertProbe = p.insertProbe.get();
    processing.inserter = p.inserter.get();
    processing.notifications = env.notifications;
    // The values that can change while the program runs, such as the user, the microphone and the
    // word counts, are passed as functions, so the processor reads them at the time of use.
    processing.userEmail = [&auth]() -> std::optional<QString> { return auth.userEmail(); };
    processing.micIsBluetooth = [&devices] { return devices.cachedDevice().isBluetooth; };
    processing.wordUsageCounts = [] { return DictionaryUsageStats::shared().hitCounts(); };
    p.processor = std::make_unique<DictationProcessor>(std::move(processing));
    p.submitter = std::make_unique<DesktopAutoSubmitter>(ax, clock, *p.clipboardInserter);
    p.microphones = std::make_unique<AudioDeviceMicrophones>(devices);
    // Everything put in here is a raw pointer into Parts or env. The orchestrator owns none of it,
    // so it has to be gone before any of these are.
    RecordingOrchestrator::Dependencies deps;
    deps.clock = &clock;
    deps.defaults = &defaults;
    deps.recorder = p.recorder.get();
    deps.audio = p.audio.get();
    deps.account = p.account.get();
    deps.shell = p.shell.get();
    deps.panel = p.panel.get();
    deps.hotkeyMonitor = &p.keyboard->monitorHooks();
    deps.focusTracker = p.focusTracker.get();
    deps.targetProbe = p.targetProbe.get();
    deps.pasteboard = p.pasteboard.get();
    deps.processor = p.processor.get();
    deps.holdController = p.holdControl.get();
    deps.submitter = p.submitter.get();
    deps.microphones = p.microphones.get();
    p.orchestrator = std::make_unique<RecordingOrchestrator>(std::move(deps));
    p.orchestratorPort = std::make_unique<ProgramOrchestrator>(*p.orchestrator, p.holdControl.get());

    // A microphone that goes away mid-dictation ends the recording with what it has.
    p.audioRecorder->setOnInputEnded([orchestrator = QPointer<RecordingOrchestrator>(p.orchestrator.get())] {
        // The recorder outlives the orchestrator, which the destructor drops early. An input that
        // ends in between finds the pointer null and does nothing.
        if (orchestrator) orchestrator->microphoneLost();
    });

    env.orchestrator = p.orchestratorPort.get();
    env.hotkeys = &p.keyboard->hotkeys();
    env.account = p.account.get();
    env.keychain = p.keychain.get();
    env.serviceClient = p.serviceClient.get();
    env.updates = p.updates->manager.get();
    env.windows = p.windows.get();
    env.secureInput = p.secureInput.get();

    env.hooks.refreshSystemHotkeys = &ProgramKeyboard::prefetchSystemHotkeys;
    // The modes page's application picker lists the installed applications without waiting.
    env.hooks.preloadInstalledApps = [] { InstalledApp::preloadInBackground(); };
    env.hooks.startDevicePing = [] { DevicePing::shared().start(); };
    env.hooks.fetchSystemDictionary = [] { return RemoteDictionaryManager::shared().fetchSystemDictionary(); };
    // Every activation pulls, signed in or not (signed out, the request fails and is logged).
    env.hooks.pullSync = [sync = p.sync.get()] {
        // Started and left to run: the hook returns at once, and nobody waits for the pull or gets
        // its result.
        Job<void>::start([sync](CancellationToken) { return sync->pull(); });
    };
    // Unlike the pull, the result is returned to the caller, so quitting can take the push into
    // account.
    env.hooks.pushSyncBeforeQuit = [sync = p.sync.get()] { return sync->pushBeforeQuit(); };
    env.hooks.finishDictationsBeforeQuit = [clipboard = p.clipboardInserter.get(), orchestrator = p.orchestrator.get()] {
        // The clipboard is settled before the orchestrator is asked to finish, and the
        // orchestrator's result goes back to the caller.
        clipboard->settleNow();
        return orchestrator->finishInFlight();
    };

    env.construction.attachStore = [&p](ModelContainer& container) {
        // Runs after wire(), once the store is open. Until then the windows, the processor and the
        // sync manager have no model context and the orchestrator has no mode source. Another
        // component that reads the store has to be added here, not in the wiring above.
        p.windows->setModelContext(&container.mainContext());
        p.modeSource = std::make_unique<StoreModeSource>(container.mainContext());
        // The source has to be stored in Parts first, since the orchestrator gets just a raw
        // pointer to it.
        p.orchestrator->setModeSource(p.modeSource.get());
        p.processor->setModelContext(&container.mainContext());
        p.sync->setModelContext(&container.mainContext());
    };
    env.construction.startDictionaryUsageStats = [&auth](ModelContainer& container) {
        DictionaryUsageStats& stats = DictionaryUsageStats::shared();
        // Set before start(), so the statistics can already ask for the user when they begin
        // working on the container.
        stats.setUserEmailProvider([&auth] { return auth.userEmail(); });
        stats.start(container);
    };
    // Like the two after it, this only stores the step; nothing listens or streams until the
    // caller runs it, at a moment of its own choosing.
    env.construction.startAudioDeviceListener = [&devices] { devices.startListening(); };
    env.construction.installSettingsSnapshotObserver = [] { SettingsSnapshot::shared().installObserver(); };
    env.construction.startStandbyInputStream = [&hub] { hub.startStandby(); };

    env.currentInputDevice = [&devices]() -> QCoro::Task<InputDeviceInfo> {
        // Copies the two fields the shell needs into its own type, so the shell does not depend on
        // the audio layer's device record.
        const AudioDeviceManager::DeviceInfo info = co_await devices.currentDeviceInfo();
        co_return InputDeviceInfo{info.name, info.isBluetooth};
    };
    env.shortcutDisplayText = &ProgramKeyboard::shortcutDisplayText;
    // Closes the start begun at the top. The wiring in between overlaps with the service's
    // start-up, so a step added there must not send a request.
    p.localService->finishStart();
    qCInfo(lc()) << "Components wired";
}

void ProgramComposition::attach(MurvoApp& app) {
    // Stored before the handler is delivered, so a handler set from now on goes straight to the
    // menu model. If that model does not exist yet, the handler waits in Parts and is not lost.
    parts_->app = &app;
    // An onboarding window shown during construction may already have asked for the hotkey.
    if (app.menuBarViewModel()) app.menuBarViewModel()->onboardingHotkeyHandler = parts_->onboardingHotkey;
}

}  // namespace murvo
