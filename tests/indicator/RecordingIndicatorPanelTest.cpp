/*
 * Drives a RecordingIndicatorPanel with fake windows and a clock that advance moves by hand. The
 * show calls set the state in the model, place the capsule window and start the timers that state
 * needs; dismiss brings the model back to idle and then hides the window. Many tests check that a
 * timer, slide or posted task left from one state cannot disturb the next. Timed work needs
 * advance, and work posted to the event loop needs drainEvents before its result can be checked.
 */
#include "PanelFixture.h"
#include "data/ModePreset.h"
#include "data/SettingsKeys.h"
#include "indicator/LevelBars.h"
#include "platform/NotificationCenter.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;
using Kind = RecordingState::Kind;

namespace {

class RecordingIndicatorPanelTest : public ::testing::Test, public PanelFixture {};

TEST_F(RecordingIndicatorPanelTest, PrimedOffScreenAndInvisible) {
    EXPECT_EQ(window->frame(), QRect(-9999, -9999, 720, 110));
    EXPECT_FALSE(window->visible());
    EXPECT_FALSE(window->acceptsMouse());
    // The model is already in the recording state while nothing shows, so the state alone does not
    // tell whether the capsule is on screen.
    EXPECT_TRUE(model().state().is(Kind::recording));
}

// The capsule's window (a QML scene: a quarter of a second of the program's start) is made
// after the start, on the event loop's next turn, or at once when a dictation comes first.
TEST_F(RecordingIndicatorPanelTest, TheCapsuleIsMadeOnTheTurnAfterPrimingOrWhenFirstNeeded) {
    for (const bool dictationFirst : {false, true}) {
        SCOPED_TRACE(dictationFirst ? "a dictation before the event loop turns" : "idle");
        int made = 0;
        FakeFloatingWindow* made_window = nullptr;
        RecordingIndicatorPanel::Services s;
        s.clock = &clock;
        s.defaults = &defaults;
        s.screens = &screens;
        s.makeWindow = [&](RecordingIndicatorPanel&) {
            ++made;
            auto w = std::make_unique<FakeFloatingWindow>();
            made_window = w.get();
            return w;
        };
        s.makePromptWindow = [](PromptPanel&) { return std::make_unique<FakeFloatingWindow>(); };
        auto other = std::make_unique<RecordingIndicatorPanel>(std::move(s));
        other->prime();
        // prime only asks for a later turn; making the window inside this call would bring its
        // cost back into the start.
        EXPECT_EQ(made, 0);
        if (dictationFirst) {
            other->showRecording();
            ASSERT_EQ(made, 1);
            EXPECT_TRUE(made_window->visible());
            EXPECT_EQ(made_window->frame(), capsuleFrame(*screens.front, made_window->fitting));
        }
        drainEvents();
        // When a dictation came first, the turn prime asked for finds the window already made and
        // must not make a second one.
        ASSERT_EQ(made, 1);
        if (!dictationFirst) {
            EXPECT_EQ(made_window->frame(), QRect(-9999, -9999, 720, 110));
            EXPECT_FALSE(made_window->visible());
            EXPECT_FALSE(made_window->acceptsMouse());
        }
        other.reset();
        drainEvents();  // a turn asked for by a panel already gone makes nothing
    }
}

TEST_F(RecordingIndicatorPanelTest, RecordingShowsOnTheFrontScreenAndUnfoldsTheBarsAfter40ms) {
    float level = 0.6f;
    int polls = 0;
    panel->setPeakLevelProvider([&] {
        ++polls;
        return level;
    });
    panel->soundWave().setViewWidth(67);  // as the view lays the bars out
    // A level left over from earlier use. showRecording has to clear it, or the bars would start
    // from 0.9 instead of from silence.
    panel->soundWave().setSmoothedLevel(0.9);
    panel->showRecording();
    EXPECT_EQ(window->frame(), capsuleFrame(*screens.front, window->fitting));
    EXPECT_TRUE(window->visible());
    EXPECT_TRUE(window->acceptsMouse());
    EXPECT_FALSE(model().waveRevealed());
    EXPECT_EQ(polls, 1);  // the level timer fires at once
    // Reset to silence and a new noise phase, then fed once.
    const double smoothed = levelbars::smoothLevel(0, levelbars::levelTarget(level));
    EXPECT_DOUBLE_EQ(panel->soundWave().smoothedLevel(), smoothed);
    // The phase restarts at 123.0 and the single feed moves it on by one noiseStep.
    EXPECT_DOUBLE_EQ(panel->soundWave().noiseTime(), 123.0 + levelbars::noiseStep(smoothed));

    advance(39);
    EXPECT_FALSE(model().waveRevealed());
    advance(1);
    EXPECT_TRUE(model().waveRevealed());
    advance(400);
    // The clock has moved 39 + 1 + 400 = 440 ms. A 40 ms timer fires 11 times in that span, on top
    // of the poll made at once.
    EXPECT_EQ(polls, 1 + 11);

    // A second show folds the bars again and restarts both the reveal and the timer.
    advance(20);
    panel->showRecording();
    EXPECT_FALSE(model().waveRevealed());
    advance(39);
    EXPECT_FALSE(model().waveRevealed());
    advance(1);
    EXPECT_TRUE(model().waveRevealed());
}

TEST_F(RecordingIndicatorPanelTest, WithoutAScreenNothingShowsAndNoTimerRuns) {
    screens.front.reset();
    screens.underMouse.reset();
    panel->showRecording();
    // The state changes even though there is no place to show it; only the window and the timers
    // are held back.
    EXPECT_TRUE(model().state().is(Kind::recording));
    EXPECT_FALSE(window->visible());
    EXPECT_FALSE(panel->levelTimerRunning());
    // Well past the 40 ms reveal delay, so a reveal timer started by mistake would have fired by
    // now.
    advance(100);
    EXPECT_FALSE(model().waveRevealed());
}

TEST_F(RecordingIndicatorPanelTest, ThePointerDecidesWhenNoFrontWindow) {
    screens.front.reset();
    panel->showRecording();
    EXPECT_EQ(window->frame(), capsuleFrame(*screens.underMouse, window->fitting));
}

TEST_F(RecordingIndicatorPanelTest, MicrophoneLabel) {
    // Off: the first recording shows it for 2.5 s; the same microphone again shows none.
    panel->showRecording();
    EXPECT_TRUE(model().micLabelVisible());
    advance(2500);
    EXPECT_FALSE(model().micLabelVisible());
    panel->dismiss(false);
    panel->showRecording();
    // The microphone last announced is remembered across a dismissal, so hiding the capsule does
    // not bring the label back.
    EXPECT_FALSE(model().micLabelVisible());
    // Another microphone: shown again.
    microphone = {QStringLiteral("Headset"), true};
    panel->dismiss(false);
    panel->showRecording();
    EXPECT_TRUE(model().micLabelVisible());
    EXPECT_TRUE(model().isBluetoothMicrophone());
    // On: stays.
    defaults.setValue(keys::showIndicatorMicLabel, true);
    panel->showRecording();
    // Twice the 2.5 s limit, so a label still visible here has no timeout at all.
    advance(5000);
    EXPECT_TRUE(model().micLabelVisible());
}

TEST_F(RecordingIndicatorPanelTest, ModeLabelFollowsItsSetting) {
    struct Case {
        const char* name;
        QVariant stored;
        std::optional<QString> mode;
        bool visibleAtOnce;
        bool visibleLater;
    };
    // Only a stored Boolean false makes the label temporary. A missing value or one of another
    // type counts as on, and then the label stays even without a mode, as the last row shows. The
    // microphone label differs: with nothing stored it is temporary.
    const Case cases[] = {
        {"never stored: stays", QVariant(), QStringLiteral("寫作"), true, true},
        {"stored true: stays", QVariant(true), QStringLiteral("寫作"), true, true},
        {"stored false with a mode: 2.5 s", QVariant(false), QStringLiteral("寫作"), true, false},
        {"stored false without a mode: hidden", QVariant(false), std::nullopt, false, false},
        {"not a Boolean: stays", QVariant(QStringLiteral("no")), std::nullopt, true, true},
    };
    for (const Case& c : cases) {
        // An invalid QVariant stands for a key that was never stored. The cases share one defaults
        // object, so the key has to be removed or the value of an earlier case would still count.
        if (c.stored.isValid()) defaults.setValue(keys::showIndicatorModeLabel, c.stored);
        else defaults.remove(keys::showIndicatorModeLabel);
        panel->showTyping(c.mode);
        EXPECT_EQ(model().modeLabelVisible(), c.visibleAtOnce) << c.name;
        // 100 ms past the 2.5 s limit, so a temporary label is gone by now.
        advance(2600);
        EXPECT_EQ(model().modeLabelVisible(), c.visibleLater) << c.name;
        panel->dismiss(false);
    }
}

TEST_F(RecordingIndicatorPanelTest, NoticeEndsAfterItsTimeUnlessReplaced) {
    panel->showRecording();
    panel->showNotice(QStringLiteral("沒有聽到聲音"), true, std::chrono::seconds(2));
    EXPECT_TRUE(model().state().is(Kind::error));
    EXPECT_TRUE(model().errorIsNeutral());
    EXPECT_FALSE(window->acceptsMouse()) << "a notice takes no clicks";
    EXPECT_FALSE(panel->levelTimerRunning());
    // Together with the next step this pins the end to exactly 2000 ms: still an error at 1999,
    // idle one millisecond later.
    advance(1999);
    EXPECT_TRUE(model().state().is(Kind::error));
    advance(1);
    EXPECT_TRUE(model().state().is(Kind::idle));

    // A notice replaced by a recording does nothing when its time runs out.
    panel->showNotice(QStringLiteral("失敗"), false, std::chrono::seconds(3));
    panel->showRecording();
    // The notice would have ended at 3000 ms, inside this step; a timer left running would turn
    // the recording to idle.
    advance(3500);
    EXPECT_TRUE(model().state().is(Kind::recording));
}

TEST_F(RecordingIndicatorPanelTest, AnimatedDismissFoldsTheBarsThenFades) {
    panel->showRecording();
    advance(40);
    panel->dismiss(true);
    // The model goes idle and the bars fold at once, but the window waits 80 ms before it fades,
    // which leaves time for the folding to be seen.
    EXPECT_TRUE(model().state().is(Kind::idle));
    EXPECT_FALSE(model().waveRevealed());
    EXPECT_FALSE(window->acceptsMouse());
    EXPECT_FALSE(window->animation);
    advance(80);
    ASSERT_TRUE(window->animation);
    EXPECT_EQ(window->animation->opacity, 0);
    // A recording shown during the fade wins over it.
    panel->showRecording();
    // The fade has to be dropped, not just outrun: if it finished later it would hide the new
    // recording.
    EXPECT_FALSE(window->animation);
    EXPECT_TRUE(window->visible());
}

TEST_F(RecordingIndicatorPanelTest, PromptTakesTheButtonsAndGivesThemBack) {
    QStringList log;
    // These stand for the handlers in place before a prompt. showPrompt puts its own in the same
    // two slots and keeps these aside until the prompt is dismissed.
    model().setOnCancel([&] { log << "pipeline cancel"; });
    model().setOnConfirm([&] { log << "pipeline confirm"; });
    int dismissed = 0;
    panel->setOnPromptDismissed([&] { ++dismissed; });

    panel->showPrompt("請先登入", "登入後才能聽寫", "登入", [&] { log << "action"; });
    EXPECT_TRUE(model().state().is(Kind::prompt));
    ASSERT_TRUE(window->animation);
    const QRect target = capsuleFrame(*screens.front, window->fitting);
    EXPECT_EQ(window->frame(), target.translated(0, 20)) << "slides up from 20 below";
    EXPECT_EQ(window->animation->frame, target);
    window->finishAnimation();

    // The card follows 80 ms later.
    EXPECT_FALSE(card->visible());
    advance(80);
    // The card slides in by itself, so either being visible or having an animation under way
    // counts as risen.
    EXPECT_TRUE(card->visible() || card->animation);
    EXPECT_EQ(panel->promptPanel().title(), "請先登入");
    EXPECT_EQ(errorSounds, 1);

    // A second prompt while the first shows keeps the pipeline's handlers saved.
    panel->showPrompt("需要麥克風", "允許使用麥克風", "開啟設定", [&] { log << "action 2"; });
    // If the second prompt saved the handlers again, it would keep those of the first prompt, and
    // the pipeline's would be lost after the dismissal.
    window->finishAnimation();
    model().confirm();
    EXPECT_EQ(log, QStringList({"action 2"}));
    // Two prompts were shown but one dismissal is counted: replacing a prompt does not report it
    // as dismissed.
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(model().state().is(Kind::idle));
    EXPECT_EQ(window->animation->frame, target.translated(0, 20)) << "slides down while fading";

    // The slide down has not been finished here, so the pipeline's handlers are back as soon as
    // the prompt is dismissed, not when its window is gone.
    model().cancel();
    model().confirm();
    EXPECT_EQ(log, QStringList({"action 2", "pipeline cancel", "pipeline confirm"}));

    // Dismissing any other state calls nothing.
    panel->showRecording();
    panel->dismiss(true);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(RecordingIndicatorPanelTest, EscAndSigningInCloseAPrompt) {
    int dismissed = 0;
    panel->setOnPromptDismissed([&] { ++dismissed; });
    panel->showPrompt("請先登入", "", "登入", [] {});
    ASSERT_TRUE(hotkeys.onEsc);
    hotkeys.onEsc();
    drainEvents();
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(hotkeys.onEsc) << "dismissal removes the Esc hook";

    panel->showPrompt("請先登入", "", "登入", [] {});
    // Set before the post, so that a panel which asks about the sign-in when notified gets the new
    // answer.
    signedIn = true;
    NotificationCenter::defaultCenter().post(notifications::authStateDidChange);
    drainEvents();
    EXPECT_EQ(dismissed, 2);

    // A sign-in after the capsule was dismissed does not touch the capsule.
    panel->showRecording();
    NotificationCenter::defaultCenter().post(notifications::authStateDidChange);
    drainEvents();
    // signedIn is still true here, so what protects the recording is that no prompt is showing,
    // not the answer about the sign-in.
    EXPECT_TRUE(model().state().is(Kind::recording));
}

TEST_F(RecordingIndicatorPanelTest, APromptDismissedBeforeItsCardRoseShowsNoCard) {
    panel->showPrompt("請先登入", "", "登入", [] {});
    panel->dismiss(false);
    // The card rises 80 ms after its prompt, so 200 ms is enough to expose a rise that was not
    // called off.
    advance(200);
    EXPECT_FALSE(card->visible());
    EXPECT_FALSE(card->animation);
}

TEST_F(RecordingIndicatorPanelTest, TypingTakesTheKeyboardAndDismissGivesItBack) {
    panel->showRecording();
    panel->showTyping(QStringLiteral("寫作"));
    EXPECT_TRUE(model().state().is(Kind::typing));
    EXPECT_FALSE(panel->levelTimerRunning());
    // The recording had not reached its 40 ms reveal, so it is showTyping that unfolds the bars,
    // without a delay.
    EXPECT_TRUE(model().waveRevealed());
    EXPECT_EQ(model().microphoneName(), std::nullopt);
    EXPECT_TRUE(window->focused);
    model().setTypingText(QStringLiteral("你好"));
    panel->dismiss(true);
    // The keyboard goes back as soon as dismiss is called, without waiting for the fade.
    EXPECT_FALSE(window->focused);
    EXPECT_EQ(model().typingText(), QString());
    // Recording never takes the keyboard.
    window->log.clear();
    panel->showRecording();
    EXPECT_FALSE(window->log.contains("focus"));
}

TEST_F(RecordingIndicatorPanelTest, SubmittedTypingGivesTheKeyboardBackAndStaysUp) {
    panel->showTyping(QStringLiteral("寫作"));
    ASSERT_TRUE(window->focused);
    panel->update(RecordingState::processing(), QStringLiteral("寫作"));
    panel->releaseKeyboard();
    EXPECT_FALSE(window->focused);
    // Unlike dismiss, releaseKeyboard leaves the window in full view, so the capsule can go on
    // showing the processing state.
    EXPECT_EQ(window->opacity(), 1.0);
    EXPECT_TRUE(model().state().is(Kind::processing));
    // Without the keyboard it does nothing.
    panel->releaseKeyboard();
    EXPECT_FALSE(window->focused);
}

TEST_F(RecordingIndicatorPanelTest, UpdateAndFollow) {
    panel->showRecording();
    screens.front = QRect(1280, 0, 1920, 1080);
    // To recording: refreshes the microphone, stays where it is.
    microphone = {QStringLiteral("Other"), false};
    panel->update(RecordingState::recording(), QStringLiteral("寫作"));
    EXPECT_EQ(model().microphoneName(), QStringLiteral("Other"));
    // The old screen is written out because screens.front already names the new one; the update
    // must not have moved the capsule.
    EXPECT_EQ(window->frame(), capsuleFrame(QRect(0, 0, 1280, 800), window->fitting));
    // To processing: re-centred on the current screen.
    panel->update(RecordingState::processing(), QStringLiteral("寫作"));
    EXPECT_EQ(window->frame(), capsuleFrame(*screens.front, window->fitting));
    EXPECT_TRUE(panel->levelTimerRunning());

    // Follow: leaves the capsule alone while on the front screen, moves it otherwise.
    const int sets = window->frameSets;
    // Raised by hand to check that a finished follow lowers it even when the capsule does not
    // move.
    panel->setFollowQueryInFlight(true);
    panel->followActiveScreen();
    drainEvents();
    EXPECT_FALSE(panel->followQueryInFlight());
    // Counting the calls also catches a needless move to the same place, which comparing frames
    // would miss.
    EXPECT_EQ(window->frameSets, sets);
    screens.front = QRect(0, 0, 1280, 800);
    panel->followActiveScreen();
    drainEvents();
    EXPECT_EQ(window->frame(), capsuleFrame(*screens.front, window->fitting));
}

TEST_F(RecordingIndicatorPanelTest, ShakeMovesBothWindows) {
    panel->showRecording();
    panel->shake();
    // The distance is 4% of the capsule's width, rounded: a width of 200 would give 8.
    EXPECT_TRUE(window->log.contains(QStringLiteral("shake:%1").arg(qRound(0.04 * window->frame().width()))));
    // The card's window is shaken too, although no prompt is showing.
    EXPECT_EQ(card->log.filter("shake").size(), 1);
}

TEST_F(RecordingIndicatorPanelTest, ModeMenuPicksGoBackThroughTheCallbacks) {
    const std::vector<CapsuleMode> modes = {{"a", "寫作", {}}, {"b", "程式", {}}};
    panel->setModeListProvider([&] { return modes; });
    std::optional<CapsuleMode> selected;
    int autoRequests = 0;
    panel->setOnModeSelected([&](const CapsuleMode& m) { selected = m; });
    panel->setOnAutoModeRequested([&] { ++autoRequests; });
    panel->showRecording();
    // Set so that the dismissal at the end has an override to clear.
    model().setModeIsManualOverride(true);

    model().tapModeLabel();
    ASSERT_TRUE(menu.open);
    // The automatic item, the separator and two modes, so items[3] is modes[1].
    ASSERT_EQ(menu.items.size(), 4u);
    EXPECT_EQ(menu.position.x(), window->frame().center().x());
    menu.picked(menu.items[3]);
    EXPECT_EQ(selected, modes[1]);
    menu.picked(menu.items[0]);
    EXPECT_EQ(autoRequests, 1);

    // Dismissal closes an open menu.
    panel->dismiss(true);
    EXPECT_FALSE(menu.open);
    EXPECT_FALSE(model().modeIsManualOverride());
}

// A mode made from a template carries the template's icon; the capsule's menu has a drawing
// for each (the kit's symbols draw from the same folder).
TEST(ModeMenuIconsTest, EveryTemplateIconHasADrawing) {
    // Going through allCases means that a template added later is checked here too, and fails
    // until its drawing is in the resources.
    for (const ModePreset preset : ModePreset::allCases()) {
        const QString path = QStringLiteral(":/Murvo/Indicator/icons/%1.svg").arg(preset.iconName());
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }
}

// The pipeline's side of the menu: its modes, shown with their icons and the setting's keys,
// and a pick handed back as the mode that was listed, even if the store changed since.
TEST_F(RecordingIndicatorPanelTest, PipelineModesFillTheMenuAndPicksComeBackAsThoseModes) {
    std::vector<ModeSnapshot> stored = {{"m1", "寫作", "寫得正式", {}, {}, QStringLiteral("pencil")},
                                        {"m2", "程式", {}, {}, {}, std::nullopt}};
    std::optional<ModeSnapshot> picked;
    int automatic = 0;
    IndicatorPanel::ModeMenuHooks hooks;
    // Returns a copy on each call, so the list taken when the menu opens does not change with the
    // store.
    hooks.modes = [&] { return stored; };
    hooks.picked = [&](const ModeSnapshot& m) { picked = m; };
    hooks.automatic = [&] { ++automatic; };
    static_cast<IndicatorPanel&>(*panel).setModeMenuHooks(std::move(hooks));
    defaults.setValue(keys::modeSwitchModifier, QStringLiteral("command"));
    panel->showRecording();

    model().tapModeLabel();
    ASSERT_TRUE(menu.open);
    ASSERT_EQ(menu.items.size(), 4u);
    EXPECT_EQ(menu.items[2].title, "寫作");
    EXPECT_EQ(menu.items[2].icon, "pencil");
    EXPECT_EQ(menu.items[2].shortcut, "Ctrl+1");
    EXPECT_EQ(menu.items[3].icon, "rectangle.stack");

    stored.clear();  // deleted while the menu was open
    // An item holds a place in the list, not the mode itself. The pick must be looked up in the
    // list taken at opening, since asking the hook again would now give an empty one.
    menu.picked(menu.items[2]);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->id, "m1");
    // The menu rows have no room for the instructions, so this shows that the whole snapshot was
    // kept and handed back.
    EXPECT_EQ(picked->customInstructions, "寫得正式");
    menu.picked(menu.items[0]);
    EXPECT_EQ(automatic, 1);

    static_cast<IndicatorPanel&>(*panel).closeModeMenu();
    EXPECT_FALSE(menu.open);
}

TEST_F(RecordingIndicatorPanelTest, PanelGoneBeforeItsWorkRunsDoesNothing) {
    panel->showNotice(QStringLiteral("失敗"), false, std::chrono::seconds(1));
    panel->showRecording();
    panel.reset();
    // Long enough for the notice's 1 s end, the 40 ms reveal and several level polls to fall due
    // after the panel is gone.
    advance(2000);  // nothing to crash on
    SUCCEED();
}

}  // namespace
