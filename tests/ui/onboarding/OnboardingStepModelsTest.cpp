// The sign-in, personalisation and hotkey steps' decisions.
#include "OnboardingFixture.h"
#include "data/SettingsKeys.h"
#include "input/HotkeyRecorderViewModel.h"
#include "input/KeyShortcut.h"
#include "input/SystemHotkeys.h"
#include "platform/SystemShortcutProbe.h"
#include "ui/onboarding/HotkeyStepModel.h"
#include "ui/onboarding/LoginStepModel.h"
#include "ui/onboarding/PersonalizeStepModel.h"

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;
using namespace std::chrono_literals;

namespace {

// The step shows this key code as "F5". The tests use it both as a replacement shortcut and as a
// function key press that is evidence of a silent Fn key.
constexpr KeyCode f5Key = keyCode(96);

// Each test builds one step model from services(), then changes the fixture's fields (account,
// permission flags, stored defaults) and moves the fake clock by hand, so no real time passes.
// Googletest makes a new fixture for each test, but the cases looped over inside one test share it
// and must reset what they rely on.
struct StepModelsTest : ::testing::Test, OnboardingFixture {
    // A step already on screen is expected to react to this save by itself: the test that stores
    // F5 after a press finds the phase back at waiting without calling the model.
    void storeShortcut(const KeyShortcut& shortcut) {
        KeyShortcut::save(shortcut, QString::fromLatin1(keys::globalHotkeyShortcut), defaults, center);
    }
};

// --- sign-in ---

TEST_F(StepModelsTest, LoginOpensTheBrowserAndShowsWhoIsSignedIn) {
    int continues = 0;
    // The second argument is what startUsing() calls. The third is the preview's exit callback,
    // which this non-preview step does without.
    LoginStepModel login(services(), [&] { ++continues; }, nullptr);
    EXPECT_FALSE(login.showsSignedInCard());
    EXPECT_EQ(login.googleButtonTitle(), QStringLiteral("使用 Google 繼續"));
    EXPECT_EQ(login.privacySymbol(), QStringLiteral("lock.fill"));
    login.continueWithGoogle();
    login.continueWithGoogle();  // the page opens again; the step stays waiting
    // The recorded flag separates the two routes into sign-in: false for the Google button, true
    // for useOtherAccount() below.
    EXPECT_EQ(account.signIns, (std::vector<bool>{false, false}));
    EXPECT_EQ(login.googleButtonTitle(), QStringLiteral("重新開啟登入"));
    EXPECT_EQ(login.privacyNote(), QStringLiteral("請在瀏覽器完成登入，再回到這裡。"));
    EXPECT_EQ(continues, 0);  // the host moves on, not the step

    // The address is in place before the state flips, so whatever reacts to the sign-in already
    // finds it.
    account.email = QStringLiteral("ada@example.com");
    account.setAuthenticated(true);
    EXPECT_TRUE(login.showsSignedInCard());
    EXPECT_EQ(login.userEmail(), QStringLiteral("ada@example.com"));
    login.useOtherAccount();
    EXPECT_EQ(account.signIns.back(), true);
    login.startUsing();
    EXPECT_EQ(continues, 1);
}

TEST_F(StepModelsTest, LoginPreviewPlaysItsExitInsteadOfSigningIn) {
    account.authenticated = true;
    int previewContinues = 0;
    // In a preview the button leads to the third callback, so that is the one counted here.
    LoginStepModel login(services(/*preview=*/true), [] {}, [&] { ++previewContinues; });
    EXPECT_FALSE(login.showsSignedInCard());  // a preview always offers the sign-in card
    login.continueWithGoogle();
    login.continueWithGoogle();
    EXPECT_TRUE(login.exiting());
    // The exit lasts 520 ms: nothing has fired at 519, and the next millisecond fires the callback
    // once although the button was pressed twice.
    clock.advance(519ms);
    EXPECT_EQ(previewContinues, 0);
    clock.advance(1ms);
    EXPECT_EQ(previewContinues, 1);
    EXPECT_TRUE(account.signIns.empty());
}

// --- personalisation ---

TEST_F(StepModelsTest, PersonalizeTabsAndScreenContextSwitch) {
    // activeBefore is true only when the setting and the system permission are both on. requests
    // depends on the permission alone: {false, true} asks for nothing and only needs the setting
    // turned on, while {true, false} asks once.
    struct Case { bool settingOn; bool granted; bool activeBefore; int requests; };
    const std::vector<Case> cases{{true, true, true, 0}, {false, true, false, 0}, {true, false, false, 1}, {false, false, false, 1}};
    for (const Case& c : cases) {
        defaults.setValue(QString::fromLatin1(keys::screenContextEnabled), c.settingOn);
        screenRecording = c.granted;
        // The counter belongs to the fixture, so without this reset the fourth case would also
        // count the third one's request.
        screenRequests = 0;
        PersonalizeStepModel step(services(), [] {});
        EXPECT_EQ(step.selected(), OnboardingFeature::dictionary);
        EXPECT_EQ(step.hint(), QStringLiteral("完成後，到側欄「字典」加入第一個詞。"));
        step.selectIndex(2);
        EXPECT_EQ(step.featureKey(), QStringLiteral("screenContext"));
        EXPECT_EQ(step.screenContextActive(), c.activeBefore);
        step.setUpScreenContext();
        EXPECT_TRUE(defaults.boolValue(QString::fromLatin1(keys::screenContextEnabled)));
        EXPECT_EQ(screenRequests, c.requests);
        // Setting up has just turned the setting on in every case, so the permission alone now
        // decides whether the feature is active.
        EXPECT_EQ(step.screenContextActive(), c.granted);
        // Coming back from the system's settings with access granted shows it as on.
        screenRecording = true;
        step.applicationActivated();
        EXPECT_TRUE(step.screenContextActive());
    }
}

TEST_F(StepModelsTest, PersonalizePreviewChangesNothing) {
    // Storing an explicit false keeps the check at the end independent of the setting's default.
    defaults.setValue(QString::fromLatin1(keys::screenContextEnabled), false);
    PersonalizeStepModel step(services(/*preview=*/true), [] {});
    step.setUpScreenContext();
    screenRecording = true;
    // Outside a preview this call picks up a new permission; here screenGranted() has to stay
    // false even though access now exists.
    step.applicationActivated();
    EXPECT_FALSE(defaults.boolValue(QString::fromLatin1(keys::screenContextEnabled)));
    EXPECT_FALSE(step.screenGranted());
    EXPECT_EQ(screenRequests, 0);
}

// --- hotkey ---

TEST_F(StepModelsTest, HotkeyWaitsForAccessibilityThenForAPress) {
    HotkeyStepModel step(services());
    step.appeared();
    EXPECT_EQ(step.phase(), HotkeyStepPhase::needsPermission);
    EXPECT_EQ(step.eyebrow(), QStringLiteral("測試快捷鍵・1／2"));
    EXPECT_EQ(step.subtitle(), QStringLiteral("Murvo Voice 需要這個權限，才能收到快捷鍵，並把文字貼到游標位置。"));
    // With the keys working, what is missing is only the reading of fields.
    keyboardAccess = true;
    EXPECT_EQ(step.subtitle(), QStringLiteral("Murvo Voice 要靠它讀取游標所在的欄位與選取的文字。"));
    step.openAccessibilitySettings();
    EXPECT_EQ(accessibilityPrompts, 1);
    // Polling goes on while the permission is missing, but must not announce anything.
    clock.advance(3s);
    EXPECT_EQ(posts(notifications::onboardingAccessibilityGranted), 0);

    accessibilityTrusted = true;
    // The permission is granted without any signal to the model. Polling finds it within 1.5 s,
    // announces it once and then stops, so the five further seconds below add no second post.
    clock.advance(1500ms);
    EXPECT_EQ(step.phase(), HotkeyStepPhase::waiting);
    // The title keeps its %1 placeholder; the key's name is read separately through
    // shortcutName().
    EXPECT_EQ(step.title(), QStringLiteral("按一下 %1，\n試試看。"));
    EXPECT_EQ(posts(notifications::onboardingAccessibilityGranted), 1);
    EXPECT_FALSE(step.isPolling());
    clock.advance(5s);
    EXPECT_EQ(posts(notifications::onboardingAccessibilityGranted), 1);

    // Calling an empty std::function throws, so the test stops here if appeared() installed no
    // handler.
    ASSERT_TRUE(hotkeyHandler);
    hotkeyHandler();
    hotkeyHandler();  // the toggle and the hold both report one press
    EXPECT_EQ(step.phase(), HotkeyStepPhase::detected);

    // A changed shortcut must be pressed again.
    storeShortcut(KeyShortcut{f5Key, modifiers::none, {}});
    EXPECT_EQ(step.phase(), HotkeyStepPhase::waiting);
    EXPECT_EQ(step.shortcutName(), QStringLiteral("F5"));

    step.requestNewShortcut();
    EXPECT_EQ(step.recorderStartRequest(), 1);
    // The test reports the recording itself here; HotkeyRecorderChangesTheShortcutUnderTest lets
    // an actual recorder do it.
    step.setRecordingShortcut(true);
    EXPECT_EQ(step.phase(), HotkeyStepPhase::recordingShortcut);

    step.disappeared();
    // The handler must be gone once the step leaves the screen, or a later press would still reach
    // it.
    EXPECT_FALSE(hotkeyHandler);
    // Appearing again with the same state posts nothing more.
    step.appeared();
    EXPECT_EQ(posts(notifications::onboardingAccessibilityGranted), 1);
}

TEST_F(StepModelsTest, HotkeyFnHelpComesFromTheEvidence) {
    accessibilityTrusted = true;
    struct Case {
        const char* name;
        std::function<void(HotkeyStepModel&, FakeClock&)> act;
        bool suspect;
    };
    // Help appears after eight silent seconds, after two plain key presses, or after a single
    // function key, which counts even with the Command flag set. Auto-repeat is not a new press,
    // so that case stays at one of the two needed. Once Fn has been seen, neither ten seconds nor
    // F5 raises the suspicion.
    const std::vector<Case> cases{
        {"eight seconds of nothing", [](HotkeyStepModel&, FakeClock& c) { c.advance(8s); }, true},
        {"seven seconds", [](HotkeyStepModel&, FakeClock& c) { c.advance(7s); }, false},
        {"two plain keys", [](HotkeyStepModel& s, FakeClock&) { s.observeKeyDown(keycodes::a, false, false); s.observeKeyDown(keycodes::a, false, false); }, true},
        {"plain keys with Command", [](HotkeyStepModel& s, FakeClock&) { s.observeKeyDown(keycodes::a, true, false); s.observeKeyDown(keycodes::a, true, false); }, false},
        {"auto-repeat", [](HotkeyStepModel& s, FakeClock&) { s.observeKeyDown(keycodes::a, false, false); s.observeKeyDown(keycodes::a, false, true); }, false},
        {"a function key", [](HotkeyStepModel& s, FakeClock&) { s.observeKeyDown(f5Key, true, false); }, true},
        {"Fn seen first", [](HotkeyStepModel& s, FakeClock& c) { s.observeFnDown(); c.advance(10s); s.observeKeyDown(f5Key, false, false); }, false},
    };
    for (const Case& c : cases) {
        // Cases with a suspicion end by switching to right Command, so Fn has to be stored again
        // before the next step is created.
        storeShortcut(KeyShortcut::fnAlone());
        HotkeyStepModel step(services());
        step.appeared();
        EXPECT_TRUE(step.watchesFnKey()) << c.name;
        c.act(step, clock);
        EXPECT_EQ(step.showsFnHelp(), c.suspect) << c.name;
        EXPECT_EQ(step.fnKeySuspectedMissing(), c.suspect) << c.name;
        if (c.suspect) {
            step.setRecordingShortcut(true);
            EXPECT_EQ(step.subtitle(), QStringLiteral("可以單按 F1〜F20 或右邊 Ctrl，或搭配 Ctrl、Alt、Super。")) << c.name;
            EXPECT_FALSE(step.showsFnHelp());
            // Recording hides the help too. It is ended first so that the help's absence below can
            // only come from the new shortcut.
            step.setRecordingShortcut(false);
            // Switching to the right Command key ends the watch and the help.
            step.useRightCommand();
            EXPECT_EQ(step.shortcut().keyCode, keycodes::rightCommand) << c.name;
            EXPECT_FALSE(step.watchesFnKey());
            EXPECT_FALSE(step.showsFnHelp());
        }
        // The next case reuses the same clock and handler slot, so this step lets go of them
        // first.
        step.disappeared();
    }
}

TEST_F(StepModelsTest, HotkeyWithoutFnShortcutNeverWatches) {
    accessibilityTrusted = true;
    HotkeyStepModel step(services());  // nothing stored: the right-hand Ctrl default
    step.appeared();
    EXPECT_FALSE(step.watchesFnKey());
    // Twenty seconds is well past the eight that would bring up the help for an Fn shortcut.
    clock.advance(20s);
    EXPECT_FALSE(step.showsFnHelp());
    step.setRecordingShortcut(true);
    // With right Ctrl as the current shortcut the text no longer offers it as a single key, unlike
    // the text shown for Fn above.
    EXPECT_EQ(step.subtitle(), QStringLiteral("可以單按 F1〜F20，或搭配 Ctrl、Alt、Super。"));
}

// Reports no shortcut as taken by the system, so recording F5 gives the same result whatever the
// test machine has reserved.
class NoShortcutsTaken final : public SystemShortcutProbe {
public:
    std::vector<ShortcutKey> takenShortcuts(const std::vector<ShortcutKey>&) override { return {}; }
};

TEST_F(StepModelsTest, HotkeyRecorderChangesTheShortcutUnderTest) {
    accessibilityTrusted = true;
    // Declared before the step, and so destroyed after it, because the recorder keeps a pointer to
    // this object.
    SystemHotkeys systemHotkeys(std::make_unique<NoShortcutsTaken>(), center);
    auto s = services();
    s.makeHotkeyRecorder = [&](QObject* parent) {
        HotkeyRecorderViewModel::Dependencies deps;
        deps.defaults = &defaults;
        deps.center = &center;
        deps.systemHotkeys = &systemHotkeys;
        deps.clock = &clock;
        // No system key monitor is supplied; the test feeds keys in through handleKeyEvent(). With
        // no modifiers held, F5 is recorded on its own.
        deps.monitor = [] { return nullptr; };
        deps.heldModifiers = [] { return ModifierFlags{}; };
        return new HotkeyRecorderViewModel(deps, parent);
    };
    HotkeyStepModel step(s);
    step.appeared();
    // Reaching detected first gives the final check its meaning: waiting must then be the result
    // of the new shortcut.
    hotkeyHandler();
    ASSERT_EQ(step.phase(), HotkeyStepPhase::detected);
    auto* recorder = qobject_cast<HotkeyRecorderViewModel*>(step.recorderObject());
    ASSERT_TRUE(recorder);
    step.requestNewShortcut();  // "換一個快捷鍵" starts the recorder
    EXPECT_TRUE(recorder->isRecording());
    EXPECT_EQ(step.phase(), HotkeyStepPhase::recordingShortcut);
    EXPECT_EQ(step.title(), QStringLiteral("按下你想用的\n新快捷鍵。"));

    recorder->handleKeyEvent(f5Key, ModifierFlags{}, KeyEventType::keyDown);
    recorder->handleKeyEvent(f5Key, ModifierFlags{}, KeyEventType::keyUp);
    // Both timed and queued work have to run before the recording's end and the new shortcut are
    // checked.
    clock.advance(2s);
    drainEvents();
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(step.shortcutName(), QStringLiteral("F5"));
    EXPECT_EQ(step.phase(), HotkeyStepPhase::waiting);  // the new key must be pressed again

    step.disappeared();
}

TEST_F(StepModelsTest, HotkeyPreviewInstallsAndPostsNothing) {
    accessibilityTrusted = true;
    bool touched = false;
    auto s = services(/*preview=*/true);
    // Replaces the fixture's hook so that any call counts, including one that would merely clear
    // the handler in disappeared().
    s.setHotkeyHandler = [&](std::function<void()>) { touched = true; };
    HotkeyStepModel step(s);
    step.appeared();
    step.useRightCommand();
    step.requestNewShortcut();
    step.disappeared();
    EXPECT_FALSE(touched);
    EXPECT_TRUE(posted.isEmpty());
    // In a preview the request is dropped, so the counter that starts a recorder does not move.
    EXPECT_EQ(step.recorderStartRequest(), 0);
    EXPECT_EQ(step.phase(), HotkeyStepPhase::waiting);
}

}  // namespace
