// The hotkey monitor on the real X11 tap, under the test desktop: keys are typed with XTest
// (xdotool) into a real Qt text field of another program that has the keyboard focus.
#include "input/GlobalHotkeyMonitor.h"
#include "input/HotkeyManager.h"

#include "TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

// The text-field program (keyfield/), another X client with the keyboard focus.
class KeyField {
public:
    ~KeyField() {
        process.kill();
        process.waitForFinished(3000);
    }

    bool start() {
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] {
            while (process.canReadLine()) {
                const QString line = QString::fromUtf8(process.readLine()).trimmed();
                if (line.startsWith("ready ")) windowId = line.section(QLatin1Char(' '), 1, 1);
                if (line.startsWith("key ")) keys << line.mid(4);
            }
        });
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(MURVO_KEYFIELD), {});
        return test::spinUntil([this] { return !windowId.isEmpty(); }, std::chrono::seconds(10));
    }

    QProcess process;
    QString windowId;
    QStringList keys;
};

void xdotool(const QStringList& args) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0) << args.join(' ').toStdString();
}

void type(const QString& keysym) { xdotool({"key", "--delay", "20", keysym}); }

// Spins for a while with nothing to wait for (the hold threshold runs on real time here).
void spinFor(std::chrono::milliseconds duration) {
    test::spinUntil([] { return false; }, duration);
}

class GlobalHotkeyX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "needs the test desktop (scripts/with-test-desktop)";
        ASSERT_TRUE(field.start()) << "the text-field program did not start";
        // Raising needs the window manager; the focus alone is enough when it is slow to come.
        QProcess::execute(QStringLiteral("xdotool"), {"windowactivate", "--sync", field.windowId});
        xdotool({"windowfocus", "--sync", field.windowId});

        tap = createDesktopKeyboardTap();
        monitor = std::make_unique<GlobalHotkeyMonitor>(*tap);
        monitor->onTrigger = [this](MonoTime) { log << "trigger"; };
        monitor->onHold = [this](HotkeyHoldPhase phase) {
            const char* names[] = {"began", "pressed", "ended", "aborted"};
            log << names[static_cast<int>(phase.kind)];
        };
        ASSERT_TRUE(monitor->startEventTap());
        // Keys typed from here on reach the field in order; a sentinel tells when one has landed.
        sentinel();
    }

    void TearDown() override {
        if (monitor) monitor->stop();
    }

    // Types "z" and waits until the field has it: every key typed before it has been handled.
    void sentinel() {
        const int before = field.keys.count("Z");
        type("z");
        ASSERT_TRUE(test::spinUntil([&] { return field.keys.count("Z") > before; }, 5s)) << "the field lost the focus";
        field.keys.clear();
    }

    KeyField field;
    std::unique_ptr<KeyboardTap> tap;
    std::unique_ptr<GlobalHotkeyMonitor> monitor;
    QStringList log;
};

TEST_F(GlobalHotkeyX11Test, RightCtrlTappedAndHeldReachTheCallbacks) {
    // xdotool presses Left Ctrl along with Right Ctrl, so a second desktop tap types the key
    // alone through XTest; to the monitor's tap it is an ordinary key.
    auto typist = createDesktopKeyboardTap();
    ASSERT_TRUE(typist->start([](const KeyEvent&) { return KeyVerdict::pass; }));

    typist->postKey(keycodes::rightCommand, true);
    typist->postKey(keycodes::rightCommand, false);
    ASSERT_TRUE(test::spinUntil([&] { return log.contains("trigger"); }, 5s));
    EXPECT_EQ(log, (QStringList{"pressed", "trigger"}));

    log.clear();
    typist->postKey(keycodes::rightCommand, true);
    spinFor(500ms);
    typist->postKey(keycodes::rightCommand, false);
    ASSERT_TRUE(test::spinUntil([&] { return log.contains("ended"); }, 5s));
    EXPECT_EQ(log, (QStringList{"pressed", "began", "ended"}));

    // A key while the hotkey is down spoils the hold and nothing fires at release.
    log.clear();
    typist->postKey(keycodes::rightCommand, true);
    type("b");
    typist->postKey(keycodes::rightCommand, false);
    spinFor(500ms);
    EXPECT_EQ(log, (QStringList{"pressed", "aborted"}));
}

// The recorder's hook (the whole keyboard lent to it) sees media keys by what they produce:
// the desktop's volume and playback keys as media keys, F12 as F12.
TEST_F(GlobalHotkeyX11Test, MediaKeysAreKnownByTheirKeysym) {
    std::vector<std::pair<KeyCode, KeyEventType>> seen;
    monitor->setOnRawKeyEvent([&](KeyCode code, ModifierFlags, KeyEventType type) { seen.emplace_back(code, type); });
    struct Row {
        const char* keysym;
        std::uint16_t expected;
    } rows[] = {
        {"XF86AudioRaiseVolume", 233}, {"XF86AudioLowerVolume", 234}, {"XF86AudioMute", 226},
        {"XF86AudioPlay", 205},        {"XF86AudioNext", 181},        {"F12", 111},
        {"F8", 100},
    };
    for (const Row& row : rows) {
        seen.clear();
        type(row.keysym);
        ASSERT_TRUE(test::spinUntil([&] { return seen.size() >= 2; }, 5s)) << row.keysym;
        EXPECT_EQ(toInt(seen.front().first), row.expected) << row.keysym;
        EXPECT_EQ(seen.front().second, KeyEventType::keyDown) << row.keysym;
    }
    monitor->setOnRawKeyEvent({});
}

TEST_F(GlobalHotkeyX11Test, EscIsWithheldOnlyWhileRecording) {
    int escapes = 0;
    type("Escape");
    sentinel();
    // Not recording: the field got it (the sentinel clears the log, so look before it).
    type("Escape");
    type("z");
    ASSERT_TRUE(test::spinUntil([&] { return field.keys.contains("Z"); }, 5s));
    EXPECT_EQ(field.keys, (QStringList{"Esc", "Z"}));
    field.keys.clear();

    monitor->setOnEscPressed([&] { ++escapes; });
    type("Escape");
    sentinel();
    EXPECT_EQ(escapes, 1);
    type("Escape");
    type("z");
    ASSERT_TRUE(test::spinUntil([&] { return field.keys.contains("Z"); }, 5s));
    EXPECT_EQ(field.keys, (QStringList{"Z"}));
    EXPECT_EQ(escapes, 2);

    // Shift+Esc is not the cancel key: it passes even while armed.
    field.keys.clear();
    type("shift+Escape");
    type("z");
    ASSERT_TRUE(test::spinUntil([&] { return field.keys.contains("Z"); }, 5s));
    EXPECT_EQ(field.keys.first(), "Esc");
    EXPECT_EQ(escapes, 2);

    monitor->setOnEscPressed(nullptr);
    field.keys.clear();
    type("Escape");
    type("z");
    ASSERT_TRUE(test::spinUntil([&] { return field.keys.contains("Z"); }, 5s));
    EXPECT_EQ(field.keys, (QStringList{"Esc", "Z"}));
}

TEST_F(GlobalHotkeyX11Test, ReturnIsDecidedAtTheMoment) {
    bool take = false;
    int asked = 0;
    monitor->setOnEnterPressed([&](bool) {
        ++asked;
        return take;
    });

    // Declined: replayed to the field.
    type("Return");
    type("z");
    ASSERT_TRUE(test::spinUntil([&] { return field.keys.contains("Z"); }, 5s));
    EXPECT_EQ(field.keys, (QStringList{"Return", "Z"}));
    EXPECT_EQ(asked, 1);

    // Accepted: withheld, and the keyboard goes on working at once.
    take = true;
    field.keys.clear();
    type("Return");
    type("z");
    ASSERT_TRUE(test::spinUntil([&] { return field.keys.contains("Z"); }, 5s));
    EXPECT_EQ(field.keys, (QStringList{"Z"}));
    EXPECT_EQ(asked, 2);

    // Twice in a row, quickly: each press gets its own answer.
    take = false;
    field.keys.clear();
    xdotool({"key", "--delay", "5", "Return", "Return", "z"});
    ASSERT_TRUE(test::spinUntil([&] { return field.keys.contains("Z"); }, 5s));
    EXPECT_EQ(field.keys, (QStringList{"Return", "Return", "Z"}));
}

TEST_F(GlobalHotkeyX11Test, OwnPostedReturnReachesTheFieldWhileReturnIsArmed) {
    int asked = 0;
    monitor->setOnEnterPressed([&](bool) {
        ++asked;
        return true;
    });
    tap->postKey(keycodes::returnKey, true);
    tap->postKey(keycodes::returnKey, false);
    type("z");
    ASSERT_TRUE(test::spinUntil([&] { return field.keys.contains("Z"); }, 5s));
    EXPECT_EQ(field.keys, (QStringList{"Return", "Z"}));
    EXPECT_EQ(asked, 0);

    // The arming is back in place after the post: a typed Return is still taken.
    field.keys.clear();
    type("Return");
    type("z");
    ASSERT_TRUE(test::spinUntil([&] { return field.keys.contains("Z"); }, 5s));
    EXPECT_EQ(field.keys, (QStringList{"Z"}));
    EXPECT_EQ(asked, 1);
}

TEST_F(GlobalHotkeyX11Test, ModeKeysWithTheirModifierOnly) {
    QList<int> modes;
    monitor->setModeSwitch(modifiers::option, true);
    monitor->setOnModeIndexPressed([&](int digit) { modes << digit; });
    type("alt+3");
    type("3");
    type("z");
    ASSERT_TRUE(test::spinUntil([&] { return field.keys.contains("Z"); }, 5s));
    EXPECT_EQ(modes, (QList<int>{3}));
    EXPECT_EQ(field.keys, (QStringList{"3", "Z"}));
}

TEST_F(GlobalHotkeyX11Test, CombinationHotkeyIsTakenWithItsModifiersOnly) {
    // Super+Alt+D here (the model's Control+Option+D).
    monitor->setShortcut(KeyShortcut{keyCode(2), modifiers::control | modifiers::option, {}});
    type("super+alt+d");
    ASSERT_TRUE(test::spinUntil([&] { return log.contains("trigger"); }, 5s));
    type("d");
    type("z");
    ASSERT_TRUE(test::spinUntil([&] { return field.keys.contains("Z"); }, 5s));
    EXPECT_EQ(field.keys, (QStringList{"D", "Z"}));
    EXPECT_EQ(log, (QStringList{"trigger"}));
}

// The lock keys change the state the server reports with every key: the hotkey is taken, and
// kept from the field, whichever of them is on.
TEST_F(GlobalHotkeyX11Test, CombinationHotkeyWorksWithTheLockKeysOn) {
    monitor->setShortcut(KeyShortcut{keyCode(2), modifiers::control | modifiers::option, {}});  // Super+Alt+D
    for (const char* lock : {"Num_Lock", "Caps_Lock"}) {
        SCOPED_TRACE(lock);
        log.clear();
        type(lock);
        field.keys.clear();
        type("super+alt+d");
        EXPECT_TRUE(test::spinUntil([&] { return log.contains("trigger"); }, 5s));
        type("z");
        ASSERT_TRUE(test::spinUntil([&] { return field.keys.contains("Z"); }, 5s));
        EXPECT_FALSE(field.keys.contains("D")) << field.keys.join(' ').toStdString();
        type(lock);
        sentinel();
        EXPECT_EQ(log.join(' ').toStdString(), "trigger");
    }
}

// Held past the desktop's repeat delay, a key is still one stroke: the server's repeats are no
// new presses, so holding F9 to talk is one dictation, not one per repeat.
TEST_F(GlobalHotkeyX11Test, AKeyHeldThroughTheRepeatsIsOneStroke) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("xset"), {"r", "on"}), 0);  // the server's default, made sure of
    monitor->setShortcut(KeyShortcut{keyCode(101), {}, {}});  // F9
    xdotool({"keydown", "F9"});
    spinFor(1500ms);  // some twenty repeats at the default delay (660 ms) and rate (25/s)
    xdotool({"keyup", "F9"});
    ASSERT_TRUE(test::spinUntil([&] { return log.contains("ended"); }, 5s)) << log.join(' ').toStdString();
    sentinel();
    EXPECT_EQ(log.join(' ').toStdString(), "trigger ended");
}

TEST_F(GlobalHotkeyX11Test, ManagerOnTheDesktopTapStartsAvailableAndForwardsTheDefaultHotkey) {
    monitor->stop();
    HotkeyManager manager;
    int toggles = 0;
    int unavailable = 0;
    manager.onToggleRecording = [&](MonoTime) { ++toggles; };
    manager.onHotkeyUnavailable = [&] { ++unavailable; };
    manager.start();
    EXPECT_FALSE(manager.hotkeyUnavailable());
    EXPECT_EQ(unavailable, 0);
    EXPECT_EQ(manager.monitor().shortcut(), KeyShortcut::recordingDefault());

    auto typist = createDesktopKeyboardTap();
    ASSERT_TRUE(typist->start([](const KeyEvent&) { return KeyVerdict::pass; }));
    typist->postKey(keycodes::rightCommand, true);
    typist->postKey(keycodes::rightCommand, false);
    EXPECT_TRUE(test::spinUntil([&] { return toggles == 1; }, 5s));
}

TEST_F(GlobalHotkeyX11Test, StoppedTapReleasesItsGrabs) {
    monitor->setOnEscPressed([] {});
    monitor->stop();
    type("Escape");
    type("z");
    ASSERT_TRUE(test::spinUntil([&] { return field.keys.contains("Z"); }, 5s));
    EXPECT_EQ(field.keys, (QStringList{"Esc", "Z"}));
    EXPECT_FALSE(tap->liveness());
}

}  // namespace
