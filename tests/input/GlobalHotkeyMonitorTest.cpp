/*
 * Feeds scripted key sequences through a fake keyboard tap to a hotkey monitor and checks what it
 * reports and which keys it lets through. Time is virtual, so a wait of 299 or 300 ms is exact and
 * costs nothing. A harness owns clock, tap and monitor, and every callback writes a word into one
 * shared log. Most behaviour sits in a table whose rows give a shortcut, the handlers to arm, a
 * script and the two expected records. The tests after the table cover what a script cannot
 * express: which keys are captured, handlers dropped before delivery, the raw key hook and
 * stopping.
 */
#include "input/GlobalHotkeyMonitor.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeKeyboardTap.h"

#include "TestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

// Drives the monitor through the fake tap with a small script language:
//   +54 key down, -54 key up, *36 autorepeat, w300 let 300 ms of virtual time pass,
//   p36 / r36 the program posts a key down / up itself.
// Everything the monitor calls is logged in order; the keys that reached the focused
// application are listed the same way (modifier keys left out).
class MonitorHarness {
public:
    // Starts the tap at once, so a test can send keys straight away. No shortcut is set here: a
    // test that does not call setShortcut runs on the monitor's initial one, which answers to key
    // 54.
    MonitorHarness() : tap(clock), monitor(tap, clock) {
        // The time logged is that of the press, not of the delivery, which is why a row can expect
        // began@50 for a key pressed after w50 and held past the threshold.
        monitor.onTrigger = [this](MonoTime t) { log << QStringLiteral("trigger@%1").arg(ms(t)); };
        monitor.onHold = [this](HotkeyHoldPhase phase) {
            switch (phase.kind) {
            case HotkeyHoldPhase::Kind::pressed: log << "pressed"; break;
            case HotkeyHoldPhase::Kind::began: log << QStringLiteral("began@%1").arg(ms(phase.pressTime)); break;
            case HotkeyHoldPhase::Kind::ended: log << "ended"; break;
            case HotkeyHoldPhase::Kind::aborted: log << "aborted"; break;
            }
        };
        EXPECT_TRUE(monitor.startEventTap());
    }

    void armEsc() {
        // Setting a handler is what arms the key; setting nullptr disarms it again.
        monitor.setOnEscPressed([this] { log << "esc"; });
    }
    // The handler's return value decides the fate of the key. True keeps the whole press from the
    // application, autorepeat and key-up included; false lets all of it through. Either way the
    // handler is asked once per press, so +36 *36 -36 logs a single enter(plain).
    void armEnter(bool takes) {
        monitor.setOnEnterPressed([this, takes](bool command) {
            log << QStringLiteral("enter(%1)").arg(command ? "cmd" : "plain");
            return takes;
        });
    }
    // The mask is the exact modifier set the mode keys need. With modifiers::none the bare digits
    // switch modes, so "off" has to be told through the second argument and not through an empty
    // mask.
    void armModes(ModifierFlags mask) {
        monitor.setModeSwitch(mask, true);
        monitor.setOnModeIndexPressed([this](int digit) { log << QStringLiteral("mode%1").arg(digit); });
        monitor.setOnAutoModePressed([this] { log << "auto"; });
    }

    // Tokens are separated by spaces. A letter that is not an operation is skipped without a
    // failure, and a number that does not parse becomes 0, itself a valid key code in these
    // scripts, so a typing mistake in a script can pass unnoticed here.
    void run(const QString& script) {
        for (const QString& token : script.split(' ', Qt::SkipEmptyParts)) {
            const QChar op = token.at(0);
            const int value = token.mid(1).toInt();
            if (op == 'w') {
                clock.advance(std::chrono::milliseconds(value));
            } else if (op == '+') {
                tap.press(keyCode(value));
            } else if (op == '-') {
                tap.release(keyCode(value));
            } else if (op == '*') {
                tap.repeat(keyCode(value));
            } else if (op == 'p') {
                tap.postKey(keyCode(value), true);
            } else if (op == 'r') {
                tap.postKey(keyCode(value), false);
            }
            // Callbacks are posted in event order; deliver them before the next step.
            test::drainEvents();
        }
    }

    // Modifier changes are left out, so an empty result says nothing about whether the application
    // saw Ctrl or Shift. A test that cares must look at tap.reachedApp() itself, as the raw key
    // test does.
    QString reachedApp() const {
        QStringList out;
        for (const KeyEvent& e : tap.reachedApp()) {
            if (e.type == KeyEventType::flagsChanged) continue;
            const char* sign = e.type == KeyEventType::keyUp ? "-" : (e.autorepeat ? "*" : "+");
            out << QStringLiteral("%1%2").arg(sign).arg(toInt(e.code));
        }
        return out.join(' ');
    }

    // Lists bare key codes, so that a failed comparison with the empty string shows which keys
    // were concerned.
    QString leaks() const {
        QStringList out;
        for (const KeyEvent& e : tap.leaks()) out << QString::number(toInt(e.code));
        return out.join(' ');
    }

    qint64 ms(MonoTime t) const { return std::chrono::duration_cast<std::chrono::milliseconds>(t.sinceOrigin).count(); }

    // Members are built in the order declared: the tap needs the clock, and the monitor needs
    // both. Keep this order.
    FakeClock clock;
    FakeKeyboardTap tap;
    GlobalHotkeyMonitor monitor;
    QStringList log;
};

// Single bits, tested with & so that a row could arm several handlers at once.
enum Arm : unsigned { none = 0, esc = 1, enterTakes = 2, enterDeclines = 4, modesOption = 8, modesBare = 16, suppress = 32 };

// Both expected strings are words joined by single spaces and are compared whole, so a surplus
// callback or key fails a row just as a missing one does.
struct Case {
    const char* name;
    KeyShortcut shortcut;
    unsigned arm;
    const char* script;
    const char* expectedLog;
    const char* expectedApp;
};

// These constants must stay above kCases: objects in one source file are initialised from top to
// bottom, and the table copies them.
const KeyShortcut rightCtrl = KeyShortcut::recordingDefault();
const KeyShortcut fnKey = KeyShortcut::fnAlone();
// Super+Alt+D here (the model's Control+Option+D).
const KeyShortcut superAltD{keyCode(2), modifiers::control | modifiers::option, {}};
// In this model Ctrl is modifiers::command. The scripts press it as key 55, the left Ctrl, while
// the modifier-only default listens to key 54.
const KeyShortcut ctrlReturn{keycodes::returnKey, modifiers::command, {}};

// A modifier-only shortcut decides late: released at 299 ms it triggers, at 300 ms the hold
// begins, and any other key before that ends it for good. In "+54 w100 +0 -0 w300 -54" key 0
// aborts at 100 ms, so the later 300 ms bring no began and the release no trigger. A combination
// triggers at key-down, as the Esc row with trigger@0 before esc shows, and adds ended only if
// held for 300 ms without another key in between.
const Case kCases[] = {
    // The modifier-only default around the 300 ms threshold.
    {"tap", rightCtrl, none, "+54 w100 -54", "pressed trigger@0", ""},
    {"tap just under the threshold", rightCtrl, none, "+54 w299 -54", "pressed trigger@0", ""},
    {"hold", rightCtrl, none, "+54 w300 -54", "pressed began@0 ended", ""},
    {"late press keeps its own time", rightCtrl, none, "w50 +54 w400 -54", "pressed began@50 ended", ""},
    {"other key before the threshold", rightCtrl, none, "+54 w100 +0 -0 w300 -54", "pressed aborted", "+0 -0"},
    {"other key after began", rightCtrl, none, "+54 w300 +0 -0 -54", "pressed began@0 aborted", "+0 -0"},
    {"only one abort per press", rightCtrl, none, "+54 +0 -0 +1 -1 -54", "pressed aborted", "+0 -0 +1 -1"},
    {"another modifier while held aborts", rightCtrl, none, "+54 w300 +56 -56 -54", "pressed began@0 aborted", ""},
    // Released while Shift is still down: the press ends with Shift, and the next tap works.
    {"release hidden behind another modifier", rightCtrl, none, "+54 +56 -54 -56 w10 +54 -54",
     "pressed aborted pressed trigger@10", ""},
    {"left ctrl is not the hotkey", rightCtrl, none, "+55 w400 -55", "", ""},
    // Esc: taken only while armed and only with the hotkey's own modifiers.
    {"esc not armed", rightCtrl, none, "+53 -53", "", "+53 -53"},
    {"esc armed", rightCtrl, esc, "+53 -53", "esc", ""},
    {"esc autorepeat", rightCtrl, esc, "+53 *53 -53", "esc esc", ""},
    {"esc with shift passes", rightCtrl, esc, "+56 +53 -53 -56", "", "+53 -53"},
    {"esc during a begun hold", rightCtrl, esc, "+54 w300 +53 -53 -54", "pressed began@0 esc ended", ""},
    {"esc before the threshold aborts", rightCtrl, esc, "+54 w100 +53 -53 -54", "pressed aborted esc", ""},
    // Return and keypad Enter.
    {"return not armed", rightCtrl, none, "+36 -36", "", "+36 -36"},
    {"return taken", rightCtrl, enterTakes, "+36 *36 -36", "enter(plain)", ""},
    {"keypad enter taken", rightCtrl, enterTakes, "+76 -76", "enter(plain)", ""},
    {"return declined", rightCtrl, enterDeclines, "+36 *36 -36", "enter(plain)", "+36 *36 -36"},
    {"ctrl+return is the command form", rightCtrl, enterTakes, "+55 +36 -36 -55", "enter(cmd)", ""},
    {"shift+return passes unasked", rightCtrl, enterTakes, "+56 +36 -36 -56", "", "+36 -36"},
    {"return during a begun hold", rightCtrl, enterTakes, "+54 w300 +36 -36 -54", "pressed began@0 enter(plain) ended", ""},
    {"hotkey ctrl+return is never an enter press", ctrlReturn, enterTakes, "+55 +36 -36 -55", "trigger@0", ""},
    // Mode keys.
    {"alt+3", rightCtrl, modesOption, "+58 +20 -20 -58", "mode3", ""},
    {"alt+3 autorepeats", rightCtrl, modesOption, "+58 +20 *20 -20 -58", "mode3 mode3", ""},
    {"alt+a", rightCtrl, modesOption, "+58 +0 -0 -58", "auto", ""},
    {"alt+0 and alt+= pass", rightCtrl, modesOption, "+58 +29 -29 +24 -24 -58", "", "+29 -29 +24 -24"},
    {"bare 3 passes with alt as mode modifier", rightCtrl, modesOption, "+20 -20", "", "+20 -20"},
    {"shift+alt+3 passes", rightCtrl, modesOption, "+56 +58 +20 -20 -58 -56", "", "+20 -20"},
    {"bare 3 with no mode modifier", rightCtrl, modesBare, "+20 -20", "mode3", ""},
    {"mode keys off", rightCtrl, none, "+58 +20 -20 -58", "", "+20 -20"},
    // A key combination.
    {"combination tap", superAltD, none, "+59 +58 +2 -2 -58 -59", "trigger@0", ""},
    {"combination held", superAltD, none, "+59 +58 +2 *2 w300 -2 -58 -59", "trigger@0 ended", ""},
    {"combination interrupted", superAltD, none, "+59 +58 +2 w300 +0 -0 -2 -58 -59", "trigger@0", "+0 -0"},
    {"combination key without its modifiers", superAltD, none, "+2 -2 +58 +2 -2 -58", "", "+2 -2 +2 -2"},
    {"esc with the combination's modifiers", superAltD, esc, "+59 +58 +2 +53 -53 -2 -58 -59", "trigger@0 esc", ""},
    // Fn alone, kept for stored shortcuts.
    {"fn hold", fnKey, none, "+63 w300 -63", "pressed began@0 ended", ""},
    {"fn tap", fnKey, none, "+63 -63", "pressed trigger@0", ""},
    {"shift while fn held is not another key", fnKey, none, "+63 +56 -56 w300 -63", "pressed began@0 ended", ""},
    // Suppression after the recorder ended with Esc.
    {"suppressed until key-up", rightCtrl, suppress, "+53 *53 -53 +0 -0", "", "+0 -0"},
    // The program's own keys pass untouched, even while Return is taken.
    {"own return passes", rightCtrl, enterTakes, "p36 r36", "", "+36 -36"},
    {"own keys do not abort a hold", rightCtrl, none, "+54 p9 r9 w300 -54", "pressed began@0 ended", "+9 -9"},
};

class MonitorTable : public ::testing::TestWithParam<Case> {};

// Each row builds its own harness, so no held key, armed handler or elapsed time carries over to
// the next.
TEST_P(MonitorTable, Sequence) {
    const Case& c = GetParam();
    MonitorHarness h;
    h.monitor.setShortcut(c.shortcut);
    if (c.arm & esc) h.armEsc();
    if (c.arm & enterTakes) h.armEnter(true);
    if (c.arm & enterDeclines) h.armEnter(false);
    if (c.arm & modesOption) h.armModes(modifiers::option);
    // No modifier in the mask: key 20 alone then selects mode 3.
    if (c.arm & modesBare) h.armModes(modifiers::none);
    // The rest of a press under way is swallowed. In "+53 *53 -53 +0 -0" everything up to the
    // release of 53 disappears, and key 0 passes normally.
    if (c.arm & suppress) h.monitor.setSuppressUntilKeyUp(true);

    h.run(QString::fromUtf8(c.script));

    EXPECT_EQ(h.log.join(' ').toStdString(), c.expectedLog);
    EXPECT_EQ(h.reachedApp().toStdString(), c.expectedApp);
    // Whatever the monitor takes must be capturable by the desktop's grabs at that moment.
    EXPECT_EQ(h.leaks().toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(GlobalHotkeyMonitor, MonitorTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "alt+3" becomes alt_3. Names must also be unique: two
                             // rows that differ in punctuation alone would collide.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                             return name;
                         });

TEST(GlobalHotkeyMonitor, KeysAreCapturedOnlyWhileArmed) {
    MonitorHarness h;
    // The modifier-only hotkey itself is never captured: it must keep working as Ctrl.
    EXPECT_TRUE(h.tap.captures().keys.empty());
    h.armEsc();
    EXPECT_TRUE(h.tap.isCaptured(keycodes::escape, modifiers::none));
    // Esc has to be captured with Ctrl as well, because it may be pressed while the Ctrl hotkey is
    // held down. Shift is not part of the hotkey, so Shift+Esc stays with the application.
    EXPECT_TRUE(h.tap.isCaptured(keycodes::escape, modifiers::command));
    EXPECT_FALSE(h.tap.isCaptured(keycodes::escape, modifiers::shift));
    h.armEnter(true);
    h.armModes(modifiers::option);
    EXPECT_TRUE(h.tap.isCaptured(keycodes::returnKey, modifiers::none));
    EXPECT_TRUE(h.tap.isCaptured(keyCode(20), modifiers::option));
    EXPECT_FALSE(h.tap.isCaptured(keyCode(20), modifiers::none));

    // The pipeline leaves the dictation: everything is released again.
    h.monitor.setOnEscPressed(nullptr);
    h.monitor.setOnEnterPressed(nullptr);
    // Needed besides clearing the two handlers below: the mask of none is harmless only because
    // the second argument turns the mode keys off.
    h.monitor.setModeSwitch(modifiers::none, false);
    h.monitor.setOnModeIndexPressed(nullptr);
    h.monitor.setOnAutoModePressed(nullptr);
    EXPECT_TRUE(h.tap.captures().keys.empty());
    // The same keys that were captured a moment ago must now reach the application, key-ups
    // included.
    h.run("+53 -53 +36 -36");
    EXPECT_EQ(h.reachedApp().toStdString(), "+53 -53 +36 -36");

    h.monitor.stopEventTap();
    EXPECT_FALSE(h.tap.running());
}

TEST(GlobalHotkeyMonitor, ACallbackClearedBeforeItsTurnIsNotCalled) {
    MonitorHarness h;
    // Sent to the tap directly, because run() drains the event queue after every token and would
    // deliver the callbacks before the handlers are cleared.
    h.tap.press(keycodes::rightCommand);
    h.tap.release(keycodes::rightCommand);
    // The trigger is posted; the owner drops its handler before the main loop turns.
    h.monitor.onTrigger = nullptr;
    // A tap reports through both handlers, first pressed and then the trigger, so both must go for
    // the log to stay empty.
    h.monitor.onHold = nullptr;
    test::drainEvents();
    EXPECT_TRUE(h.log.isEmpty());
}

// While the raw hook is set it sees every key first and nothing goes further: not to the
// application, not to the hotkey logic. Suppression is switched on beforehand to show that it
// neither hides keys from the hook nor outlasts it.
TEST(GlobalHotkeyMonitor, RecorderHookTakesEveryKeyAndClearsSuppression) {
    MonitorHarness h;
    std::vector<std::pair<int, KeyEventType>> seen;
    h.monitor.setSuppressUntilKeyUp(true);
    h.monitor.setOnRawKeyEvent([&](KeyCode code, ModifierFlags, KeyEventType type) { seen.emplace_back(toInt(code), type); });
    EXPECT_TRUE(h.tap.captures().wholeKeyboard);
    h.run("+54 +0 -0 -54");
    EXPECT_EQ(h.reachedApp().toStdString(), "");
    EXPECT_TRUE(h.tap.reachedApp().empty());  // modifier changes too
    // Stops the test on a wrong count, since the lines below index into the vector. Four tokens
    // give four events; key 54 is a modifier and arrives as flagsChanged, not as keyDown.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], std::pair(54, KeyEventType::flagsChanged));
    EXPECT_EQ(seen[1], std::pair(0, KeyEventType::keyDown));
    EXPECT_FALSE(h.monitor.suppressUntilKeyUp());
    EXPECT_TRUE(h.log.isEmpty());  // the hotkey is not seen while recording a shortcut

    h.monitor.setOnRawKeyEvent(nullptr);
    EXPECT_FALSE(h.tap.captures().wholeKeyboard);
}

// The press is left 100 ms old, short of the threshold, when the monitor stops. The further second
// of virtual time would carry it well past 300 ms, so a timer still pending would add began to the
// log.
TEST(GlobalHotkeyMonitor, StoppingForgetsAPressAndTheCurrentMonitor) {
    MonitorHarness h;
    EXPECT_EQ(GlobalHotkeyMonitor::current(), &h.monitor);
    h.run("+54 w100");
    h.monitor.stop();
    EXPECT_EQ(GlobalHotkeyMonitor::current(), nullptr);
    h.clock.advance(1s);
    test::drainEvents();
    EXPECT_EQ(h.log.join(' ').toStdString(), "pressed");  // no began from a forgotten press
}

}  // namespace
