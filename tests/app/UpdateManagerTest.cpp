/*
 * Drives UpdateManager, which turns updater events, profile replies and timer ticks into an update
 * state, a force-update gate and an install. The fixture builds a manager over fakes; tests send
 * events through framework(), move the fake clock and read state(). An update normally goes from
 * found over downloaded to ready, and installAndRelaunch() takes it to relaunching, where a
 * watchdog waits for the relaunch. What the user sees of an outcome depends on whether the user
 * asked for it. The auto-install policy is tested both alone and through the idle ticks.
 */
#include "app/UpdateManager.h"

#include "data/SettingsKeys.h"
#include "platform/Breadcrumbs.h"
#include "platform/DesktopNotifier.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeUpdater.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace murvo {
namespace {

using namespace std::chrono_literals;
using Kind = UpdateCheckState::Kind;

// Keeps notices instead of showing them. It belongs to the fixture, not to the manager, so notices
// outlive makeManager() and tests that build a second manager clear them first.
struct RecordingNotifier final : DesktopNotifier {
    void post(const DesktopNotice& notice) override { notices.push_back(notice); }
    std::vector<DesktopNotice> notices;
};

struct RecordingWindows {
    int updateWindowShown = 0;
};

class UpdateManagerTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    FakeClock clock;
    NotificationCenter center;
    RecordingNotifier notifier;
    RecordingWindows windows;
    FakeUpdater updater;
    // Read through a callback on each use, so a test can change or reset it after the manager
    // exists. The same holds for userIdle, the window flags and pipeline.
    std::optional<QString> running = QStringLiteral("1.9.5");
    double userIdle = 0;
    bool mainWindowVisible = false;
    bool blockingWindow = false;
    PipelineState pipeline;
    std::unique_ptr<UpdateManager> manager;
    int forceUpdatePosts = 0;
    std::vector<QString> breadcrumbs;

    void SetUp() override {
        // Counts posts of this one notification only, which lets the gate test tell a gate that
        // closes from one that merely stays closed.
        QObject::connect(&center, &NotificationCenter::posted, [this](const Notification& n) {
            if (n.name == QLatin1String(notifications::forceUpdateActivated)) ++forceUpdatePosts;
        });
        setBreadcrumbSink([this](const Breadcrumb& b) {
            if (b.category == QStringLiteral("update")) breadcrumbs.push_back(b.message);
        });
        makeManager();
    }
    // The sink captures the fixture. The manager is destroyed after the breadcrumbs vector, which
    // is declared later, so a sink still installed by then could write into a dead vector.
    void TearDown() override { setBreadcrumbSink({}); }

    // A fresh manager over the same fakes (for table cases).
    void makeManager() {
        // Destroys the old manager first. Assigning straight away would construct the new one
        // while the old one still exists on the same updater, clock and defaults. The values in
        // those fakes carry over from one manager to the next.
        manager.reset();
        UpdateManager::Dependencies deps;
        deps.clock = &clock;
        deps.defaults = &defaults;
        deps.notifications = &center;
        deps.notifier = &notifier;
        deps.showUpdateWindow = [this] { ++windows.updateWindowShown; };
        deps.runningVersion = [this] { return running; };
        deps.userIdleSeconds = [this] { return userIdle; };
        deps.isMainWindowVisible = [this] { return mainWindowVisible; };
        deps.hasBlockingWindow = [this] { return blockingWindow; };
        manager = std::make_unique<UpdateManager>(&updater, deps);
        manager->setOrchestratorStateProvider([this] { return pipeline; });
        manager->attachUpdater();
    }

    // Needs a delegate on the updater, so it is for use after makeManager(), which ends with
    // attachUpdater(). It returns the delegate of the newest manager, so don't keep the reference
    // across makeManager().
    UpdaterDelegate& framework() { return *updater.delegate(); }
    const UpdateCheckState& state() const { return manager->updateCheckState(); }

    // A cycle that stages `version`; the cycle stays open until the install.
    void makeReady(const QString& version = QStringLiteral("2.0.0")) {
        // Found and downloaded only move the state along. offerReady() is what hands over the
        // means to install, so installAndRelaunch() has nothing to run before it.
        framework().updaterFoundUpdate(version);
        framework().updaterDownloadedUpdate(version);
        updater.offerReady(version);
    }
};

// force-update gate

TEST_F(UpdateManagerTest, ForceUpdateGateFollowsEachProfileReply) {
    struct Step {
        std::optional<QString> minimum;
        bool required;
        std::optional<QString> storedMinimum;
        int posts;  // "forceUpdateActivated" so far
        const char* logged;
    };
    // The rows build on each other: one manager takes them in order, and posts is a running total.
    // Versions compare number by number, so 1.10.0 is above 1.9.5 although it sorts before it as
    // text. A post comes only when an open gate closes, so raising the minimum from 1.10.0 to 1.11
    // leaves the total at 1, while closing again after the gate was cleared makes it 2.
    const std::vector<Step> steps = {
        {std::nullopt, false, std::nullopt, 0, nullptr},
        {QStringLiteral("1.9.5"), false, std::nullopt, 0, nullptr},  // equal: open
        {QStringLiteral("1.10.0"), true, QStringLiteral("1.10.0"), 1, "Force update required: current 1.9.5 < minimum 1.10.0"},
        {QStringLiteral("1.10.0"), true, QStringLiteral("1.10.0"), 1, nullptr},
        {QStringLiteral("1.11"), true, QStringLiteral("1.11"), 1, nullptr},  // newest minimum wins
        {std::nullopt, true, QStringLiteral("1.11"), 1, nullptr},            // absent: no change
        {QString(), true, QStringLiteral("1.11"), 1, nullptr},               // empty: no change
        {QStringLiteral("1.9.5"), false, std::nullopt, 1, "Force update cleared: 1.9.5 >= 1.9.5"},
        {QStringLiteral("1.9.10"), true, QStringLiteral("1.9.10"), 2, nullptr},  // closes again: posted again
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        LogCapture capture;
        manager->checkForceUpdate(steps[i].minimum);
        EXPECT_EQ(manager->isUpdateRequired(), steps[i].required);
        EXPECT_EQ(manager->minimumVersion(), steps[i].storedMinimum);
        EXPECT_EQ(forceUpdatePosts, steps[i].posts);
        if (steps[i].logged) EXPECT_TRUE(capture.contains(QString::fromUtf8(steps[i].logged), "UpdateManager"));
        // A reply without a usable minimum is not news, so it must not log anything either.
        if (!steps[i].minimum || steps[i].minimum->isEmpty()) EXPECT_TRUE(capture.lines().empty());
    }
}

TEST_F(UpdateManagerTest, UnreadableRunningVersionKeepsTheGate) {
    manager->checkForceUpdate(QStringLiteral("2.0"));
    ASSERT_TRUE(manager->isUpdateRequired());
    // The minimum of 1.0 would open the gate for 1.9.5. With no running version there is nothing
    // to compare, and the gate stays as it was instead of opening on a guess.
    running.reset();
    LogCapture capture;
    manager->checkForceUpdate(QStringLiteral("1.0"));
    EXPECT_TRUE(manager->isUpdateRequired());
    EXPECT_TRUE(capture.contains(QStringLiteral("Unable to read CFBundleShortVersionString from Bundle.main")));
}

// checks

TEST_F(UpdateManagerTest, ManualCheckNeedsAReadyUpdaterAndRunsOnce) {
    UpdateManager::Dependencies deps;
    deps.clock = &clock;
    deps.defaults = &defaults;
    deps.notifications = &center;
    // This manager never gets attachUpdater(), which is enough to make a manual check stop with a
    // log line and leave the state idle. The updater's own canCheck is the second, separate
    // condition, tried below on the attached manager.
    UpdateManager unattached(&updater, deps);
    {
        LogCapture capture;
        unattached.checkForUpdatesManually();
        EXPECT_EQ(unattached.updateCheckState(), UpdateCheckState::idle());
        EXPECT_TRUE(capture.contains(QStringLiteral("Updater not ready, skipping manual check")));
    }
    updater.canCheck = false;
    manager->checkForUpdatesManually();
    EXPECT_EQ(state(), UpdateCheckState::idle());
    EXPECT_EQ(updater.checkRequests, 0);

    updater.canCheck = true;
    manager->checkForUpdatesManually();
    EXPECT_EQ(state(), UpdateCheckState::checking());
    EXPECT_TRUE(manager->isUserInitiated());
    manager->checkForUpdatesManually();  // already checking: ignored
    EXPECT_EQ(updater.checkRequests, 1);
}

TEST_F(UpdateManagerTest, BackgroundChecksShowNothing) {
    // Both calls reach the updater, hence two requests, but neither moves the state to checking or
    // marks the cycle as asked for by the user.
    manager->checkInBackground();
    manager->triggerBackgroundCheck();
    EXPECT_EQ(updater.checkRequests, 2);
    EXPECT_EQ(state(), UpdateCheckState::idle());
    EXPECT_FALSE(manager->isUserInitiated());

    // A staged update is not looked for again by the timer.
    makeReady();
    manager->checkInBackground();
    EXPECT_EQ(updater.checkRequests, 2);
}

// updater events

TEST_F(UpdateManagerTest, CycleOutcomesDependOnWhoAsked) {
    struct Case {
        const char* name;
        bool userInitiated;
        std::function<void(UpdaterDelegate&)> events;
        UpdateCheckState expected;
        bool resetsAfterDelay;
    };
    // The same events end differently by origin. After a manual check, "nothing found" and errors
    // are shown and then fall back to idle; in the background they go straight to idle. Found and
    // downloaded states show either way and do not expire. The version " 2.0 " is kept as given,
    // spaces included.
    const std::vector<Case> cases = {
        {"nothing found, by hand", true, [](UpdaterDelegate& f) { f.updaterFoundNoUpdate(); f.updaterFinishedCycle(std::nullopt); },
         UpdateCheckState::upToDate(), true},
        {"nothing found, background", false, [](UpdaterDelegate& f) { f.updaterFoundNoUpdate(); f.updaterFinishedCycle(std::nullopt); },
         UpdateCheckState::idle(), false},
        {"download failed, by hand", true,
         [](UpdaterDelegate& f) {
             f.updaterFoundUpdate("2.0");
             f.updaterDownloadFailed("bad signature");
             f.updaterFinishedCycle(QStringLiteral("bad signature"));
         },
         UpdateCheckState::error("bad signature"), true},
        {"download failed, background", false, [](UpdaterDelegate& f) { f.updaterFoundUpdate("2.0"); f.updaterDownloadFailed("x"); },
         UpdateCheckState::idle(), false},
        {"aborted while checking", true,
         [](UpdaterDelegate& f) { f.updaterAborted("offline"); f.updaterFinishedCycle(QStringLiteral("offline")); },
         UpdateCheckState::error("offline"), true},
        {"aborted in the background", false, [](UpdaterDelegate& f) { f.updaterAborted("offline"); },
         UpdateCheckState::idle(), false},
        {"cycle ends while checking", true, [](UpdaterDelegate& f) { f.updaterFinishedCycle(std::nullopt); },
         UpdateCheckState::idle(), false},
        {"found, by hand", true, [](UpdaterDelegate& f) { f.updaterFoundUpdate("2.0"); }, UpdateCheckState::available("2.0"), false},
        {"downloaded, background", false, [](UpdaterDelegate& f) { f.updaterDownloadedUpdate(" 2.0 "); },
         UpdateCheckState::downloaded(" 2.0 "), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeManager();
        // Has to come before the events, because the manager judges them by who started the cycle.
        if (c.userInitiated) manager->checkForUpdatesManually();
        c.events(framework());
        EXPECT_EQ(state(), c.expected);
        // Three seconds is enough for the delayed reset. Results that are only messages are gone
        // by then, while states that describe an update still stand.
        clock.advance(3s);
        EXPECT_EQ(state(), c.resetsAfterDelay ? UpdateCheckState::idle() : c.expected);
    }
}

TEST_F(UpdateManagerTest, OpenDialogKeepsTheOutcomeUntilItCloses) {
    manager->checkForUpdatesManually();
    manager->setDialogVisible(true);
    framework().updaterFoundNoUpdate();
    framework().updaterFinishedCycle(std::nullopt);
    clock.advance(10s);
    EXPECT_EQ(state(), UpdateCheckState::upToDate());
    // With the dialog open the reset did not happen even after 10 s, so closing has to do it, and
    // at once, without a further delay.
    manager->dialogDidClose();
    EXPECT_FALSE(manager->isDialogVisible());
    EXPECT_EQ(state(), UpdateCheckState::idle());

    // A dialog opened during the delay stops the reset as well.
    manager->checkForUpdatesManually();
    framework().updaterFoundNoUpdate();
    manager->setDialogVisible(true);
    clock.advance(3s);
    EXPECT_EQ(state(), UpdateCheckState::upToDate());
}

TEST_F(UpdateManagerTest, ClosingTheDialogKeepsProgressStates) {
    // Closing the dialog clears only finished outcomes such as upToDate. These three states
    // describe work or an update that still exists, and dropping them would hide it from the user.
    for (const auto& s : {UpdateCheckState::checking(), UpdateCheckState::available("2"), UpdateCheckState::downloaded("2")}) {
        makeManager();
        if (s.is(Kind::Checking)) manager->checkForUpdatesManually();
        if (s.is(Kind::Available)) framework().updaterFoundUpdate("2");
        if (s.is(Kind::Downloaded)) framework().updaterDownloadedUpdate("2");
        manager->setDialogVisible(true);
        manager->dialogDidClose();
        EXPECT_EQ(state(), s);
    }
}

TEST_F(UpdateManagerTest, ReadyUpdateAnnouncesItselfOnlyToAnAbsentUser) {
    // No manual check came first, so this update counts as found in the background and gets a
    // notice. After a check by hand, as in the second half, the user is already waiting for the
    // answer and no notice is posted. Idle detection runs in both cases.
    makeReady();
    EXPECT_EQ(state(), UpdateCheckState::readyToInstall("2.0.0"));
    EXPECT_TRUE(manager->isReadyToInstall());
    EXPECT_TRUE(manager->isIdleDetectionRunning());
    ASSERT_EQ(notifier.notices.size(), 1u);
    EXPECT_EQ(notifier.notices[0].identifier, QStringLiteral("update-ready"));
    EXPECT_EQ(notifier.notices[0].title, QStringLiteral("更新已就緒"));
    EXPECT_EQ(notifier.notices[0].body, QStringLiteral("v2.0.0 已準備好，重新啟動即可完成更新。"));
    EXPECT_NE(std::find(breadcrumbs.begin(), breadcrumbs.end(), QStringLiteral("Update ready: 2.0.0")), breadcrumbs.end());

    makeManager();
    notifier.notices.clear();
    manager->checkForUpdatesManually();
    makeReady();
    EXPECT_EQ(state(), UpdateCheckState::readyToInstall("2.0.0"));
    EXPECT_TRUE(manager->isIdleDetectionRunning());
    EXPECT_TRUE(notifier.notices.empty());
}

TEST_F(UpdateManagerTest, CycleEndingWithAnUpdateStillWaitingDropsIt) {
    makeReady();
    // Once the cycle is over, the staged update can no longer be installed, so the ready state
    // must not outlive it. While relaunching, the same event is expected and ignored, as the
    // install test shows.
    framework().updaterFinishedCycle(std::nullopt);
    EXPECT_FALSE(manager->isReadyToInstall());
    EXPECT_EQ(state(), UpdateCheckState::idle());
    EXPECT_FALSE(manager->failedInstallVersion());  // no attempt was made
}

TEST_F(UpdateManagerTest, OfferedAgainKeepsItsFirstReadyTime) {
    makeReady();
    const auto first = manager->readyAt();
    // The ready time feeds the age used by the auto-install policy, so a repeated offer must not
    // make the update look new. Nothing gets installed in these ten minutes, because userIdle
    // stays 0 and the policy wants a user who has been away.
    clock.advance(10min);
    makeReady();
    EXPECT_EQ(manager->readyAt(), first);
}

// installing

TEST_F(UpdateManagerTest, InstallRunsTheHandlerOnceAndOnlyWhenReady) {
    // The update is known but not yet staged, so an install request has no handler to call and
    // must leave the state alone.
    framework().updaterFoundUpdate("2.0.0");
    {
        LogCapture capture;
        manager->installAndRelaunch(true);
        EXPECT_TRUE(capture.contains(QStringLiteral("installAndRelaunch called but no handler available")));
        EXPECT_EQ(state(), UpdateCheckState::available("2.0.0"));
    }
    makeReady();
    manager->installAndRelaunch(true);
    // The second call finds the handler already used up. Running it twice would start two
    // installs, so the count has to stay at 1.
    manager->installAndRelaunch(true);
    EXPECT_EQ(updater.installCalls, 1);
    EXPECT_EQ(state(), UpdateCheckState::relaunching("2.0.0"));
    EXPECT_FALSE(manager->isIdleDetectionRunning());
    EXPECT_TRUE(manager->isWatchdogRunning());
    EXPECT_NE(std::find(breadcrumbs.begin(), breadcrumbs.end(), QStringLiteral("installAndRelaunch userInitiated=true")),
              breadcrumbs.end());
    // The cycle that staged it ending without error while relaunching changes nothing.
    framework().updaterFinishedCycle(std::nullopt);
    EXPECT_EQ(state(), UpdateCheckState::relaunching("2.0.0"));
}

TEST_F(UpdateManagerTest, WatchdogEndsAnInstallThatNeverRelaunched) {
    struct Case {
        bool userInitiated;
        UpdateCheckState expected;
        int dialogs;
    };
    for (const Case& c : {Case{true, UpdateCheckState::installFailed(QStringLiteral("安裝沒有完成，請再試一次。")), 1},
                          Case{false, UpdateCheckState::idle(), 0}}) {
        SCOPED_TRACE(c.userInitiated);
        makeManager();
        windows.updateWindowShown = 0;
        makeReady();
        // Plays the marker that a started relaunch leaves behind. The failure path has to remove
        // it, or the next ordinary launch would be taken for a relaunch.
        defaults.setValue(QString::fromLatin1(keys::relaunchInProgress), true);
        manager->installAndRelaunch(c.userInitiated);
        LogCapture capture;
        // The watchdog fires 90 s after the install began: at 89 s the state is still relaunching,
        // and one more second ends it. A failed attempt by the user opens the update window with a
        // message, while a failed automatic one returns quietly to idle. Both forget the ready
        // update and remember 2.0.0 as failed.
        clock.advance(89s);
        EXPECT_EQ(state(), UpdateCheckState::relaunching("2.0.0"));
        clock.advance(1s);
        EXPECT_TRUE(capture.contains(QStringLiteral("Relaunch watchdog fired — install did not complete")));
        EXPECT_TRUE(capture.contains(QStringLiteral("Update install failed for v2.0.0 (attempt: true, user: %1): no error")
                                         .arg(QLatin1String(c.userInitiated ? "true" : "false"))));
        EXPECT_EQ(state(), c.expected);
        EXPECT_EQ(windows.updateWindowShown, c.dialogs);
        EXPECT_EQ(manager->isDialogVisible(), c.dialogs > 0);
        EXPECT_FALSE(manager->isReadyToInstall());
        EXPECT_FALSE(manager->readyAt());
        EXPECT_EQ(manager->failedInstallVersion(), QStringLiteral("2.0.0"));
        EXPECT_FALSE(defaults.hasStoredValue(QString::fromLatin1(keys::relaunchInProgress)));
    }
}

TEST_F(UpdateManagerTest, CycleErrorDuringInstallFailsAtOnceWithItsMessage) {
    makeReady();
    manager->installAndRelaunch(true);
    // An error during the install ends it right away and stops the watchdog. The updater's own
    // text is shown in place of the watchdog's general message.
    framework().updaterAborted(QStringLiteral("disk full"));
    EXPECT_EQ(state(), UpdateCheckState::installFailed("disk full"));
    EXPECT_FALSE(manager->isWatchdogRunning());
    clock.advance(90s);  // the dialog is open: the failure stays on screen
    EXPECT_EQ(state(), UpdateCheckState::installFailed("disk full"));

    makeManager();
    makeReady();
    manager->installAndRelaunch(false);
    // An error at the end of the cycle counts as a failed install just like an abort, whereas an
    // end without error does not.
    framework().updaterFinishedCycle(QStringLiteral("disk full"));
    EXPECT_EQ(state(), UpdateCheckState::idle());
    EXPECT_EQ(windows.updateWindowShown, 1);  // only the user's attempt above
}

// An offer of the same version while relaunching means that the install did not take. The version
// goes back to ready but is remembered as failed, so idle detection stays off; otherwise it would
// be tried over and over without the user.
TEST_F(UpdateManagerTest, FailedVersionOfferedAgainIsNeitherAnnouncedNorAutoInstalled) {
    makeReady();
    notifier.notices.clear();
    manager->installAndRelaunch(false);
    // The updater offers the same version instead of relaunching.
    updater.offerReady(QStringLiteral("2.0.0"));
    EXPECT_EQ(state(), UpdateCheckState::readyToInstall("2.0.0"));
    EXPECT_EQ(manager->failedInstallVersion(), QStringLiteral("2.0.0"));
    EXPECT_FALSE(manager->isWatchdogRunning());
    EXPECT_FALSE(manager->isIdleDetectionRunning());
    EXPECT_TRUE(notifier.notices.empty());
    // Passes the 90 s mark to show that the watchdog of the first attempt is really gone and
    // cannot fail the new offer.
    clock.advance(91s);
    EXPECT_EQ(state(), UpdateCheckState::readyToInstall("2.0.0"));
    // The user can still install it.
    manager->installAndRelaunch(true);
    EXPECT_EQ(updater.installCalls, 2);
}

TEST_F(UpdateManagerTest, FailurePathWithNothingReadyChangesNothing) {
    framework().updaterFoundUpdate("2.0");
    // With nothing staged there is no install that could have failed, so the call must neither
    // disturb the state nor blame a version.
    manager->handleInstallFailure(QStringLiteral("x"));
    EXPECT_EQ(state(), UpdateCheckState::available("2.0"));
    EXPECT_FALSE(manager->failedInstallVersion());
}

// automatic install

TEST(AutoInstallPolicyTest, FirstTestThatAppliesDecides) {
    struct Case {
        const char* name;
        AutoInstallInputs in;
        AutoInstallDecision expected;
    };
    const double hour = 3600;
    // Inputs are, in order: quiet seconds since dictation, user idle seconds, blocking window,
    // main window visible, age of the ready update in seconds, and whether this version failed
    // before. The result holds the decision and the number of the test that refused, or 0 when
    // installing. At 25 h old, 120 quiet seconds install despite a sheet and a typing user, while
    // 90 are refused by test 3. In "dictating" test 2 answers before the age is looked at, and 299
    // idle seconds fall just short for test 6.
    const std::vector<Case> cases = {
        {"2 h, idle, away, hidden", {30, 400, false, false, 2 * hour, false}, {true, 0}},
        {"2 h, window visible", {30, 400, false, true, 2 * hour, false}, {true, 0}},
        {"first hour, window visible", {30, 400, false, true, 0.5 * hour, false}, {false, 5}},
        {"first hour, window hidden", {30, 400, false, false, 0.5 * hour, false}, {true, 0}},
        {"25 h, sheet, typing, four idle ticks", {120, 0, true, true, 25 * hour, false}, {true, 0}},
        {"25 h, three idle ticks", {90, 0, true, true, 25 * hour, false}, {false, 3}},
        {"failed before", {600, 4000, false, false, 48 * hour, true}, {false, 1}},
        {"dictating", {0, 4000, false, false, 48 * hour, false}, {false, 2}},
        {"modal window", {30, 400, true, false, 2 * hour, false}, {false, 4}},
        {"user active", {30, 299, false, false, 2 * hour, false}, {false, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AutoInstallPolicy::autoInstallDecision(c.in), c.expected);
    }
}

TEST_F(UpdateManagerTest, IdleTicksCountQuietTicksAndInstallWhenThePolicyAllows) {
    makeReady();
    userIdle = 0;  // the user is active: test 6 holds
    // Each tick adds 30 s to the accumulator, and a tick during dictation sets it back to 0. The
    // four ticks here give 30, 0, 30 and 60.
    clock.advance(30s);
    EXPECT_DOUBLE_EQ(manager->idleAccumulator(), 30);
    pipeline = PipelineState{PipelineState::Kind::Recording};
    clock.advance(30s);
    EXPECT_DOUBLE_EQ(manager->idleAccumulator(), 0);
    pipeline = PipelineState::idle();
    clock.advance(30s);
    EXPECT_DOUBLE_EQ(manager->idleAccumulator(), 30);
    EXPECT_EQ(updater.installCalls, 0);

    // 400 idle seconds satisfy the last test, so the fourth tick installs. The log shows 60 s
    // since the recording, but 120 s of age, because the age counts from the offer and is not
    // reset by dictation.
    userIdle = 400;
    LogCapture capture;
    clock.advance(30s);
    EXPECT_EQ(updater.installCalls, 1);
    EXPECT_EQ(state(), UpdateCheckState::relaunching("2.0.0"));
    EXPECT_TRUE(capture.contains(QStringLiteral("Auto-installing update (recordingIdle 60s, userIdle 400s, readyAge 120s)")));
    EXPECT_NE(std::find(breadcrumbs.begin(), breadcrumbs.end(), QStringLiteral("Auto-install readyAge=120s userIdle=400s")),
              breadcrumbs.end());
    EXPECT_FALSE(manager->isIdleDetectionRunning());
}

TEST_F(UpdateManagerTest, IdleDetectionStopsWhenNoUpdateWaits) {
    makeReady();
    framework().updaterAborted(QStringLiteral("gone"));  // the failure path clears the ready update
    EXPECT_FALSE(manager->isIdleDetectionRunning());
    // The tick timer has to be gone as well, not just the flag, or it would keep waking the app
    // with nothing to install.
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

// relaunch markers and notifications

TEST_F(UpdateManagerTest, RelaunchMarkersSurviveIntoTheNextLaunchOnce) {
    for (bool visible : {true, false}) {
        SCOPED_TRACE(visible);
        mainWindowVisible = visible;
        framework().updaterWillRelaunch();
        // Reads the file anew, as the next launch does, so the markers must have been written to
        // disk and not only set in memory. The fallback passed below is the opposite of the
        // expected value, so a missing marker fails the test.
        UserDefaults reread{folder.path("defaults.json")};
        EXPECT_EQ(reread.boolValue(QString::fromLatin1(keys::relaunchWindowWasVisible), !visible), visible);
        EXPECT_TRUE(UpdateManager::consumeRelaunchMarker(reread));
        EXPECT_FALSE(UpdateManager::consumeRelaunchMarker(reread));
    }
    // The fixture's own defaults still hold the marker, although reread has used it up: the two
    // objects share a file but not their values in memory. Here too it can be taken just once.
    EXPECT_TRUE(manager->consumeRelaunchMarker());
    EXPECT_FALSE(manager->consumeRelaunchMarker());
}

TEST_F(UpdateManagerTest, NotificationClicks) {
    manager->handleNotificationResponse(QStringLiteral("update-ready"));  // state idle: the dialog opens anyway
    EXPECT_EQ(windows.updateWindowShown, 1);
    EXPECT_TRUE(manager->isDialogVisible());
    // Other identifiers must not open the update window, so the count stays at 1 from the click
    // above.
    manager->handleNotificationResponse(QStringLiteral("secure-input-blocked"));
    manager->handleNotificationResponse(QStringLiteral("other"));
    EXPECT_EQ(windows.updateWindowShown, 1);
}

}  // namespace
}  // namespace murvo
