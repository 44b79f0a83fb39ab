/*
 * Drives a real AppDelegate through launch, activation, timers, opened URLs and quit, with fakes
 * in place of the account, keychain, windows and other services. Those fakes and the hook lambdas
 * append to one shared CallLog, so a test can compare the order of calls across objects as a
 * single list. Time comes from a FakeClock that moves when a test advances it, and coroutines
 * resume when events are drained, hence the repeated advance, drain, check. Settings on the
 * fixture are read while the delegate is being built, so a test assigns them before it calls
 * makeDelegate() or launch().
 */
#include "app/AppDelegate.h"
#include "app/PermissionManager.h"
#include "app/SettingsSnapshotReport.h"
#include "data/SettingsKeys.h"
#include "platform/Log.h"
#include "platform/Sleep.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePermissionProbe.h"
#include "platform/linux/LocalCrashReporter.h"

#include "TestSupport.h"
#include "support/ShellFakes.h"

#include <QDir>
#include <QFile>

#include <thread>

#include <gtest/gtest.h>

namespace murvo {
namespace {

using namespace std::chrono_literals;

// The delegate is not a member: a test holds it as a local, so it is destroyed before TearDown()
// and before the fakes it points to.
class AppDelegateTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    FakeClock clock;
    // Declared above the fakes because they are constructed with it, and members are initialised
    // in declaration order.
    test::CallLog log;
    test::FakeAccount account{log};
    test::FakeKeychain keychain{log};
    test::FakeServiceClient client{log};
    test::FakeUpdates updates{log};
    test::FakeWindows windows{log};
    test::FakeSecureInput secureInput{log};
    FakePermissionProbe probe;
    PermissionManager permissions{probe};
    LocalCrashReporter reporter{folder.path("reports"), false};
    // Owned here because the delegate gets a raw pointer. A further makeDelegate() replaces the
    // report, so the earlier delegate must be gone by then, as it is in the tests that build one
    // per loop pass.
    std::unique_ptr<SettingsSnapshotReport> snapshot;
    // Left empty, it reaches the delegate as an empty function, and the quit goes straight on to
    // the keychain.
    std::function<QCoro::Task<void>()> quitPush;  // the sync's push at quit, when given
    std::function<QCoro::Task<void>()> finishDictations;  // the dictations' ending at quit, when given

    // Waiting coroutines end, so nothing is left suspended.
    void TearDown() override {
        // A test may have opened these gates already, so they are checked first. The drain has to
        // follow, because it gives the released coroutines the event loop turns they need to
        // finish.
        if (!account.restore.isOpen()) account.restore.open();
        if (!keychain.queue.isOpen()) keychain.queue.open();
        test::drainEvents();
    }

    // Wires the delegate without calling a launch method. Construction logs nothing, so tests of
    // activation, quit or URLs can compare the complete log from here on.
    std::unique_ptr<AppDelegate> makeDelegate() {
        SettingsSnapshotReport::Sources sources;
        sources.defaults = &defaults;
        sources.account = &account;
        sources.serviceClient = &client;
        snapshot = std::make_unique<SettingsSnapshotReport>(sources);

        AppDelegate::Dependencies deps;
        deps.defaults = &defaults;
        deps.clock = &clock;
        // A test's own reporter takes precedence; otherwise the fixture's is used.
        deps.crashReporter = reporterInUse ? reporterInUse : &reporter;
        deps.permissions = &permissions;
        deps.account = &account;
        deps.keychain = &keychain;
        deps.serviceClient = &client;
        deps.updates = &updates;
        deps.windows = &windows;
        deps.secureInput = &secureInput;
        deps.settingsSnapshot = snapshot.get();
        deps.hooks.preloadInstalledApps = [this] { log.add("hooks.preloadInstalledApps"); };
        deps.hooks.refreshSystemHotkeys = [this] { log.add("hooks.refreshSystemHotkeys"); };
        deps.hooks.startDevicePing = [this] { log.add("hooks.startDevicePing"); };
        deps.hooks.pullSync = [this] { log.add("hooks.pullSync"); };
        // A coroutine that finishes on its first run, so it shows when the fetch was asked for
        // without holding anything up.
        deps.hooks.fetchSystemDictionary = [this]() -> QCoro::Task<void> {
            log.add("hooks.fetchSystemDictionary");
            co_return;
        };
        // Copied at this point: assigning quitPush or finishDictations after makeDelegate() does
        // not reach the delegate.
        deps.hooks.pushSyncBeforeQuit = quitPush;
        deps.hooks.finishDictationsBeforeQuit = finishDictations;
        deps.setUpStatusItem = [this] { log.add("statusItem.setup"); };
        deps.speechLanguageForLocale = "fr-FR";
        deps.legacySettingsPath = folder.path("legacy/defaults.json");
        deps.appVersion = "1.2.3";
        deps.launchedAtLogin = launchedAtLogin;
        return std::make_unique<AppDelegate>(deps);
    }

    bool launchedAtLogin = false;
    CrashReporter* reporterInUse = nullptr;

    // Calls both launch methods in the platform's order. Work put on the clock is still pending on
    // return, so callers advance the clock to see the main window or the timers.
    std::unique_ptr<AppDelegate> launch() {
        auto delegate = makeDelegate();
        delegate->applicationWillFinishLaunching();
        delegate->applicationDidFinishLaunching();
        return delegate;
    }
};

// The launch starts the reporter with hang tracking: a main thread blocked past the threshold
// leaves a hang report in the reporter's folder.
TEST_F(AppDelegateTest, LaunchedReporterRecordsAMainThreadThatHangs) {
    // The short threshold keeps the real wait below small, and the separate folder lets the files
    // be counted. Declared before the delegate, it also outlives it.
    LocalCrashReporter quick(folder.path("hang-reports"), false, std::chrono::milliseconds(300));
    // Has to precede launch(), where makeDelegate() picks the reporter.
    reporterInUse = &quick;
    auto delegate = launch();
    ASSERT_TRUE(quick.isStarted());
    EXPECT_TRUE(quick.options().appHangTracking);
    EXPECT_EQ(quick.options().releaseName, std::optional<QString>("ai.murvo.app@1.2.3"));
    // A real sleep, since advancing the fake clock would not block the main thread. 1000 ms spans
    // the 300 ms threshold more than three times, yet one unbroken hang must leave exactly one
    // report.
    std::this_thread::sleep_for(1000ms);
    test::drainEvents();
    const QStringList hangs = QDir(folder.path("hang-reports")).entryList({"hang-*.txt"});
    ASSERT_EQ(hangs.size(), 1);
    QFile report(QDir(folder.path("hang-reports")).filePath(hangs.first()));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.readAll().contains("release: ai.murvo.app@1.2.3"));
}

// Covers the synchronous part of the launch first, then what it left on the clock, then what waits
// for the session restore.
TEST_F(AppDelegateTest, LaunchRunsItsStepsAndNeighboursInOrder) {
    auto delegate = makeDelegate();
    LogCapture lines;
    // The step callback writes to the same log as the fakes, so a step's name stands directly
    // before the calls made in that step.
    delegate->applicationDidFinishLaunching([this](const QString& step) { log.add("step " + step); });

    // The restore is requested in the middle of the list but its gate is still closed, so the
    // later entries also prove that the launch does not wait for it. The dictionary fetch and the
    // main window are absent because they need the clock to run.
    const QStringList expected{
        "step launchedLog",
        "step statusItem", "statusItem.setup",
        "step crashReporter",
        "step legacySettingsImport",
        "step registerDefaults",
        "step installedAppsPreload", "hooks.preloadInstalledApps",
        "step systemHotkeys", "hooks.refreshSystemHotkeys",
        "step keychainCleanups", "keychain.migrateLegacyServices", "keychain.fixKeychainACL",
        "step restoreSessionThenReportSnapshot", "account.awaitRestoredSession",
        "step dockIcon",
        "step stripDefaultMenus",
        "step permissionLog",
        "step updater", "updates.attachUpdater", "updates.checkInBackground",
        "step timers",
        "step devicePing", "hooks.startDevicePing",
        "step secureInputMonitor", "secureInput.start",
        "step mainWindow", "updates.consumeRelaunchMarker",
    };
    EXPECT_EQ(log.calls, expected);
    EXPECT_TRUE(lines.contains("Murvo launched", "AppDelegate"));
    EXPECT_TRUE(lines.contains("Permissions - mic: 1, accessibility: 1, screenRecording: 1", "AppDelegate"));

    // The reporter started with its options before anything could fail.
    ASSERT_TRUE(reporter.isStarted());
    const CrashReporterOptions options = reporter.options();
    EXPECT_TRUE(options.dataSourceName.isEmpty());
    EXPECT_TRUE(options.autoSessionTracking);
    EXPECT_TRUE(options.appHangTracking);
    EXPECT_FALSE(options.captureFailedHTTPRequests);
    EXPECT_DOUBLE_EQ(options.tracesSampleRate, 0.1);
    // Built from the appVersion given in makeDelegate(), with the application's identifier in
    // front.
    EXPECT_EQ(options.releaseName, std::optional<QString>("ai.murvo.app@1.2.3"));

    // The nine defaults, registered and never stored.
    EXPECT_EQ(defaults.registeredDefaults(), registeredSettingDefaults("fr-FR"));
    EXPECT_EQ(defaults.registeredDefaults().size(), 9);
    // Reading falls back to the registered default, while hasStoredValue() looks for a value that
    // was really saved. A default that got saved would stay fixed when the locale changes later.
    EXPECT_EQ(defaults.stringValue("speechLanguage"), "fr-FR");
    EXPECT_FALSE(defaults.hasStoredValue("speechLanguage"));

    // Then, on the clock: the dictionary at once, the main window after 0.5 s.
    log.calls.clear();
    // Runs what is due at time zero without moving the clock, which is why the window is not
    // expected yet.
    clock.runDue();
    test::drainEvents();
    EXPECT_EQ(log.calls, QStringList{"hooks.fetchSystemDictionary"});
    // 499 ms plus 1 ms lands exactly on the half second, so a delay shorter or longer by a
    // millisecond fails one of the two checks.
    clock.advance(499ms);
    EXPECT_EQ(log.count("windows.showMainWindow"), 0);
    clock.advance(1ms);
    EXPECT_EQ(log.count("windows.showMainWindow"), 1);
    EXPECT_TRUE(lines.contains("Opening main window", "AppDelegate"));

    // The snapshot follows the restore, and only then.
    EXPECT_TRUE(client.events.empty());
    // Set before the gate opens, because the snapshot is decided when the restore resumes the
    // waiting launch task.
    account.signedIn = true;
    account.restore.open();
    test::drainEvents();
    ASSERT_EQ(client.events.size(), 1u);
    EXPECT_EQ(client.events[0].first, "app_settings_snapshot");
    EXPECT_TRUE(delegate->launchTask().isFinished());
}

TEST_F(AppDelegateTest, StartedAtLoginTheProgramStaysInTheTray) {
    // Must be set before launch(), which copies it into the dependencies.
    launchedAtLogin = true;
    LogCapture lines;
    auto delegate = launch();
    clock.runDue();
    test::drainEvents();
    // Four times the ordinary 0.5 s delay, so a window that was merely late would show up here.
    clock.advance(2s);
    test::drainEvents();
    EXPECT_EQ(log.count("windows.showMainWindow"), 0);
    EXPECT_TRUE(lines.contains("Started at login: the main window stays closed", "AppDelegate"));
}

// The decision is made once, at the end of the restore. The launch task finishes without an event
// and is not run again when the account signs in.
TEST_F(AppDelegateTest, SignedOutAfterTheRestoreSendsNoSnapshot) {
    auto delegate = launch();
    account.restore.open();
    test::drainEvents();
    EXPECT_TRUE(delegate->launchTask().isFinished());
    EXPECT_TRUE(client.events.empty());
    // Signing in later in the same run does not send it either.
    account.signedIn = true;
    // An hour takes the recurring timers through many rounds, so none of them may send the
    // snapshot as a side effect.
    clock.advance(3600s);
    test::drainEvents();
    EXPECT_TRUE(client.events.empty());
}

// Profile refresh and update check come round every 300 s, first after a full period. The
// dictionary is fetched at once and then every 600 s.
TEST_F(AppDelegateTest, TimersRunInVirtualTime) {
    auto delegate = launch();
    // Drops the update check the launch itself makes, so the counts below belong to the timers.
    log.calls.clear();
    clock.runDue();
    test::drainEvents();
    EXPECT_EQ(log.count("hooks.fetchSystemDictionary"), 1);
    EXPECT_EQ(log.count("account.refreshProfile"), 0);

    clock.advance(299s);
    EXPECT_EQ(log.count("account.refreshProfile"), 0);
    clock.advance(1s);
    EXPECT_EQ(log.count("account.refreshProfile"), 1);
    EXPECT_EQ(log.count("updates.checkInBackground"), 1);

    // 299 + 1 + 900 = 1200 s, which gives four 300 s rounds at 300, 600, 900 and 1200.
    clock.advance(900s);  // t = 1200 s
    test::drainEvents();
    EXPECT_EQ(log.count("account.refreshProfile"), 4);
    EXPECT_EQ(log.count("updates.checkInBackground"), 4);
    EXPECT_EQ(log.count("hooks.fetchSystemDictionary"), 3);  // 0, 600, 1200 s
}

// After an update relaunch the window opens if it was recorded as open; a missing record counts as
// closed. An ordinary launch opens it without any record.
TEST_F(AppDelegateTest, MainWindowAfterAnUpdateRelaunchOnlyWhenItWasOpen) {
    struct Case {
        const char* name;
        bool relaunched;
        std::optional<bool> wasVisible;
        int windowsShown;
    };
    const Case cases[] = {
        {"ordinary launch", false, std::nullopt, 1},
        {"relaunch, window was open", true, true, 1},
        {"relaunch, window was closed", true, false, 0},
        {"relaunch, nothing recorded", true, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        log.calls.clear();
        updates.relaunched = c.relaunched;
        // Stored as the run before the relaunch would have left it. With no value the key is not
        // touched, so the last case depends on the earlier launches having removed it.
        if (c.wasVisible) defaults.setValue("glintRelaunchWindowWasVisible", *c.wasVisible);
        auto delegate = launch();
        clock.advance(1s);
        EXPECT_EQ(log.count("windows.showMainWindow"), c.windowsShown) << c.name;
        // The record is good for one launch. Left behind, it would decide the window of a later
        // relaunch.
        EXPECT_FALSE(defaults.hasStoredValue("glintRelaunchWindowWasVisible")) << c.name;
    }
}

// The limit is strict: 30,000 ms away still gets the cheaper refresh if stale, 30,001 ms the full
// one. With no resignation recorded, the first activation gets the full one too.
TEST_F(AppDelegateTest, ActivationRefreshesInFullAfterMoreThan30Seconds) {
    auto delegate = makeDelegate();
    struct Case {
        const char* name;
        std::optional<std::chrono::milliseconds> away;  // none: first activation
        const char* refresh;
    };
    const Case cases[] = {
        {"first activation", std::nullopt, "account.refreshProfile"},
        {"away 31 s", 31s, "account.refreshProfile"},
        {"away 30 s", 30s, "account.refreshProfileIfStale"},
        {"away 30.001 s", 30001ms, "account.refreshProfile"},
        {"away 1 s", 1s, "account.refreshProfileIfStale"},
    };
    for (const Case& c : cases) {
        // One delegate serves the whole table, so a row with a time away resigns again and
        // overwrites the previous stamp.
        if (c.away) {
            delegate->applicationDidResignActive();
            clock.advance(*c.away);
        }
        log.calls.clear();
        delegate->applicationDidBecomeActive();
        EXPECT_EQ(log.calls, (QStringList{c.refresh, "client.warmUp", "hooks.pullSync"})) << c.name;
        // Activation leaves the stamp in place: it is empty in the first row and set in the later
        // ones.
        EXPECT_TRUE(delegate->lastResignedAt().has_value() == c.away.has_value()) << c.name;
    }
}

TEST_F(AppDelegateTest, SyncPullsEveryMinuteOnlyWhileAWindowIsInFrontAndSignedIn) {
    auto delegate = makeDelegate();
    account.signedIn = true;
    // Clears the log before advancing, so the pull made by the activation itself is not counted
    // and the result is the number of timer pulls within the wait.
    const auto pullsAfter = [&](std::chrono::seconds wait) {
        log.calls.clear();
        clock.advance(wait);
        test::drainEvents();
        return log.count("hooks.pullSync");
    };
    delegate->applicationDidBecomeActive();
    // 59 s gives none, one more second completes the first minute, and the next 120 s bring two.
    EXPECT_EQ(pullsAfter(59s), 0);
    EXPECT_EQ(pullsAfter(1s), 1);
    EXPECT_EQ(pullsAfter(120s), 2);
    delegate->applicationDidResignActive();
    // Ten minutes without a window in front would have been ten pulls had the timer kept running.
    EXPECT_EQ(pullsAfter(600s), 0);
    // Back in front: the activation's own pull, then a minute from it.
    delegate->applicationDidBecomeActive();
    EXPECT_EQ(pullsAfter(30s), 0);
    EXPECT_EQ(pullsAfter(30s), 1);
    // Signed out, the minutes pass without a pull.
    account.signedIn = false;
    EXPECT_EQ(pullsAfter(180s), 0);
}

// The result is true when the keychain writes drained in time and false when the deadline cut the
// wait short.
TEST_F(AppDelegateTest, TerminationWaitsAtMostTwoSecondsForAStuckKeychainQueue) {
    auto delegate = makeDelegate();
    LogCapture lines;
    // The job runs at once up to its first wait, which is why the flush is already logged before
    // any event is drained.
    const auto done = Job<bool>::start([&](CancellationToken) { return delegate->applicationWillTerminate(); });
    EXPECT_EQ(log.calls, QStringList{"keychain.flushWrites"});

    clock.advance(1999ms);
    test::drainEvents();
    EXPECT_FALSE(done.isFinished());
    clock.advance(1ms);
    test::drainEvents();
    ASSERT_TRUE(done.isFinished());
    EXPECT_FALSE(*done.result());
    EXPECT_TRUE(lines.contains("Keychain write queue did not drain before terminate", "AppDelegate"));

    // The writes still finish when the queue gets to them.
    keychain.queue.open();
    test::drainEvents();
    EXPECT_EQ(log.count("keychain.drained"), 1);
}

TEST_F(AppDelegateTest, TerminationEndsAsSoonAsPendingWritesComplete) {
    auto delegate = makeDelegate();
    LogCapture lines;
    const auto done = Job<bool>::start([&](CancellationToken) { return delegate->applicationWillTerminate(); });
    // 1.2 s is inside the 2 s limit, so the quit must end on the gate opening and not on the
    // clock.
    clock.advance(1200ms);
    keychain.queue.open();
    test::drainEvents();
    ASSERT_TRUE(done.isFinished());
    EXPECT_TRUE(*done.result());
    EXPECT_EQ(log.count("keychain.drained"), 1);
    // The deadline passing later changes nothing.
    clock.advance(5s);
    test::drainEvents();
    EXPECT_FALSE(lines.contains("did not drain"));
}

TEST_F(AppDelegateTest, TerminationAlsoWaitsForThePushOfUnsentSyncEdits) {
    // The push runs beside the keychain drain and ends within its own deadline.
    quitPush = [this]() -> QCoro::Task<void> {
        log.add("hooks.pushSyncBeforeQuit");
        co_await sleepFor(clock, 1500ms);
        log.add("hooks.pushSyncBeforeQuit.done");
    };
    auto delegate = makeDelegate();
    const auto done = Job<bool>::start([&](CancellationToken) { return delegate->applicationWillTerminate(); });
    // Both are logged before the clock moves, so the push and the drain overlap and their waits do
    // not add up.
    EXPECT_EQ(log.calls, (QStringList{"hooks.pushSyncBeforeQuit", "keychain.flushWrites"}));
    keychain.queue.open();
    test::drainEvents();
    // The keychain has drained by now; the push still has its 1500 ms to go and holds the quit.
    EXPECT_FALSE(done.isFinished());
    clock.advance(1500ms);
    test::drainEvents();
    ASSERT_TRUE(done.isFinished());
    EXPECT_TRUE(*done.result());
    EXPECT_EQ(log.count("hooks.pushSyncBeforeQuit.done"), 1);
}

// The dictations in flight end first (their paste settles, their steps finish), before the
// sync push and the keychain drain; one still recording does not hold the quit past 2 s.
TEST_F(AppDelegateTest, TerminationFirstLetsTheDictationsInFlightEnd) {
    // The settling paste takes 300 ms and ends by itself; the recording would take 60 s and is cut
    // off at 2 s.
    for (bool stuck : {false, true}) {
        SCOPED_TRACE(stuck ? "a recording under way" : "a paste settling");
        log.calls.clear();
        finishDictations = [this, stuck]() -> QCoro::Task<void> {
            log.add("hooks.finishDictationsBeforeQuit");
            co_await sleepFor(clock, stuck ? 60s : 300ms);
            log.add("hooks.finishDictationsBeforeQuit.done");
        };
        auto delegate = makeDelegate();
        LogCapture lines;
        const auto done = Job<bool>::start([&](CancellationToken) { return delegate->applicationWillTerminate(); });
        // Neither the push nor the keychain flush may begin while the dictations are being waited
        // for.
        EXPECT_EQ(log.calls, QStringList{"hooks.finishDictationsBeforeQuit"});
        clock.advance(stuck ? 2000ms : 300ms);
        test::drainEvents();
        EXPECT_TRUE(log.calls.contains("keychain.flushWrites"));
        EXPECT_EQ(log.count("hooks.finishDictationsBeforeQuit.done"), stuck ? 0 : 1);
        EXPECT_EQ(lines.contains("A dictation was still under way at quit", "AppDelegate"), stuck);
        keychain.queue.open();
        test::drainEvents();
        ASSERT_TRUE(done.isFinished());
        // True in both passes: a dictation that was cut off is logged but does not change the
        // result, which tells of the keychain.
        EXPECT_TRUE(*done.result());
        // In the stuck pass 58 s of the sleep remain. The coroutine has to end inside the loop
        // body, because it reaches its captures through the lambda object and not through its own
        // frame.
        clock.advance(60s);  // the recording ends after all
        test::drainEvents();
    }
}

// The false answer tells the platform that the reopen has been dealt with. The argument appears in
// the log line as 0.
TEST_F(AppDelegateTest, ReopenShowsTheMainWindowAndAnswersFalse) {
    auto delegate = makeDelegate();
    LogCapture lines;
    EXPECT_FALSE(delegate->applicationShouldHandleReopen(false));
    EXPECT_EQ(log.calls, QStringList{"windows.showMainWindow"});
    EXPECT_TRUE(lines.contains("reopen (hasVisibleWindows=0) — opening main window", "AppDelegate"));
}

TEST_F(AppDelegateTest, OpenedURLsReachTheCallbackOnlyWithTheSchemeAndAreLoggedWithoutQuery) {
    auto delegate = makeDelegate();
    LogCapture lines;

    // The single-text route drops anything else without a word.
    delegate->handleGetURLEvent("https://example.com/login?token=web-SECRET");
    delegate->handleGetURLEvent("not a url at all");
    delegate->handleGetURLEvent("");
    delegate->handleGetURLEvent("MURVO://auth/callback?token=case-SECRET");
    test::drainEvents();
    EXPECT_TRUE(account.callbacks.empty());
    EXPECT_TRUE(lines.lines().empty());

    delegate->handleGetURLEvent("murvo://auth/callback?token=tok-SECRET&email=a%40b.c");
    EXPECT_TRUE(account.callbacks.empty());  // handed over on a later turn
    test::drainEvents();
    ASSERT_EQ(account.callbacks.size(), 1u);
    // The query arrives as sent: %40 has not been turned into @.
    EXPECT_EQ(account.callbacks[0].query(), "token=tok-SECRET&email=a%40b.c");
    EXPECT_TRUE(lines.contains("URL scheme received (argument): murvo://auth/callback", "AppDelegate"));

    // The list route logs every URL first, then hands over the callbacks in order.
    lines.clear();
    account.callbacks.clear();
    // This route logs the foreign URL as well but does not hand it over: three addresses in the
    // log line, two callbacks.
    delegate->openURLs({QUrl("https://example.com/a?x=web-SECRET"), QUrl("murvo://auth/callback?token=one-SECRET"),
                        QUrl("murvo://auth/callback?token=two-SECRET")});
    test::drainEvents();
    ASSERT_EQ(account.callbacks.size(), 2u);
    EXPECT_TRUE(account.callbacks[0].query().contains("one"));
    EXPECT_TRUE(account.callbacks[1].query().contains("two"));
    EXPECT_TRUE(lines.contains("URL scheme received (delegate): https://example.com/a, murvo://auth/callback, "
                               "murvo://auth/callback"));
    // The tokens share the word SECRET, so one search finds a query that slipped into the lines
    // logged since the clear.
    for (const LogLine& line : lines.lines()) EXPECT_FALSE(line.message.contains("SECRET")) << line.message.toStdString();
}

}  // namespace
}  // namespace murvo
