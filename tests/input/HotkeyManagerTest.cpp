/*
 * Runs the hotkey manager on a fake keyboard tap, a virtual clock and its own settings store, and
 * watches its callbacks, signals and log lines. The tests make the tap refuse to start, lose
 * access or die, then move the clock by one health interval to see whether the manager rebuilds
 * it, reports the loss or reports the recovery. Others cover the settings side: the default
 * hotkey, the legacy migration and a shortcut changed while running.
 */
#include "input/HotkeyManager.h"

#include "data/SettingsKeys.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeKeyboardTap.h"

#include "TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

class HotkeyManagerTest : public ::testing::Test {
protected:
    HotkeyManagerTest() : defaults(folder.path("defaults.json")) {
        auto fake = std::make_unique<FakeKeyboardTap>(clock);
        // The manager takes ownership of the tap on the next line; this plain pointer is kept to
        // steer it and is valid only while the manager lives.
        tap = fake.get();
        manager = std::make_unique<HotkeyManager>(std::move(fake), clock, defaults, center);
        manager->onToggleRecording = [this](MonoTime) { ++toggles; };
        manager->onHold = [this](HotkeyHoldPhase phase) { phases.push_back(phase.kind); };
        manager->onHotkeyUnavailable = [this] { ++unavailableCalls; };
        manager->onHotkeyRecovered = [this] { ++recoveredCalls; };
    }

    // One tick of the 5 s health timer, in virtual time, with its probe evaluated.
    void tick() {
        // The spy has to exist before the clock moves, or the signal could be missed. The wait
        // after it runs on real time because the probe works on another thread. A failed assertion
        // here leaves only this helper, not the calling test.
        QSignalSpy checked(manager.get(), &HotkeyManager::healthChecked);
        clock.advance(HotkeyManager::healthInterval);
        ASSERT_TRUE(test::spinUntil([&] { return checked.count() == 1; }));
    }

    // The order matters: defaults is built from the folder's path, and the manager, built from
    // defaults, center and clock, must be destroyed before them.
    test::TempFolder folder;
    UserDefaults defaults;
    NotificationCenter center;
    FakeClock clock;
    FakeKeyboardTap* tap = nullptr;
    std::unique_ptr<HotkeyManager> manager;
    int toggles = 0;
    std::vector<HotkeyHoldPhase::Kind> phases;
    int unavailableCalls = 0;
    int recoveredCalls = 0;
};

TEST_F(HotkeyManagerTest, StartsWithTheDefaultHotkeyAndForwardsIt) {
    LogCapture logs;
    manager->start();
    EXPECT_FALSE(manager->hotkeyUnavailable());
    EXPECT_TRUE(logs.contains("Hotkey shortcuts — recording: Right Ctrl, silent input: none", "HotkeyManager"));
    EXPECT_FALSE(manager->monitor().silentShortcut.has_value());

    tap->tap(keycodes::rightCommand);
    test::drainEvents();
    EXPECT_EQ(toggles, 1);
    tap->press(keycodes::rightCommand);
    clock.advance(300ms);
    tap->release(keycodes::rightCommand);
    test::drainEvents();
    // The first pressed belongs to the short tap above; the other three come from the 300 ms hold,
    // which is long enough to pass the threshold.
    EXPECT_EQ(phases, (std::vector{HotkeyHoldPhase::Kind::pressed, HotkeyHoldPhase::Kind::pressed,
                                   HotkeyHoldPhase::Kind::began, HotkeyHoldPhase::Kind::ended}));
}

TEST_F(HotkeyManagerTest, StartRunsTheLegacyMigrationFirst) {
    // Written before start, since that is when the migration reads it. 4352 is 4096 + 256, the
    // Carbon bits for control and command, so both modifiers are expected below.
    defaults.setValue(QString::fromLatin1(keys::legacyToggleRecordingShortcut),
                      QStringLiteral(R"({"carbonKeyCode":2,"carbonModifiers":4352})"));
    manager->start();
    EXPECT_EQ(manager->monitor().shortcut(), (KeyShortcut{keyCode(2), modifiers::command | modifiers::control, {}}));
}

TEST_F(HotkeyManagerTest, ShortcutChangeAppliesToTheNextEventAndForgetsAPress) {
    manager->start();
    tap->press(keycodes::rightCommand);
    LogCapture logs;
    const KeyShortcut superAltD{keyCode(2), modifiers::control | modifiers::option, {}};
    // Nothing is drained between this save and the checks after it, so the new shortcut must be in
    // force by the time save returns.
    KeyShortcut::save(superAltD, QString::fromLatin1(keys::globalHotkeyShortcut), defaults, center);
    EXPECT_TRUE(logs.contains("Hotkey shortcuts updated — recording: Alt+Super+D, silent input: none"));
    EXPECT_EQ(manager->monitor().shortcut(), superAltD);

    // The forgotten press gives nothing at its release or after the threshold.
    clock.advance(1s);
    tap->release(keycodes::rightCommand);
    test::drainEvents();
    EXPECT_EQ(toggles, 0);
    EXPECT_EQ(phases, (std::vector{HotkeyHoldPhase::Kind::pressed}));

    tap->press(keycodes::leftControl);
    tap->press(keycodes::leftOption);
    EXPECT_EQ(tap->press(keyCode(2)), KeyVerdict::consume);
    test::drainEvents();
    EXPECT_EQ(toggles, 1);
    EXPECT_TRUE(tap->leaks().empty());
}

TEST_F(HotkeyManagerTest, StartWithoutInputAccessThenRecovery) {
    tap->refuseStart = true;
    tap->accessAvailable = false;
    QSignalSpy changed(manager.get(), &HotkeyManager::hotkeyUnavailableChanged);
    manager->start();
    EXPECT_TRUE(manager->hotkeyUnavailable());
    EXPECT_EQ(unavailableCalls, 1);
    // Counts changes of state, not failed attempts: 1 for the loss here, still 1 through the
    // silent ticks, and 2 after the recovery.
    EXPECT_EQ(changed.count(), 1);

    tick();
    tick();
    EXPECT_EQ(unavailableCalls, 1);
    EXPECT_EQ(recoveredCalls, 0);

    // Access granted, but the tap still refuses: stays unavailable, silently.
    tap->accessAvailable = true;
    tick();
    EXPECT_TRUE(manager->hotkeyUnavailable());
    EXPECT_EQ(recoveredCalls, 0);

    tap->refuseStart = false;
    LogCapture logs;
    tick();
    EXPECT_FALSE(manager->hotkeyUnavailable());
    EXPECT_EQ(recoveredCalls, 1);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(logs.contains("Keyboard tap recovered — hotkey is now available"));
    EXPECT_TRUE(tap->running());
}

TEST_F(HotkeyManagerTest, DeadTapIsRebuiltWithinOneTick) {
    manager->start();
    tick();
    // The tick before this found a live tap and left it alone, so the only start is the first one.
    EXPECT_EQ(tap->startCount, 1);

    tap->kill();
    LogCapture logs;
    tick();
    EXPECT_TRUE(logs.contains("Event tap unhealthy (accessibility trusted: 1) — tearing down"));
    EXPECT_TRUE(logs.contains("Event tap rebuilt"));
    EXPECT_EQ(tap->stopCount, 1);
    EXPECT_EQ(tap->startCount, 2);
    EXPECT_FALSE(manager->hotkeyUnavailable());
    // Access was still there, so teardown and rebuild fit into one tick, and neither the loss nor
    // the recovery is reported.
    EXPECT_EQ(unavailableCalls, 0);
    EXPECT_EQ(recoveredCalls, 0);

    // The rebuilt tap carries the hotkey and the armed keys again.
    manager->monitor().setOnEscPressed([] {});
    EXPECT_TRUE(tap->isCaptured(keycodes::escape, modifiers::none));
    tap->tap(keycodes::rightCommand);
    test::drainEvents();
    EXPECT_EQ(toggles, 1);
}

TEST_F(HotkeyManagerTest, AccessRevokedThenRestored) {
    manager->start();
    tap->accessAvailable = false;
    LogCapture logs;
    tick();
    EXPECT_TRUE(logs.contains("Event tap unhealthy (accessibility trusted: 0) — tearing down"));
    EXPECT_FALSE(tap->running());
    EXPECT_TRUE(manager->hotkeyUnavailable());
    EXPECT_EQ(unavailableCalls, 1);

    // Cleared so that the next check sees only the later ticks: with the tap already down, they
    // must not log or report the loss again.
    logs.clear();
    tick();
    tick();
    EXPECT_EQ(unavailableCalls, 1);
    EXPECT_FALSE(logs.contains("unhealthy"));

    tap->accessAvailable = true;
    tick();
    EXPECT_FALSE(manager->hotkeyUnavailable());
    EXPECT_EQ(recoveredCalls, 1);
    EXPECT_TRUE(tap->running());
}

TEST_F(HotkeyManagerTest, RebuildThatFailsMarksUnavailable) {
    manager->start();
    tap->kill();
    // Access stays available here, so it is the refused restart, not a missing permission, that
    // makes the hotkey unavailable.
    tap->refuseStart = true;
    tick();
    EXPECT_TRUE(manager->hotkeyUnavailable());
    EXPECT_EQ(unavailableCalls, 1);
}

TEST_F(HotkeyManagerTest, SlowProbesDoNotPileUp) {
    // Atomic because the probe reads and writes them on another thread while the test goes on.
    std::atomic<int> probes{0};
    std::atomic<bool> release{false};
    manager->setAccessibilityTrustProbe([&] {
        ++probes;
        while (!release.load()) std::this_thread::sleep_for(1ms);
        return true;
    });
    manager->start();
    QSignalSpy checked(manager.get(), &HotkeyManager::healthChecked);
    clock.advance(HotkeyManager::healthInterval);
    ASSERT_TRUE(test::spinUntil([&] { return probes.load() == 1; }));
    // Three more intervals pass while the first probe is still blocked, and none of them may start
    // another. After the release there is one healthChecked and the count is still 1; the next
    // tick brings it to 2.
    clock.advance(3 * HotkeyManager::healthInterval);
    test::drainEvents();
    release = true;
    ASSERT_TRUE(test::spinUntil([&] { return checked.count() == 1; }));
    EXPECT_EQ(probes.load(), 1);
    tick();
    EXPECT_EQ(probes.load(), 2);
}

TEST_F(HotkeyManagerTest, SecondStartKeepsOneTimerAndOneTap) {
    manager->start();
    const int timers = clock.activeTimerCount();
    manager->start();
    EXPECT_EQ(clock.activeTimerCount(), timers);
    EXPECT_EQ(tap->startCount, 1);
    // One observation: a change reloads once.
    LogCapture logs;
    // Saves the shortcut that is already in force, which still logs an update. Had the second
    // start added another observer, the line would appear twice.
    KeyShortcut::save(KeyShortcut::recordingDefault(), QString::fromLatin1(keys::globalHotkeyShortcut), defaults, center);
    int updates = 0;
    for (const LogLine& line : logs.lines()) updates += line.message.contains("Hotkey shortcuts updated") ? 1 : 0;
    EXPECT_EQ(updates, 1);
}

}  // namespace
