/*
 * Runs the program object with a real settings file and a real store in a temporary folder, and
 * with fakes for windows, pipeline, hotkeys, account, updates and secure input. Most tests make
 * the app, run construct(), which reports each step by name, and then look at what the steps left
 * behind. Two records are kept apart: one for construction steps and store openings, one for calls
 * to the fakes. The URL tests skip construct() and drain the event loop before counting, because
 * an accepted callback is passed on later and not inside the handler.
 */
#include "app/AppDelegate.h"
#include "app/MenuBarViewModel.h"
#include "app/MurvoApp.h"
#include "data/DictionaryCategoryMeta.h"
#include "data/ModelContainer.h"
#include "data/SettingsKeys.h"
#include "app/StatusItemController.h"
#include "app/StatusMenuModel.h"
#include "data/UiLocalization.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "ui/main/SidebarTab.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeClock.h"

#include "TestSupport.h"
#include "support/ShellFakes.h"
#include "support/StoreFiles.h"

#include "input/KeyShortcut.h"

#include <QAction>
#include <QKeyEvent>
#include <QWindow>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace murvo {
namespace {

class MurvoAppTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    // The program's own compiled-in tables.
    UiLocalization localization{defaults, QStringLiteral(":/i18n")};
    NotificationCenter notifications;
    FakeClock clock;
    // Step names and store openings share this list, which shows inside which step the store is
    // opened. Calls to the fakes go to portCalls instead.
    QStringList calls;
    test::CallLog portCalls;
    test::FakeWindows windows{portCalls};
    test::FakeOrchestrator orchestrator{portCalls};
    test::FakeHotkeys hotkeys{portCalls};
    test::FakeAccount account{portCalls};
    test::FakeUpdates updates{portCalls};
    test::FakeSecureInput secureInput{portCalls};
    // The default really checks the file with SQLite. Only the file name is recorded, because the
    // temporary folder's path is different on each run.
    StoreOpener opener = [this](const QString& path) {
        calls << "open " + QFileInfo(path).fileName();
        return checkStoreWithSqlite(path);
    };

    // Empty unless a test sets it. makeApp() copies it into the environment, so it has to be set
    // before the app is made.
    std::function<QString()> silentShortcut;

    // Makes only the data folder, not the store's own folder below it, so a test can put an older
    // store there before construction.
    void SetUp() override { QDir().mkpath(dataHome()); }

    QString dataHome() const { return folder.path("data"); }
    QString storePath() const { return folder.path("data/ai.murvo.app/murvo.store"); }

    // Every pointer in the environment refers to a fixture member, which outlives an app held in
    // the test body. The app can be reset and made again on the same settings and files, which is
    // how tests play a later launch.
    std::unique_ptr<MurvoApp> makeApp() {
        MurvoApp::Environment env;
        env.defaults = &defaults;
        env.localization = &localization;
        env.notifications = &notifications;
        env.clock = &clock;
        env.dataHome = dataHome();
        // Goes through the member at the time of the call instead of copying it, so replacing
        // opener still works after the app exists.
        env.openStore = [this](const QString& path) { return opener(path); };
        env.windows = &windows;
        env.orchestrator = &orchestrator;
        env.hotkeys = &hotkeys;
        env.account = &account;
        env.updates = &updates;
        env.secureInput = &secureInput;
        env.silentInputShortcut = silentShortcut;
        return std::make_unique<MurvoApp>(env);
    }

    // Returns what construct() returns: false means a step failed and fatalError() holds the
    // message.
    bool construct(MurvoApp& app) {
        return app.construct([this](const QString& step) { calls << step; });
    }
};

// The order is part of the contract: for example, the older store is moved before modelContainer
// opens one, and the menu bar view model is set up before the tray controller is made.
const QStringList kConstructionOrder{
    "appDelegate",         "menuBarViewModel",    "speechLanguageSetting",    "logger",
    "removeAppleLanguages", "storeSchema",        "makeStoreURL",             "migrateDefaultStore",
    "modelContainer",      "setUpMenuBarViewModel", "statusItemController",   "mainWindowManager",
    "syncManager",         "dictionaryCategoryMigration", "pinLegacyDefaults", "purgeExpiredRecords",
    "dictionaryUsageStats", "audioDeviceListener", "settingsSnapshotObserver", "standbyInputStream",
    "settingsCommand",
};

TEST_F(MurvoAppTest, ConstructionRunsItsStepsInOrder) {
    auto app = makeApp();
    EXPECT_EQ(app->constructionSteps(), kConstructionOrder);
    ASSERT_TRUE(construct(*app));

    QStringList expected = kConstructionOrder;
    // A step is reported before its work is done, so the opening comes right after
    // "modelContainer" and before "setUpMenuBarViewModel".
    expected.insert(expected.indexOf("modelContainer") + 1, "open murvo.store");
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(app->storePath(), storePath());
    EXPECT_TRUE(app->fatalError().isEmpty());
}

TEST_F(MurvoAppTest, OtherSubsystemsStartInTheirStepsAndTheStandbyStreamOnlyWhenWanted) {
    struct Case {
        bool onboarded;
        bool alwaysListening;
        bool standby;
    };
    // The standby stream needs both settings. The second and third rows each turn one of them off,
    // and neither may start it.
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "onboarded " << c.onboarded << ", alwaysListening " << c.alwaysListening);
        defaults.setValue(keys::onboardingCompleted, c.onboarded);
        defaults.setValue(keys::alwaysListening, c.alwaysListening);
        QStringList started;
        QString currentStep;
        // Built here and not by makeApp() because the construction hooks have to be in the
        // environment before the app is made. The hooks capture started and currentStep by
        // reference; both are declared before the app and therefore outlive it.
        auto app = [&] {
            MurvoApp::Environment env;
            env.defaults = &defaults;
            env.localization = &localization;
            env.notifications = &notifications;
            env.clock = &clock;
            env.dataHome = dataHome();
            env.openStore = checkStoreWithSqlite;
            env.windows = &windows;
            env.orchestrator = &orchestrator;
            env.hotkeys = &hotkeys;
            env.account = &account;
            env.updates = &updates;
            env.secureInput = &secureInput;
            env.construction.attachStore = [&](ModelContainer& container) {
                // The store is open, and the pipeline has it before its hotkeys are wired.
                EXPECT_NE(&container, nullptr);
                // attachStore and the pipeline's setUp happen within the same step, so the step
                // name alone cannot show which is first. A count of zero here does.
                EXPECT_EQ(portCalls.count("orchestrator.setUp"), 0);
                started << "attachStore@" + currentStep;
            };
            env.construction.startDictionaryUsageStats = [&](ModelContainer&) { started << "stats@" + currentStep; };
            env.construction.startAudioDeviceListener = [&] { started << "devices@" + currentStep; };
            env.construction.installSettingsSnapshotObserver = [&] { started << "snapshot@" + currentStep; };
            env.construction.startStandbyInputStream = [&] { started << "standby@" + currentStep; };
            return std::make_unique<MurvoApp>(env);
        }();
        // The fakes are shared by the three rows. Without this, the setUp call of the previous row
        // would make the zero check in attachStore fail.
        portCalls.calls.clear();
        // The step callback runs before the step's work, so a hook that fires reads the name of
        // the step it belongs to.
        ASSERT_TRUE(app->construct([&](const QString& step) { currentStep = step; }));
        QStringList expected{"attachStore@setUpMenuBarViewModel", "stats@dictionaryUsageStats",
                             "devices@audioDeviceListener", "snapshot@settingsSnapshotObserver"};
        if (c.standby) expected << "standby@standbyInputStream";
        EXPECT_EQ(started, expected);
    }
}

TEST_F(MurvoAppTest, StoreThatCannotBeOpenedEndsConstructionWithTheMessage) {
    opener = [this](const QString&) {
        calls << "open";
        return StoreOpenResult{StoreOpenResult::Status::Failed, "database is locked (murvo.store)"};
    };
    auto app = makeApp();
    EXPECT_FALSE(construct(*app));
    EXPECT_EQ(app->fatalError(), "Failed to create ModelContainer: database is locked (murvo.store)");
    // Cutting the list at "modelContainer" shows that nothing ran after the failed opening: no
    // later step is reported.
    EXPECT_EQ(calls.mid(calls.indexOf("modelContainer")), (QStringList{"modelContainer", "open"}));
    // The settings command belongs to a later step, so callers must expect null after a failed
    // construction.
    EXPECT_EQ(app->settingsAction(), nullptr);
}

TEST_F(MurvoAppTest, ConstructionMovesTheOlderStoreAndSetsADamagedOneAside) {
    // Two records go into the older file, so finding two at the new path shows that the data
    // moved, and not merely that a new store was created.
    test::makeStoreFile(folder.path("data/default.store"), true, 2);
    // Gives the removeAppleLanguages step a stored value to remove; without it the check below
    // would hold by itself.
    defaults.setValue("AppleLanguages", QStringList{"en"});
    auto app = makeApp();
    ASSERT_TRUE(construct(*app));
    EXPECT_EQ(test::countDictationRecords(storePath()), 2);
    EXPECT_FALSE(QFileInfo::exists(folder.path("data/default.store")));
    EXPECT_FALSE(defaults.hasStoredValue("AppleLanguages"));

    // The next launch finds the store damaged: it starts fresh instead of failing.
    const QString path = storePath();
    app.reset();  // the first run ends and closes its store
    // A SQLite database begins with a fixed text header. 8192 bytes of 0x01 have none, so the file
    // exists but cannot be read as a store.
    test::writeFile(path, QByteArray(8192, '\x01'));
    LogCapture log;
    auto next = makeApp();
    ASSERT_TRUE(construct(*next)) << next->fatalError().toStdString();
    EXPECT_TRUE(log.contains("moved it aside", "MurvoApp"));
    const auto aside = QDir(folder.path("data/ai.murvo.app")).entryList({"murvo.store.corrupt-*"});
    // Must stop the test on failure, since the checks below take the first entry of the list.
    ASSERT_EQ(aside.size(), 1);
    // The user is told where the old file was kept, in the interface language.
    EXPECT_EQ(next->damagedStoreSetAside(), folder.path("data/ai.murvo.app/") + aside.first());
    EXPECT_TRUE(damagedStoreNotice(next->damagedStoreSetAside()).contains(aside.first()));
    EXPECT_TRUE(damagedStoreNotice(next->damagedStoreSetAside()).startsWith("Murvo Voice 的資料檔已損壞"));
    // The shared interface language follows the registered "speechLanguage".
    UserDefaults::standard().registerDefaults({{"speechLanguage", "en"}});
    EXPECT_TRUE(damagedStoreNotice(next->damagedStoreSetAside()).startsWith("Murvo Voice's data file was damaged"));
    UserDefaults::standard().registerDefaults({{"speechLanguage", "zh-TW"}});

    // The start after that finds a sound store: nothing to tell.
    next.reset();
    // The path set aside belongs to one run: the damaged file is still in the folder, but this
    // launch did not move it and must report nothing.
    auto third = makeApp();
    ASSERT_TRUE(construct(*third));
    EXPECT_TRUE(third->damagedStoreSetAside().isEmpty());
}

TEST_F(MurvoAppTest, ConstructionOpensTheStoreAndRunsTheDataStartUpSteps) {
    auto app = makeApp();
    ASSERT_TRUE(construct(*app));
    ASSERT_NE(app->modelContainer(), nullptr);
    // A fresh install: the built-in categories are seeded and both one-time steps are marked done.
    auto categories = app->modelContainer()->mainContext().fetchCount<DictionaryCategoryMeta>();
    ASSERT_TRUE(categories);
    // Compared with the size of the built-in list and not a fixed number, so adding a category
    // does not break the test, while seeding twice would.
    EXPECT_EQ(*categories, static_cast<qint64>(builtInCategories().size()));
    EXPECT_TRUE(defaults.boolValue(keys::dictionaryCategoryMigrationCompleted));
    EXPECT_TRUE(defaults.boolValue(keys::legacyPinnedV1));
}

TEST_F(MurvoAppTest, SettingsCommandFollowsTheSpeechLanguageAndOpensTheSettingsPage) {
    auto app = makeApp();
    ASSERT_TRUE(construct(*app));
    QAction* settings = app->settingsAction();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->shortcut(), QKeySequence("Ctrl+,"));

    // Regional forms count: zh-CN has its own title while zh-HK shares the one of zh-TW. A
    // language without a title of its own, such as de, falls back to English.
    const std::pair<const char*, const char*> titles[] = {
        {"zh-TW", "設定…"}, {"en-GB", "Settings…"}, {"ja", "設定…"}, {"ko", "설정…"},
        {"zh-CN", "设置…"}, {"zh-HK", "設定…"},     {"de", "Settings…"},
    };
    for (const auto& [language, title] : titles) {
        defaults.setValue("speechLanguage", QString::fromUtf8(language));
        // Read right after the setting changes, with no event loop in between, so the title has to
        // be updated within setValue().
        EXPECT_EQ(settings->text(), QString::fromUtf8(title)) << language;
    }

    std::vector<Notification> posted;
    notifications.observe("sidebarSwitchTab", &notifications, [&](const Notification& n) { posted.push_back(n); });
    settings->trigger();
    EXPECT_EQ(portCalls.count("windows.showMainWindow"), 1);
    // Exactly one post per trigger, and a hard stop otherwise, because the next lines read the
    // first element.
    ASSERT_EQ(posted.size(), 1u);
    // The page is named by the tab itself: the main window ignores a bare text.
    ASSERT_EQ(posted[0].object.metaType(), QMetaType::fromType<SidebarTab>());
    EXPECT_EQ(posted[0].object.value<SidebarTab>(), SidebarTab::settings);
}

// Ctrl+, reaches the settings command from any window of the program but onboarding.
TEST_F(MurvoAppTest, CtrlCommaInAWindowRunsTheSettingsCommandExceptInOnboarding) {
    auto app = makeApp();
    ASSERT_TRUE(construct(*app));
    QWindow mainWindow;
    QWindow onboarding;
    // Tells the fake which window is onboarding. The other window is not registered anywhere,
    // which shows that the shortcut works in any plain window of the program.
    windows.onboarding = &onboarding;
    struct Case {
        const char* name;
        QWindow* window;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    };
    // The modifiers must be Ctrl and nothing more, apart from the keypad flag, which is ignored:
    // the second row opens the settings and the Ctrl+Shift row does not.
    const Case cases[] = {
        {"Ctrl+, in a window", &mainWindow, Qt::Key_Comma, Qt::ControlModifier, true},
        {"Ctrl+, from the keypad", &mainWindow, Qt::Key_Comma, Qt::ControlModifier | Qt::KeypadModifier, true},
        {"Ctrl+, in onboarding", &onboarding, Qt::Key_Comma, Qt::ControlModifier, false},
        {"a plain comma", &mainWindow, Qt::Key_Comma, Qt::NoModifier, false},
        {"Ctrl+Shift+,", &mainWindow, Qt::Key_Comma, Qt::ControlModifier | Qt::ShiftModifier, false},
        {"Ctrl+.", &mainWindow, Qt::Key_Period, Qt::ControlModifier, false},
    };
    for (const Case& c : cases) {
        portCalls.calls.clear();
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QStringLiteral(","));
        // sendEvent() delivers at once, so the event can live on the stack and its accepted flag
        // can be read right afterwards.
        QCoreApplication::sendEvent(c.window, &press);
        EXPECT_EQ(portCalls.count("windows.showMainWindow"), c.opens ? 1 : 0) << c.name;
        // Only rows that open the settings demand an accepted event, meaning the key was used up.
        // In the other rows both sides are false whatever the flag says.
        EXPECT_EQ(press.isAccepted() && c.opens, c.opens) << c.name;
    }
}

// The tray names the silent-input shortcut only while the keyboard is watched, and never one that
// cannot fire on this desktop.
TEST_F(MurvoAppTest, TrayNamesTheSilentInputShortcutOnlyWhereItWorks) {
    struct Case {
        const char* name;
        std::optional<KeyShortcut> stored;
        QString label;
    };
    // An empty label means there is nothing to show: Fn alone is a valid stored shortcut, yet it
    // gets no label.
    const Case cases[] = {
        {"nothing stored: the default", std::nullopt, "Alt+Shift+Space"},
        {"Ctrl+Alt+D", KeyShortcut{keyCode(2), modifiers::command | modifiers::option, {}}, "Ctrl+Alt+D"},
        {"Fn alone", KeyShortcut::fnAlone(), ""},
    };
    for (const Case& c : cases) {
        if (c.stored) {
            KeyShortcut::save(*c.stored, "silentInputShortcut", defaults, notifications);
        } else {
            // The settings carry over from row to row, so the row without a stored shortcut has to
            // remove it to reach the default.
            defaults.remove("silentInputShortcut");
        }
        EXPECT_EQ(silentInputShortcutLabel(defaults), c.label) << c.name;
    }

    // The last row left Fn alone stored, whose label is empty; removing it brings back the default
    // that the titles below expect.
    defaults.remove("silentInputShortcut");
    silentShortcut = [this] { return silentInputShortcutLabel(defaults); };
    auto app = makeApp();
    ASSERT_TRUE(construct(*app));
    // Asks for the current menu on each call, so a change in the hotkeys fake shows without
    // rebuilding the tray. If the command is missing, the empty title fails the comparison.
    const auto silentTitle = [&] {
        for (const StatusMenuItem& item : app->statusItemController()->currentMenu()) {
            if (item.command == StatusMenuItem::Command::StartSilentInput) return item.title;
        }
        return QString();
    };
    EXPECT_EQ(silentTitle(), "靜音輸入  Alt+Shift+Space");
    // The stored shortcut is unchanged; only the monitor is down. The title then drops the
    // shortcut together with the two spaces before it.
    hotkeys.unavailable = true;
    EXPECT_EQ(silentTitle(), "靜音輸入");
    // Nor when the keyboard is watched but not for that shortcut.
    hotkeys.unavailable = false;
    hotkeys.watchesSilent = false;
    EXPECT_EQ(silentTitle(), "靜音輸入");
}

TEST_F(MurvoAppTest, ConstructionWiresTheHotkeysToThePipelineAndGivesTheTrayItsViewModel) {
    defaults.setValue("onboardingCompleted", true);
    auto app = makeApp();
    ASSERT_TRUE(construct(*app));
    ASSERT_NE(app->appDelegate(), nullptr);
    ASSERT_NE(app->menuBarViewModel(), nullptr);
    ASSERT_NE(app->statusItemController(), nullptr);
    EXPECT_TRUE(app->menuBarViewModel()->didSetup());
    // The view model is set up once the store is open, before the tray gets it.
    EXPECT_LT(calls.indexOf("modelContainer"), calls.indexOf("setUpMenuBarViewModel"));
    // The whole list is compared, so construction must also make no call to the windows or account
    // fakes.
    EXPECT_EQ(portCalls.calls, (QStringList{"orchestrator.setUp", "hotkeys.setCallbacks", "hotkeys.start",
                                            "updates.setOrchestratorStateProvider",
                                            "secureInput.setOrchestratorStateProvider"}));
    hotkeys.callbacks.onToggleRecording(5);
    // The callback set during construction leads all the way to the pipeline, and the number 5
    // arrives unchanged.
    EXPECT_EQ(portCalls.calls.last(), "orchestrator.toggle 5");

    // The tray is made at launch, not before.
    EXPECT_EQ(app->statusItemController()->trayIcon(), nullptr);
    // Construction makes the controller but no icon, so code that runs before launch has finished
    // must expect trayIcon() to be null.
    app->appDelegate()->applicationDidFinishLaunching();
    EXPECT_NE(app->statusItemController()->trayIcon(), nullptr);

    // A callback URL from the scene route reaches the account manager.
    app->handleOpenedURL(QUrl("murvo://auth/callback?token=x"));
    test::drainEvents();
    EXPECT_EQ(portCalls.count("account.handleCallback"), 1);
    account.restore.open();
    test::drainEvents();
}

TEST_F(MurvoAppTest, CallbackURLIsPassedOnLaterAndLoggedWithoutItsQuery) {
    // construct() is not called here: taking in a URL and passing it on work on an app that has
    // only been made.
    auto app = makeApp();
    QSignalSpy callbacks(app.get(), &MurvoApp::callbackURLOpened);
    LogCapture log;
    const QUrl callback("murvo://auth/callback?token=tok-SECRET&email=a%40b.c&refresh=ref-SECRET&access_expires_at=9");

    // A stray link, with no sign-in waiting for it, leaves the windows as they are.
    app->handleOpenedURL(callback);
    test::drainEvents();
    EXPECT_EQ(portCalls.count("windows.bringOpenWindowsForward"), 0);
    // Drops whatever the stray link emitted, so the count below covers only the link that a
    // sign-in is waiting for.
    callbacks.clear();

    account.signInPending = true;
    app->handleOpenedURL(callback);
    EXPECT_EQ(callbacks.count(), 0);  // never inside the handler
    test::drainEvents();
    ASSERT_EQ(callbacks.count(), 1);
    // The receiver gets the complete URL with its query, since the sign-in needs the tokens; only
    // the log lines are shortened.
    EXPECT_EQ(callbacks.at(0).at(0).toUrl(), callback);
    EXPECT_EQ(portCalls.count("windows.bringOpenWindowsForward"), 1);

    EXPECT_TRUE(log.contains("onOpenURL received: murvo://auth/callback", "MurvoApp"));
    EXPECT_TRUE(log.contains("Accepted callback URL: murvo://auth/callback", "MurvoApp"));
    // Goes through every captured line and not just the two known messages, so a new log line that
    // prints the whole URL fails here.
    for (const auto& line : log.lines()) {
        EXPECT_FALSE(line.message.contains("SECRET")) << line.message.toStdString();
        EXPECT_FALSE(line.message.contains("a%40b.c")) << line.message.toStdString();
    }
}

TEST_F(MurvoAppTest, URLsOfOtherSchemesAreOnlyLogged) {
    auto app = makeApp();
    QSignalSpy callbacks(app.get(), &MurvoApp::callbackURLOpened);
    LogCapture log;
    // The scheme must match in full: murvo-dev is refused although it starts with murvo, and so is
    // a text with no scheme at all. The first row carries user, password, port, query and
    // fragment, and none of them may reach the log.
    const std::pair<const char*, const char*> cases[] = {
        {"https://user:pw@example.com:8443/login?token=SECRET#frag", "https://example.com/login"},
        {"murvo-dev://auth/callback?token=SECRET", "murvo-dev://auth/callback"},
        {"auth/callback?token=SECRET", "auth/callback"},
        {"file:///tmp/murvo.store", "file:///tmp/murvo.store"},
    };
    for (const auto& [url, logged] : cases) {
        log.clear();
        app->handleOpenedURL(QUrl(QString::fromUtf8(url)));
        EXPECT_TRUE(log.contains(QStringLiteral("onOpenURL received: ") + logged)) << url;
        // The check above finds its text within a line, so it would also pass if the query
        // followed. This loop rules that out.
        for (const auto& line : log.lines()) EXPECT_FALSE(line.message.contains("SECRET")) << url;
    }
    // Accepted URLs are passed on through the event loop, so the zero counts below mean something
    // only after it has been drained.
    test::drainEvents();
    EXPECT_EQ(callbacks.count(), 0);
    EXPECT_EQ(portCalls.count("windows.bringOpenWindowsForward"), 0);
}

TEST_F(MurvoAppTest, LaterLaunchHandsOverItsURLsOrAsksToReopen) {
    auto app = makeApp();
    QSignalSpy callbacks(app.get(), &MurvoApp::callbackURLOpened);
    QSignalSpy reopen(app.get(), &MurvoApp::reopenRequested);
    app->handleLaterLaunch({});
    // Counted without draining events: the reopen request is emitted inside the call, unlike the
    // callback URLs.
    EXPECT_EQ(reopen.count(), 1);
    // Two URLs go in and one comes out, because the https one is only logged. A launch that brings
    // URLs does not ask to reopen, so that count stays at 1.
    app->handleLaterLaunch({"https://example.com/", "murvo://auth/callback?token=a%20b"});
    test::drainEvents();
    ASSERT_EQ(callbacks.count(), 1);
    // The query was handed over percent-encoded and must not be encoded a second time: %20 decodes
    // to one space.
    EXPECT_EQ(callbacks.at(0).at(0).toUrl().query(QUrl::FullyDecoded), "token=a b");
    EXPECT_EQ(reopen.count(), 1);
    // A start at login while running brings no window; its marker is never taken for a URL.
    app->handleLaterLaunch({"--background"});
    // The marker stops the reopen request but not the URL beside it, which raises the callback
    // count from 1 to 2.
    app->handleLaterLaunch({"--background", "murvo://auth/callback?token=c"});
    test::drainEvents();
    EXPECT_EQ(reopen.count(), 1);
    EXPECT_EQ(callbacks.count(), 2);
}

TEST(LoggableURLTest, KeepsSchemeHostAndPathOnly) {
    EXPECT_EQ(loggableURL(QUrl("murvo://auth/callback?token=x")), "murvo://auth/callback");
    EXPECT_EQ(loggableURL(QUrl("murvo://me:pw@auth:99/callback#x")), "murvo://auth/callback");
    EXPECT_EQ(loggableURL(QUrl("murvo://auth/" + QString(200, 'p'))).size(), 80);
    // An empty URL gives an empty text, without a stray "://".
    EXPECT_EQ(loggableURL(QUrl()), "");
}

}  // namespace
}  // namespace murvo
