/*
 * Drives the menu bar view model through its callbacks with fakes in place of the pipeline, the
 * hotkey monitor, the updater and the secure-input watcher. Those four fakes write to one shared
 * log, so a test can compare the order of calls across them as a single list. A test makes the
 * view model, calls setup(), and then fires the callbacks or providers that setup() left in the
 * fakes. Time moves only when a test advances the fake clock, and several tests destroy or remake
 * the view model while the fakes live on.
 */
#include "app/MenuBarViewModel.h"
#include "app/PermissionManager.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePermissionProbe.h"

#include "TestSupport.h"
#include "support/ShellFakes.h"

#include <gtest/gtest.h>

namespace murvo {
namespace {

using namespace std::chrono_literals;

class MenuBarViewModelTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    NotificationCenter notifications;
    FakeClock clock;
    // Declared ahead of the fakes because members are constructed in order of declaration and each
    // of the four takes the log in its constructor.
    test::CallLog log;
    test::FakeOrchestrator orchestrator{log};
    test::FakeHotkeys hotkeys{log};
    test::FakeUpdates updates{log};
    test::FakeSecureInput secureInput{log};
    FakePermissionProbe probe;
    PermissionManager permissions{probe};

    // The dependencies are raw pointers to fixture members. Tests keep the result in a local
    // variable, so it is destroyed before the objects it points to.
    std::unique_ptr<MenuBarViewModel> makeViewModel() {
        MenuBarViewModel::Dependencies deps;
        deps.orchestrator = &orchestrator;
        deps.hotkeys = &hotkeys;
        deps.permissions = &permissions;
        deps.updates = &updates;
        deps.secureInput = &secureInput;
        deps.defaults = &defaults;
        deps.notifications = &notifications;
        deps.clock = &clock;
        return std::make_unique<MenuBarViewModel>(deps);
    }

    void setOnboarded(bool onboarded) { defaults.setValue("onboardingCompleted", onboarded); }
};

TEST_F(MenuBarViewModelTest, SetupWiresOnceWithThePipelineReadyBeforeTheMonitorStarts) {
    setOnboarded(true);
    auto viewModel = makeViewModel();
    viewModel->setup();
    // The second call must add nothing: the list below holds each of the five calls once.
    viewModel->setup();
    EXPECT_EQ(log.calls, (QStringList{"orchestrator.setUp", "hotkeys.setCallbacks", "hotkeys.start",
                                      "updates.setOrchestratorStateProvider",
                                      "secureInput.setOrchestratorStateProvider"}));

    // Both providers read the pipeline, and answer idle once the view model is gone.
    orchestrator.current = PipelineState::error("boom");
    EXPECT_EQ(updates.provider(), PipelineState::error("boom"));
    EXPECT_EQ(secureInput.provider(), PipelineState::error("boom"));
    // The fakes still hold the providers after this, so a provider has to notice that its view
    // model is gone instead of reaching into it.
    viewModel.reset();
    EXPECT_EQ(updates.provider(), PipelineState::idle());
    EXPECT_EQ(secureInput.provider(), PipelineState::idle());
}

TEST_F(MenuBarViewModelTest, MonitorStartsWhenOnboardedOrTrustedElseOnTheOnboardingNotification) {
    struct Case {
        const char* name;
        bool onboarded;
        bool accessibilityBus;
        bool xInput;
        bool startsAtOnce;
    };
    // The monitor starts at once when onboarded || (accessibilityBus && xInput). The third row
    // gives false || (false && true), so it waits for the notification.
    const Case cases[] = {
        {"onboarded, no Accessibility", true, false, false, true},
        {"not onboarded, Accessibility granted", false, true, true, true},
        {"not onboarded, bus off", false, false, true, false},
        {"not onboarded, no X input extensions", false, true, false, false},
    };
    for (const Case& c : cases) {
        // The fakes and the log are shared by all rows; without clearing, the starts of earlier
        // rows would be counted again.
        log.calls.clear();
        setOnboarded(c.onboarded);
        probe.accessibilityBus = c.accessibilityBus;
        probe.xInput = c.xInput;
        auto viewModel = makeViewModel();
        viewModel->setup();
        EXPECT_EQ(log.count("hotkeys.start"), c.startsAtOnce ? 1 : 0) << c.name;
        EXPECT_EQ(viewModel->isWaitingForAccessibility(), !c.startsAtOnce) << c.name;

        notifications.post("onboardingAccessibilityGranted");
        // Posted twice on purpose. A waiting view model starts on the first and ignores the
        // second, and one that started during setup() ignores both, so the count is 1 in every
        // row.
        notifications.post("onboardingAccessibilityGranted");
        EXPECT_EQ(log.count("hotkeys.start"), 1) << c.name;
        EXPECT_FALSE(viewModel->isWaitingForAccessibility()) << c.name;
    }
}

TEST_F(MenuBarViewModelTest, HotkeysReachThePipelineOrTheOnboardingHandler) {
    setOnboarded(true);
    auto viewModel = makeViewModel();
    viewModel->setup();
    // A reference into the fake, not into the view model, so the callbacks can still be called
    // after the reset at the end of this test.
    const HotkeyCallbacks& keys = hotkeys.callbacks;
    using Phase = HotkeyHold::Phase;

    log.calls.clear();
    keys.onToggleRecording(42);
    // The number logged after "hold" follows the phase and not the second field: Began with 7 logs
    // 0, and Ended with 0 logs 2.
    keys.onHold({Phase::Began, 7});
    keys.onHold({Phase::Ended, 0});
    keys.onToggleSilentInput();
    keys.onHotkeyRecovered();
    EXPECT_EQ(log.calls, (QStringList{"orchestrator.toggle 42", "orchestrator.hold 0", "orchestrator.hold 2",
                                      "orchestrator.silentInputHotkey", "orchestrator.hotkeyRecovered"}));

    // Without a hold controller a hold goes nowhere.
    log.calls.clear();
    orchestrator.holdController = false;
    keys.onHold({Phase::Began, 7});
    EXPECT_TRUE(log.calls.isEmpty());

    // Onboarding takes the toggle and the start of a hold; the rest of the hold is dropped,
    // and silent input still goes to the pipeline.
    orchestrator.holdController = true;
    int handled = 0;
    viewModel->onboardingHotkeyHandler = [&] { ++handled; };
    keys.onToggleRecording(1);
    keys.onHold({Phase::Began, 2});
    keys.onHold({Phase::Pressed, 0});
    keys.onHold({Phase::Ended, 0});
    keys.onHold({Phase::Aborted, 0});
    keys.onToggleSilentInput();
    // One for the toggle and one for Began; Pressed, Ended and Aborted add nothing.
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(log.calls, QStringList{"orchestrator.silentInputHotkey"});

    // Once the view model is gone the callbacks do nothing.
    log.calls.clear();
    viewModel.reset();
    keys.onToggleRecording(3);
    keys.onHotkeyUnavailable();
    // Two seconds is past the 1.5 s delay of the unavailable prompt, so a timer that outlived the
    // view model would show up in the log.
    clock.advance(2s);
    EXPECT_TRUE(log.calls.isEmpty());
}

TEST_F(MenuBarViewModelTest, UnavailableHotkeyPromptsAfter1500msOnlyWhenItStaysLostAfterOnboarding) {
    struct Case {
        const char* name;
        bool onboarded;
        bool recoversAt1s;
        int prompts;
    };
    const Case cases[] = {
        {"stays lost", true, false, 1},
        {"comes back within 1.5 s", true, true, 0},
        {"before onboarding", false, false, 0},
    };
    for (const Case& c : cases) {
        setOnboarded(c.onboarded);
        probe.accessibilityBus = true;
        auto viewModel = makeViewModel();
        viewModel->setup();
        log.calls.clear();

        // The fake's state changes before its callback runs, here and on recovery, so code that
        // looks at either one gets the same answer.
        hotkeys.unavailable = true;
        hotkeys.callbacks.onHotkeyUnavailable();
        clock.advance(1s);
        if (c.recoversAt1s) {
            hotkeys.unavailable = false;
            hotkeys.callbacks.onHotkeyRecovered();
        }
        // Brings the total to 1000 + 499 = 1499 ms, the last moment without a prompt; the next
        // single millisecond reaches 1500 and the prompt is due.
        clock.advance(499ms);
        EXPECT_EQ(log.count("orchestrator.hotkeyUnavailable"), 0) << c.name;
        clock.advance(1ms);
        EXPECT_EQ(log.count("orchestrator.hotkeyUnavailable"), c.prompts) << c.name;
        // The hotkeys fake is shared, so the next row must start with its hotkey available.
        hotkeys.unavailable = false;
    }
}

}  // namespace
}  // namespace murvo
