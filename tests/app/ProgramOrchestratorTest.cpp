/*
 * Plays key presses into a fake keyboard tap and checks what the real recording orchestrator does
 * with them. Events go from the tap through ProgramKeyboard's hotkeys and MenuBarViewModel to the
 * ProgramOrchestrator port, which drives RecordingOrchestrator; the recorder, the processor and
 * other neighbours are fakes that note what reached them. Keyboard, view model and orchestrator
 * share one fake clock, so time moves only through wait(), which also drains the event loop before
 * anything is checked. A separate test covers the mapping from pipeline states to shell states.
 */
#include "app/HoldControlAdapter.h"
#include "app/ProgramKeyboard.h"
#include "app/MenuBarViewModel.h"
#include "app/PermissionManager.h"
#include "app/ProgramOrchestrator.h"
#include "app/SecureInputPort.h"
#include "app/UpdatePort.h"
#include "data/SettingsKeys.h"
#include "input/KeyShortcut.h"
#include "platform/NotificationCenter.h"
#include "platform/fake/FakeKeyboardTap.h"
#include "platform/fake/FakePermissionProbe.h"

// The pipeline's fakes, in a namespace of their own: this executable has shell fakes of the
// same names.
#include "TestSupport.h"
#include "pipeline/RecordingIndicatorViewModel.h"
#include "pipeline/RecordingOrchestrator.h"
#include "platform/Sleep.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeClock.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace murvo::pipeline_fakes {
using namespace murvo::test;
}  // namespace murvo::pipeline_fakes
// While the harness is read, the word test becomes pipeline_fakes, so the fakes it declares land
// in that namespace and do not clash with the shell's. The using directive above keeps the helpers
// of murvo::test reachable from there. The other headers come first so that the macro does not
// rewrite them.
#define test pipeline_fakes
#include "../pipeline/support/PipelineHarness.h"
#undef test

#include <gtest/gtest.h>

namespace murvo {
namespace {

using namespace std::chrono_literals;
using Kind = RecordingState::Kind;

// The program's road from the keyboard to the pipeline: the program's keyboard on a fake tap, the
// shell's view model, the pipeline port with the real hold control, and the orchestrator with
// its other neighbours faked.
class KeyboardToPipeline : public ::testing::Test {
protected:
    KeyboardToPipeline() : defaults(folder.path("defaults.json")) {
        defaults.setValue(keys::onboardingCompleted, true);
        defaults.setValue(keys::screenContextEnabled, false);
        account.restore.open();

        auto fakeTap = std::make_unique<FakeKeyboardTap>(clock);
        // The keyboard takes ownership of the tap; this raw pointer is kept to inject keys and is
        // valid only as long as that keyboard lives.
        tap = fakeTap.get();
        keyboard = std::make_unique<ProgramKeyboard>(std::move(fakeTap), clock, defaults, center);

        RecordingOrchestrator::Dependencies d;
        d.clock = &clock;
        d.defaults = &defaults;
        d.recorder = &recorder;
        d.audio = &audio;
        d.account = &account;
        d.shell = &shell;
        d.panel = &panel;
        d.hotkeyMonitor = &hooks;
        d.focusTracker = &focusTracker;
        d.targetProbe = &probe;
        d.pasteboard = &pasteboard;
        d.processor = &processor;
        d.holdController = &holdControl;
        d.localization = [] { return LocalizationBundle(); };
        orchestrator = std::make_unique<RecordingOrchestrator>(d);
        orchestrator->setModeSource(&modes);
        port = std::make_unique<ProgramOrchestrator>(*orchestrator, &holdControl);

        MenuBarViewModel::Dependencies vm;
        vm.orchestrator = port.get();
        vm.hotkeys = &keyboard->hotkeys();
        vm.permissions = &permissions;
        vm.updates = &updates;
        vm.secureInput = &secureInput;
        vm.defaults = &defaults;
        vm.notifications = &center;
        vm.clock = &clock;
        viewModel = std::make_unique<MenuBarViewModel>(vm);
        viewModel->setup();
    }

    // Opens the gates first so that work still waiting on them can end, then runs out the timers.
    // The view model goes before the orchestrator because it reaches it through the port, and the
    // last drain runs while the fakes are still alive.
    ~KeyboardToPipeline() override {
        account.restore.open();
        shell.microphoneAnswer.open();
        test::drainEvents();
        // At most 20 rounds of 60s, or 20 simulated minutes, so a timer that keeps rearming cannot
        // hang the teardown.
        for (int i = 0; i < 20 && clock.activeTimerCount() > 0; ++i) wait(60s);
        viewModel.reset();
        orchestrator.reset();
        test::drainEvents();
    }

    // With 0ms the clock stands still and the call serves to run the events a key press left
    // pending.
    void wait(Duration d) {
        clock.advance(d);
        test::drainEvents();
    }

    test::TempFolder folder;
    UserDefaults defaults;
    NotificationCenter center;
    FakeClock clock;
    FakeKeyboardTap* tap = nullptr;
    std::unique_ptr<ProgramKeyboard> keyboard;

    pipeline_fakes::FakeRecorder recorder{clock};
    pipeline_fakes::FakeAudioControls audio;
    pipeline_fakes::FakeAccount account;
    pipeline_fakes::FakeShell shell;
    pipeline_fakes::FakePanel panel{clock};
    pipeline_fakes::FakeHotkeyMonitor hooks;
    pipeline_fakes::FakeFocusTracker focusTracker;
    pipeline_fakes::FakeTargetProbe probe{clock};
    pipeline_fakes::FakeModeSource modes;
    pipeline_fakes::FakePasteboard pasteboard;
    pipeline_fakes::FakeProcessor processor{clock};
    HoldControlAdapter holdControl;
    std::unique_ptr<RecordingOrchestrator> orchestrator;
    std::unique_ptr<ProgramOrchestrator> port;

    FakePermissionProbe probeOfPermissions;
    PermissionManager permissions{probeOfPermissions};
    NoUpdates updates;
    NoSecureInput secureInput;
    std::unique_ptr<MenuBarViewModel> viewModel;
};

// Each step carries the state expected right after it, so a case fixes when the state changes and
// not just where it ends.
struct KeyStep {
    enum Action { down, up, otherDown, otherUp, wait };
    Action action;
    std::chrono::milliseconds time{0};  // wait only
    Kind stateAfter;
};

struct KeyCase {
    const char* name;
    std::vector<KeyStep> steps;
    int recordingsHandedOn;  // stopped recordings that reached the processor
};

TEST_F(KeyboardToPipeline, TapsAndHoldsOfTheHotkeyDriveTheRecording) {
    using S = KeyStep;
    // The waits lie on both sides of the hold threshold: 100ms counts as a tap, 400ms and 500ms as
    // a hold. A first tap starts the recording on release, since until then it may still become a
    // hold; a first hold starts it while the key is down.
    const std::vector<KeyCase> cases{
        {"hold to talk",
         {{S::down, 0ms, Kind::idle}, {S::wait, 400ms, Kind::recording}, {S::wait, 1s, Kind::recording},
          {S::up, 0ms, Kind::processing}},
         1},
        {"tap starts, second tap stops",
         {{S::down, 0ms, Kind::idle}, {S::wait, 100ms, Kind::idle}, {S::up, 0ms, Kind::recording},
          {S::wait, 2s, Kind::recording}, {S::down, 0ms, Kind::recording}, {S::wait, 100ms, Kind::recording},
          {S::up, 0ms, Kind::processing}},
         1},
        {"another key spoils the hold and throws the recording away",
         {{S::down, 0ms, Kind::idle}, {S::wait, 400ms, Kind::recording}, {S::otherDown, 0ms, Kind::idle},
          {S::otherUp, 0ms, Kind::idle}, {S::up, 0ms, Kind::idle}},
         0},
        {"a hold during a tapped recording stops it on release",
         {{S::down, 0ms, Kind::idle}, {S::up, 0ms, Kind::recording}, {S::wait, 2s, Kind::recording},
          {S::down, 0ms, Kind::recording}, {S::wait, 500ms, Kind::recording}, {S::up, 0ms, Kind::processing}},
         1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts idle with nothing left from the last.
        orchestrator->cancelDictation();
        wait(10s);
        // The fake's list grows over all the cases, so each case counts only what it added.
        const auto handedOnBefore = processor.started.size();
        for (const KeyStep& step : c.steps) {
            switch (step.action) {
            case S::down: tap->press(keycodes::rightCommand); break;
            case S::up: tap->release(keycodes::rightCommand); break;
            case S::otherDown: tap->press(keyCode(0)); break;
            case S::otherUp: tap->release(keyCode(0)); break;
            // The time passes in the call after the switch, which runs for key steps too and
            // delivers their events.
            case S::wait: break;
            }
            wait(step.time);
            EXPECT_EQ(orchestrator->state().kind, step.stateAfter) << "after step " << (&step - c.steps.data());
            EXPECT_EQ(port->state().kind == PipelineState::Kind::Idle, step.stateAfter == Kind::idle);
        }
        EXPECT_EQ(static_cast<int>(processor.started.size() - handedOnBefore), c.recordingsHandedOn);
    }
}

TEST_F(KeyboardToPipeline, AHeldRecordingReachesBackToTheKeyPress) {
    const MonoTime pressedAt = clock.monotonicNow();
    tap->press(keycodes::rightCommand);
    wait(400ms);
    ASSERT_EQ(orchestrator->state().kind, Kind::recording);
    ASSERT_FALSE(recorder.triggers.empty());
    // The recording began only during the 400ms wait, yet its trigger is the moment of the press.
    EXPECT_EQ(recorder.triggers.back(), pressedAt);
    // The key going down warmed the microphone before the recording began.
    EXPECT_GE(audio.count("prewarm"), 1);
    wait(1s);
    tap->release(keycodes::rightCommand);
    wait(0ms);
    ASSERT_EQ(processor.durations.size(), 1u);
    // The key was down for 1.4s, but the length counts from the start of the recording after the
    // 400ms wait.
    EXPECT_EQ(processor.durations.back(), Duration(1s));
}

// A key combination fires when it goes down; held past the threshold, letting go stops the
// recording it started, and a short press leaves it running.
TEST_F(KeyboardToPipeline, AHeldCombinationStopsOnReleaseAndATappedOneKeepsRecording) {
    // Restarted with Ctrl+Shift+D as the dictation hotkey.
    viewModel.reset();
    // The view model holds a pointer to this keyboard's hotkeys, so it went first. From here tap
    // dangles until the new one is assigned.
    keyboard.reset();
    const KeyShortcut combination{keyCode(2), modifiers::command | modifiers::shift, {}};
    defaults.setValue(keys::globalHotkeyShortcut, combination.toJson());
    auto fakeTap = std::make_unique<FakeKeyboardTap>(clock);
    tap = fakeTap.get();
    keyboard = std::make_unique<ProgramKeyboard>(std::move(fakeTap), clock, defaults, center);
    MenuBarViewModel::Dependencies vm;
    vm.orchestrator = port.get();
    vm.hotkeys = &keyboard->hotkeys();
    vm.permissions = &permissions;
    vm.updates = &updates;
    vm.secureInput = &secureInput;
    vm.defaults = &defaults;
    vm.notifications = &center;
    vm.clock = &clock;
    viewModel = std::make_unique<MenuBarViewModel>(vm);
    viewModel->setup();

    // Modifiers go down before the letter, because the combination is complete only when the
    // letter arrives with both held.
    const auto pressCombination = [this] {
        tap->press(keycodes::leftCommand);
        tap->press(keycodes::leftShift);
        tap->press(keyCode(2));
        wait(0ms);
    };
    const auto releaseCombination = [this] {
        tap->release(keyCode(2));
        tap->release(keycodes::leftShift);
        tap->release(keycodes::leftCommand);
        wait(0ms);
    };

    pressCombination();
    EXPECT_EQ(orchestrator->state().kind, Kind::recording);
    // 1s is past the hold threshold, so the release ends a hold; the 100ms press further down does
    // not reach it.
    wait(1s);
    releaseCombination();
    EXPECT_EQ(orchestrator->state().kind, Kind::processing);

    // Leaves the processing state, so that the next press starts a new recording.
    orchestrator->cancelDictation();
    wait(10s);
    pressCombination();
    wait(100ms);
    releaseCombination();
    EXPECT_EQ(orchestrator->state().kind, Kind::recording);
}

TEST(ProgramOrchestratorState, ThePipelineStateReadsAsTheShellsState) {
    // A prompt has three texts in the pipeline, but the shell's state keeps only the first; an
    // error keeps its message.
    const std::vector<std::pair<RecordingState, PipelineState>> cases{
        {RecordingState::idle(), PipelineState::idle()},
        {RecordingState::recording(), {PipelineState::Kind::Recording, {}, {}}},
        {RecordingState::typing(), {PipelineState::Kind::Typing, {}, {}}},
        {RecordingState::processing(), {PipelineState::Kind::Processing, {}, {}}},
        {RecordingState::error("麥克風無法使用"), PipelineState::error("麥克風無法使用")},
        {RecordingState::prompt("請先登入", "登入以使用語音輸入功能", "登入"), PipelineState::prompt("請先登入")},
    };
    for (const auto& [pipeline, shell] : cases) {
        EXPECT_EQ(ProgramOrchestrator::shellState(pipeline), shell) << pipeline.caseName().toStdString();
    }
}

}  // namespace
}  // namespace murvo
