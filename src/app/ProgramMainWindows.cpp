/*
 * Assembles the window manager for the main and onboarding windows out of a bundle of borrowed
 * pointers. Nothing visible is built at once: the manager receives callbacks that later make the
 * main window's content or the onboarding model. The content callback fills a table of page
 * sources, each naming its QML file and the functions that make its models, some of them around a
 * kept object that is handed back in. The callbacks copy the pointers, not the objects, so the
 * services behind them must outlive the windows.
 */
#include "app/ProgramMainWindows.h"

#include "app/PermissionManager.h"
#include "app/UpdateManager.h"
#include "app/UpdateWindow.h"
#include "audio/AudioDeviceManager.h"
#include "audio/AudioStreamHub.h"
#include "audio/MicrophonePreview.h"
#include "audio/SoundEffectPlayer.h"
#include "data/DictionaryUsageStats.h"
#include "data/ModelContext.h"
#include "data/SyncMarker.h"
#include "input/GlobalHotkeyMonitor.h"
#include "input/HotkeyRecorderViewModel.h"
#include "input/SecureInputMonitor.h"
#include "platform/Clock.h"
#include "platform/DesktopPanels.h"
#include "platform/MemoryRelease.h"
#include "platform/NotificationCenter.h"
#include "platform/Pasteboard.h"
#include "platform/UserDefaults.h"
#include "platform/WindowSystem.h"
#include "platform/linux/LocalCrashReporter.h"
#include "service/AuthManager.h"
#include "service/MurvoAPIClient.h"
#include "ui/demo/DemoUi.h"
#include "ui/main/AccountSnapshot.h"
#include "ui/main/AccountViewModel.h"
#include "ui/main/ActivityCalendar.h"
#include "ui/main/HomePageModel.h"
#include "ui/main/HomeViewModel.h"
#include "ui/main/MainContentModel.h"
#include "ui/main/SidebarFooterModel.h"
#include "ui/main/SidebarMicIndicatorModel.h"
#include "ui/main/SidebarTab.h"
#include "ui/main/SidebarViewModel.h"
#include "ui/modes/AppIconProvider.h"
#include "ui/modes/ModeSheetState.h"
#include "ui/modes/ModesPageViewModel.h"
#include "ui/onboarding/OnboardingAccount.h"
#include "ui/onboarding/OnboardingPracticePorts.h"
#include "ui/onboarding/OnboardingRecordingManager.h"
#include "ui/onboarding/OnboardingViewModel.h"
#include "ui/pages/DictionaryViewModel.h"
#include "ui/pages/HistoryViewModel.h"
#include "ui/settings/LaunchAtLogin.h"
#include "ui/settings/SettingsMicrophoneState.h"
#include "ui/settings/SettingsViewModel.h"

#include <QDesktopServices>
#include <QDir>

namespace murvo {

namespace {

// Opens the desktop's sound settings, where a missing microphone is looked into; empty where no
// sound panel is installed (the pages then offer something else).
std::function<void()> soundSettingsOpener(DesktopPanels* panels) {
    // The empty function is the signal that there is nothing to open, so callers test the function
    // itself instead of calling it and seeing nothing happen. The returned opener keeps the bare
    // pointer, so the panels must outlive it.
    if (!panels || !panels->hasSoundSettings()) return {};
    return [panels] { panels->openSoundSettings(); };
}

// The release track's badge ("BETA", "DEV") the onboarding header shows, as the sidebar does.
QString onboardingBadge() {
    // An empty string stands for no badge.
    const auto badge = currentSidebarBadge();
    return badge ? SidebarViewModel::badgeText(*badge) : QString();
}

// The path starts with the colon of a resource path, so putting "qrc" in front completes the URL:
// ":/Murvo/Main/qml/HomeView.qml" becomes "qrc:/Murvo/Main/qml/HomeView.qml". A path without that
// colon would not give a resource URL.
QUrl qrc(const char* path) { return QUrl(QStringLiteral("qrc") + QString::fromLatin1(path)); }

// Modifiers already held when recording starts show at once: the keyboard tap knows them.
HotkeyRecorderViewModel* makeHotkeyRecorder(QObject* owner) {
    HotkeyRecorderViewModel::Dependencies deps;
    deps.heldModifiers = [] {
        // The monitor is looked up at each call instead of being captured, so a recorder made
        // before the monitor exists, or kept after it is gone, still works. Without a monitor no
        // modifier counts as held; with one, bits outside the mask are dropped before the recorder
        // sees them.
        GlobalHotkeyMonitor* monitor = GlobalHotkeyMonitor::current();
        return monitor ? monitor->tap().heldModifiers() & modifiers::mask : ModifierFlags{};
    };
    return new HotkeyRecorderViewModel(std::move(deps), owner);
}

bool programWindowInFront() {
    // With no active window the answer is false. Otherwise the process id decides, so each window
    // of this program counts, not just the main one.
    const auto front = desktopWindowSystem().activeWindow();
    return front && front->pid == QCoreApplication::applicationPid();
}

// The home page splits in two: a HomeViewModel that is kept, and a page model built around it. The
// context may be null here, so each use has to allow for a missing store.
MainPageSource homePage(const ProgramWindowSources& in, ModelContext* context) {
    MainPageSource home;
    home.qml = qrc(":/Murvo/Main/qml/HomeView.qml");
    home.makeKept = [clock = in.clock](QObject* parent) -> QObject* {
        return new HomeViewModel(*clock, ActivityCalendar(), parent);
    };
    // The cast is unchecked: it holds because the kept object comes from makeKept above. A change
    // of type there must be made here and in authChanged too.
    home.makeModel = [in, context](QObject* kept, QObject* parent) -> QObject* {
        HomePageModel::Services page;
        page.context = context;
        page.defaults = in.defaults;
        page.clock = in.clock;
        page.center = in.notifications;
        // The account is passed as a function, so the page takes a new snapshot when it asks and
        // does not hold on to the one from its construction.
        page.account = [auth = in.auth] { return AccountSnapshot::of(*auth); };
        return new HomePageModel(*static_cast<HomeViewModel*>(kept), std::move(page), parent);
    };
    // The kept view model is loaded again with the email of the account as it is at the time of
    // the call. Without a store there is nothing to load and the call does nothing.
    home.authChanged = [in, context](QObject* kept) {
        if (context) static_cast<HomeViewModel*>(kept)->load(*context, AccountSnapshot::of(*in.auth).userEmail, *in.defaults);
    };
    return home;
}

MainPageSource historyPage(const ProgramWindowSources& in, ModelContext* context) {
    MainPageSource history;
    history.qml = qrc(":/Murvo/Pages/qml/HistoryView.qml");
    history.makeKept = [in, context](QObject* parent) -> QObject* {
        // Starts from the program's own set of services and replaces just two of them, so the
        // context and the pasteboard are the ones this window was given.
        HistoryViewModel::Services services = HistoryViewModel::Services::program();
        services.context = context;
        services.pasteboard = in.pasteboard;
        return new HistoryViewModel(std::move(services), parent);
    };
    // The page's model is the kept view model itself.
    history.makeModel = [](QObject* kept, QObject*) { return kept; };
    // Playback stops first, and also without a store, so a recording from the old list does not
    // play on over the new one. Only the reload needs the context.
    history.authChanged = [context](QObject* kept) {
        auto* model = static_cast<HistoryViewModel*>(kept);
        model->stopPlayback();
        if (context) model->reload(*context);
    };
    return history;
}

// Takes the store by reference because the page cannot work without one. The factory keeps that
// reference, so the store must outlive the page source and not just this call.
MainPageSource dictionaryPage(const ProgramWindowSources& in, ModelContext& context) {
    MainPageSource dictionary;
    dictionary.qml = qrc(":/Murvo/Pages/qml/DictionaryView.qml");
    // This page has no makeKept, so the first argument is ignored and each call returns a new
    // model. State that must survive a rebuilt model cannot live in it.
    dictionary.makeModel = [in, &context](QObject*, QObject* parent) -> QObject* {
        return new DictionaryViewModel(context, *in.defaults, *in.clock, SyncMarker::shared(), *in.notifications, parent);
    };
    return dictionary;
}

MainPageSource modesPage(const ProgramWindowSources& in, ModelContext& context) {
    MainPageSource modes;
    modes.qml = qrc(":/Murvo/Modes/qml/ModesView.qml");
    // The sheet's state is the kept part, apart from the page's view model, so a new view model
    // picks up the same sheet state.
    modes.makeKept = [in, &context](QObject* parent) -> QObject* {
        return new ModeSheetState(context, *in.defaults, &SyncMarker::shared(), parent);
    };
    modes.makeModel = [in, &context](QObject* kept, QObject* parent) -> QObject* {
        return new ModesPageViewModel(context, *in.defaults, static_cast<ModeSheetState*>(kept), *in.clock,
                                      &SyncMarker::shared(), parent);
    };
    return modes;
}

MainPageSource settingsPage(const ProgramWindowSources& in) {
    MainPageSource settings;
    settings.qml = qrc(":/Murvo/Settings/qml/SettingsView.qml");
    settings.makeKept = [in](QObject* parent) -> QObject* {
        // The preview is made without a parent because its future owner does not exist yet: the
        // state takes the preview as a constructor argument.
        auto* preview = new MicrophonePreview(*in.hub, *in.devices);
        auto* state = new SettingsMicrophoneState(in.devices, preview, *in.defaults, {}, parent);
        // Hands the preview to the state, so deleting the state deletes it too. Without this line
        // nothing would own it.
        preview->setParent(state);
        return state;
    };
    // The view model reaches the desktop only through the functions collected in this struct. They
    // ask the permission manager at each call, so a permission granted while the page is open
    // shows at the next query.
    settings.makeModel = [in](QObject* kept, QObject* parent) -> QObject* {
        SettingsSystem system;
        PermissionManager* permissions = in.permissions;
        system.microphoneGranted = [permissions] { return permissions->isMicrophoneGranted(); };
        system.accessibilityGranted = [permissions] { return permissions->isAccessibilityGranted(); };
        system.screenRecordingGranted = [permissions] { return permissions->isScreenRecordingGranted(); };
        system.requestMicrophoneAccess = [permissions] { return permissions->requestMicrophoneAccess(); };
        system.promptAccessibility = [permissions] { permissions->promptAccessibility(); };
        system.requestScreenRecording = [permissions] { permissions->requestScreenRecording(); };
        system.startStandby = [hub = in.hub] { hub->startStandby(); };
        system.stopStandby = [hub = in.hub] { hub->stopStandby(); };
        system.makeHotkeyRecorder = makeHotkeyRecorder;
        system.programWindowInFront = programWindowInFront;
        // A missing monitor counts as one that cannot report.
        system.secureInputReported = [monitor = in.secureInput] { return monitor && monitor->canReport(); };
        // Notifications reach the user here when a notification server answers on the session bus.
        if (DesktopPanels* panels = in.panels) {
            system.openSoundSettings = soundSettingsOpener(panels);
            // The body awaits nothing, and a QCoro task starts running at once, so it is finished
            // before the call returns. The captured pointer belongs to the lambda and not to the
            // coroutine; if an await is added, copy it into a local variable first.
            system.notificationsAuthorized = [panels]() -> QCoro::Task<bool> { co_return panels->notificationServerAnswers(); };
            // The function stays empty when the desktop has no such panel, and also when there are
            // no panels at all.
            if (panels->hasNotificationSettings())
                system.openNotificationSettings = [panels] { panels->openNotificationSettings(); };
        }
        // Must be set before the next statement, whose lambda copies the folder out of this field.
        // In the other order it would capture an empty path.
        system.diagnosticsFolder = LocalCrashReporter::standardReportFolder();
        system.openDiagnosticsFolder = [folder = system.diagnosticsFolder] {
            // The folder may not exist yet, and a missing folder cannot be opened. Where it
            // already exists, mkpath changes nothing.
            QDir().mkpath(folder);
            QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
        };
        // Unlike the static casts of the other pages, this cast yields null when the kept object
        // is of another type.
        return new SettingsViewModel(*in.defaults, *in.clock, *in.notifications, SyncMarker::shared(), *in.launchAtLogin,
                                     qobject_cast<SettingsMicrophoneState*>(kept), std::move(system), parent);
    };
    return settings;
}

// Builds everything the main window shows for one store context, which may be null. The page table
// is filled first and then moved into the model, so a page has to be added before the last line.
MainContentModel* makeContent(const ProgramWindowSources& in, ModelContext* context, QObject* parent) {
    MainWindowShell::Sources shell;
    shell.permissions = in.permissions;
    shell.clock = in.clock;
    shell.defaults = in.defaults;
    shell.updates = in.updates;
    shell.secureInput = in.secureInput;
    shell.panels = in.panels;
    shell.secureInputServices.blockingAppPID = [monitor = in.secureInput]() -> std::optional<qint64> {
        if (const auto pid = monitor->blockingAppPID()) return *pid;
        return std::nullopt;
    };
    shell.secureInputServices.activateApp = [](qint64) { return false; };

    MainContentModel::Services services;
    services.defaults = in.defaults;
    services.center = in.notifications;
    // The shell gets the same parent as the content model, so it is not the model that owns it
    // through Qt's object tree.
    services.shell = new MainWindowShell(std::move(shell), parent);
    services.account = [auth = in.auth] { return AccountSnapshot::of(*auth); };
    services.makeMic = [in](QObject* owner) -> QObject* {
        // The factory returns a unique_ptr, while the callback has to give back a plain pointer.
        // Releasing it leaves deletion to the owner passed in; otherwise the object would be gone
        // as soon as the lambda returned. The footer and the account page do the same.
        return SidebarMicIndicatorModel::over(*in.devices, *in.defaults, owner).release();
    };
    services.makeFooter = [auth = in.auth](QObject* owner) -> QObject* { return SidebarFooterModel::over(*auth, owner).release(); };

    // These two pages are added even without a store, and so take the context as a pointer and
    // check it themselves before loading.
    services.pages[SidebarTab::home] = homePage(in, context);
    services.pages[SidebarTab::history] = historyPage(in, context);
    MainPageSource account;
    account.qml = qrc(":/Murvo/Main/qml/AccountPage.qml");
    account.makeModel = [auth = in.auth](QObject*, QObject* owner) -> QObject* { return AccountViewModel::over(*auth, owner).release(); };
    services.pages[SidebarTab::account] = account;
    services.pages[SidebarTab::settings] = settingsPage(in);
    // The dictionary and modes pages edit the store; without one they show the placeholder.
    if (context) {
        // Only inside this branch may the context be dereferenced; both page functions keep the
        // reference they are given.
        services.pages[SidebarTab::dictionary] = dictionaryPage(in, *context);
        services.pages[SidebarTab::modes] = modesPage(in, *context);
        services.modeSheetOverlay = qrc(":/Murvo/Modes/qml/ModeSheetOverlay.qml");
    }
    return new MainContentModel(std::move(services), parent);
}

// Builds the onboarding from the inside out: account and practice recorder first, then the
// services, then the view model that takes them. The context comes as a function and not as a
// pointer, so each use gets the store as it is at that time.
QObject* makeOnboarding(const ProgramWindowSources& in, std::function<ModelContext*()> context,
                        std::function<void()> onComplete, QObject* parent) {
    // The account adapter, the practice recorder and the view model all become children of the
    // same parent, so the plain pointers between them stay valid until that parent deletes its
    // children.
    auto* account = new AuthManagerOnboardingAccount(*in.auth, parent);

    OnboardingPracticeBackend backend;
    backend.hub = in.hub;
    backend.speech = in.speech;
    backend.sounds = &SoundEffectPlayer::shared();
    backend.setOnboardingRequests = [client = in.client](bool on) { client->setOnboarding(on); };
    backend.modelContext = context;
    backend.usageCounts = [] { return DictionaryUsageStats::shared().hitCounts(); };
    backend.isMicrophoneGranted = [permissions = in.permissions] { return permissions->isMicrophoneGranted(); };
    backend.requestMicrophoneAccess = [permissions = in.permissions] { return permissions->requestMicrophoneAccess(); };
    // The recorder gets its ports from the backend filled above, which is moved away here, so
    // later changes to the backend would have no effect.
    auto* practice = new OnboardingRecordingManager(makeOnboardingPracticePorts(std::move(backend)), *in.defaults,
                                                    *in.clock, parent);

    OnboardingServices services;
    services.defaults = in.defaults;
    services.center = in.notifications;
    services.clock = in.clock;
    services.account = account;
    services.reduceMotion = in.reduceMotion;
    PermissionManager* permissions = in.permissions;
    services.isAccessibilityTrusted = [permissions] { return permissions->isAccessibilityGranted(); };
    services.hasKeyboardAccess = [permissions] { return permissions->hasKeyboardAccess(); };
    services.promptAccessibility = [permissions] { permissions->promptAccessibility(); };
    // Passed through as it came; when the source was left unset, this is an empty function too.
    services.setHotkeyHandler = in.setOnboardingHotkeyHandler;
    services.hasScreenRecording = [permissions] { return permissions->isScreenRecordingGranted(); };
    services.requestScreenRecording = [permissions] { permissions->requestScreenRecording(); };
    services.isMicrophoneGranted = [permissions] { return permissions->isMicrophoneGranted(); };
    services.makeHotkeyRecorder = makeHotkeyRecorder;
    // Without a sound panel to open, the practice step says what to check instead.
    services.openMicrophoneSettings = soundSettingsOpener(in.panels);

    std::unique_ptr<OnboardingViewModel> model =
        OnboardingViewModel::fromDefaults(std::move(services), practice, std::move(onComplete), onboardingBadge());
    // The parent is set before the release, so there is always an owner: first the unique_ptr,
    // then Qt's object tree. The factory takes no parent itself.
    model->setParent(parent);
    return model.release();
}

}  // namespace

// Each callback that needs several services copies the whole bundle, so none depends on this
// function's parameter once it has returned. Only the window manager itself is created here.
std::unique_ptr<MainWindowManager> makeProgramMainWindows(ProgramWindowSources in) {
    MainWindowManager::Dependencies deps;
    deps.defaults = in.defaults;
    // The update window is optional; without one the request is dropped.
    deps.showUpdateWindow = [window = in.updateWindow] {
        if (window) window->show();
    };
    deps.startStandby = [hub = in.hub] { hub->startStandby(); };
    deps.desktop = &desktopWindowSystem();
    deps.memory = createMemoryRelease();
    // Receives the engine as an argument because the icon provider and the demo types are
    // installed per engine. One that has not been through here would lack both.
    deps.prepareEngine = [in](QQmlEngine& engine) {
        AppIconProvider::install(engine);
        DemoUi::install(engine, *in.clock, in.reduceMotion, &desktopPasteboard());
    };
    deps.makeContent = [in](ModelContext* context, QObject* parent) { return makeContent(in, context, parent); };
    deps.onboardingQml = qrc(":/Murvo/Onboarding/qml/OnboardingView.qml");
    deps.backdropQml = qrc(":/Murvo/Demo/qml/OnboardingBackdrop.qml");
    // The practice dictation reads the store's context when it runs, which the manager learns
    // once the store is open.
    auto built = std::make_shared<QPointer<MainWindowManager>>();
    // The callback must be stored before the manager it asks exists, so it shares a small cell
    // that is filled in below. The cell holds a QPointer, which does not own the manager and turns
    // null when it is destroyed. The lookup therefore gives null before the cell is filled, the
    // manager's current context while it lives, and null again afterwards.
    deps.makeOnboardingModel = [in, built](std::function<void()> onComplete, QObject* parent) {
        auto context = [built]() -> ModelContext* { return *built ? (*built)->modelContext() : nullptr; };
        return makeOnboarding(in, std::move(context), std::move(onComplete), parent);
    };
    // The cell is still empty while this constructor runs, so a context asked for during it would
    // be null. It is filled right afterwards, before the caller gets the manager.
    auto manager = std::make_unique<MainWindowManager>(std::move(deps));
    *built = manager.get();
    return manager;
}

}  // namespace murvo
