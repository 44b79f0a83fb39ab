// The shortcut recorder's state machine, driven by raw key events in virtual time.
#include "input/FnAbsenceDetector.h"
#include "input/GlobalHotkeyMonitor.h"
#include "input/HotkeyRecorderViewModel.h"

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

// A probe that knows a fixed list of taken shortcuts.
class ListProbe final : public SystemShortcutProbe {
public:
    // The list stands in for the desktop's own shortcuts and is fixed at construction.
    explicit ListProbe(std::vector<ShortcutKey> list) : list_(std::move(list)) {}
    // The candidates passed in are ignored, so the answer is the same list whatever the caller
    // asks about.
    std::vector<ShortcutKey> takenShortcuts(const std::vector<ShortcutKey>&) override { return list_; }

private:
    std::vector<ShortcutKey> list_;
};

// Two naming styles meet in this file. The recorder shows kCmd as Ctrl, kOpt as Alt and kCtl as
// Super, and the dictation cases use those labels, so "Ctrl+1" there means kCmd with 1. The
// earlier cases name the modifier itself, so "Left Control + K" means kCtl.
constexpr ModifierFlags kCmd = modifiers::command;
constexpr ModifierFlags kOpt = modifiers::option;
constexpr ModifierFlags kCtl = modifiers::control;
constexpr ModifierFlags kFnBit = modifiers::secondaryFn;
const KeyCode kK = keyCode(40);
const KeyCode kQ = keyCode(12);
const KeyCode kF5 = keyCode(96);
const KeyCode kMedia = keyCode(160);

// One step of a typed sequence.
struct Step {
    // A wait uses only `duration`; the three key kinds use `code` and `flags` and leave `duration`
    // at zero.
    enum Kind { down, up, mods, wait } kind;
    KeyCode code = keycodes::unknown;
    ModifierFlags flags;
    Duration duration{};
};
Step down(KeyCode c, ModifierFlags f = {}) { return {Step::down, c, f}; }
Step up(KeyCode c, ModifierFlags f = {}) { return {Step::up, c, f}; }
// A modifier key went down or up; `f` is the state after it.
Step mods(KeyCode c, ModifierFlags f) { return {Step::mods, c, f}; }
// Moves the fake clock, so a sequence with long pauses still runs at once.
Step wait(Duration d) { return {Step::wait, keycodes::unknown, {}, d}; }

// The order of the members matters. `folder` comes before `defaults`, whose file lives in it, and
// `center` before `hotkeys`, which is built with it. `model` comes last, so it is destroyed first,
// while the objects it was given by pointer still exist.
class Recorder : public ::testing::Test {
protected:
    Recorder()
        : defaults(folder.path("defaults.json")),
          hotkeys(std::make_unique<ListProbe>(std::vector<ShortcutKey>{{keycodes::space, kCtl | kOpt}}), center) {
        makeModel();
    }

    // Destroys the old model before building the next, so two models never share the clock, the
    // center and the defaults. A test that changes `injectHeld` has to call this again, because
    // the choice is made here.
    void makeModel() {
        model.reset();
        HotkeyRecorderViewModel::Dependencies deps;
        deps.defaults = &defaults;
        deps.center = &center;
        deps.systemHotkeys = &hotkeys;
        deps.clock = &clock;
        // Reads the fixture's member at the time of the call, so a test can set `monitor` after
        // the model has been built.
        deps.monitor = [this] { return monitor; };
        if (injectHeld) deps.heldModifiers = [this] { return held; };
        model = std::make_unique<HotkeyRecorderViewModel>(deps);
    }

    // Feeds the steps to the model in order. Key downs and ups leave `held` alone; only a modifier
    // step changes it, so the simulated desktop state follows the modifier keys and not the flags
    // of ordinary keys.
    void play(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            switch (s.kind) {
            case Step::down: model->handleKeyEvent(s.code, s.flags, KeyEventType::keyDown); break;
            case Step::up: model->handleKeyEvent(s.code, s.flags, KeyEventType::keyUp); break;
            case Step::mods:
                // Set before the event is delivered, so a model that asks for the held modifiers
                // while handling it gets the state after the change.
                held = s.flags & modifiers::mask;
                model->handleKeyEvent(s.code, s.flags, KeyEventType::flagsChanged);
                break;
            case Step::wait: clock.advance(s.duration); break;
            }
        }
    }

    // Tells "nothing saved" from a saved shortcut. load() alone can't, since it returns the
    // default, Right Command, when the key is missing, and a test expecting no save would see a
    // shortcut.
    std::optional<KeyShortcut> stored() {
        const QString key = QString::fromLatin1(keys::globalHotkeyShortcut);
        if (!defaults.hasStoredValue(key)) return std::nullopt;
        return KeyShortcut::load(key, KeyShortcut::recordingDefault(), defaults, center);
    }

    test::TempFolder folder;
    UserDefaults defaults;
    NotificationCenter center;
    FakeClock clock;
    SystemHotkeys hotkeys;
    GlobalHotkeyMonitor* monitor = nullptr;
    ModifierFlags held;
    bool injectHeld = true;
    std::unique_ptr<HotkeyRecorderViewModel> model;
};

struct SavedCase {
    const char* name;
    std::vector<Step> steps;
    KeyShortcut expected;
};

// The two cases ending in Fn alone have no wait, because Fn is saved on its release; the others
// need the 300 ms settle. With two modifiers and no other key, the first one pressed becomes the
// key code: Left Control then Left Option gives leftControl as the key, with kOpt and leftOption
// as its modifiers. In the last case Q arrives 200 ms after K's key-up, inside the settle, so K is
// dropped and the wait starts again from Q's key-up.
TEST_F(Recorder, SequencesThatSaveAShortcut) {
    const std::vector<SavedCase> cases = {
        {"Fn alone, saved at once on release", {mods(keycodes::fn, kFnBit), mods(keycodes::fn, {})}, KeyShortcut::fnAlone()},
        {"F5 with Fn is recorded without Fn",
         {mods(keycodes::fn, kFnBit), down(kF5, kFnBit), up(kF5, kFnBit), wait(300ms), mods(keycodes::fn, {})},
         {kF5, {}, {}}},
        {"Fn, a media key, then Fn released: Fn alone",
         {mods(keycodes::fn, kFnBit), down(kMedia, kFnBit), up(kMedia, kFnBit), mods(keycodes::fn, {})},
         KeyShortcut::fnAlone()},
        {"Left Control + K",
         {mods(keycodes::leftControl, kCtl), down(kK, kCtl), up(kK, kCtl), mods(keycodes::leftControl, {}), wait(300ms)},
         {kK, kCtl, {keycodes::leftControl}}},
        {"Right Command alone", {mods(keycodes::rightCommand, kCmd), mods(keycodes::rightCommand, {}), wait(300ms)},
         {keycodes::rightCommand, {}, {}}},
        {"Left Control then Left Option",
         {mods(keycodes::leftControl, kCtl), mods(keycodes::leftOption, kCtl | kOpt), mods(keycodes::leftOption, kCtl),
          mods(keycodes::leftControl, {}), wait(300ms)},
         {keycodes::leftControl, kOpt, {keycodes::leftOption}}},
        {"A second key within the settle replaces the first",
         {mods(keycodes::leftOption, kOpt), down(kK, kOpt), up(kK, kOpt), wait(200ms), down(kQ, kOpt), up(kQ, kOpt),
          wait(300ms)},
         {kQ, kOpt, {keycodes::leftOption}}},
    };
    for (const SavedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a shortcut saved by the case before could make a case that saves nothing
        // look right.
        defaults.remove(QString::fromLatin1(keys::globalHotkeyShortcut));
        held = {};
        makeModel();
        model->startRecording();
        play(c.steps);
        // Three views of one save have to agree: recording has ended, the defaults hold the
        // shortcut, and the model reports it as current.
        EXPECT_FALSE(model->isRecording());
        EXPECT_EQ(stored(), c.expected);
        EXPECT_EQ(model->currentShortcut(), c.expected);
    }
}

// Traces the settle time. K's key-up starts it, and 299 ms later recording still runs. The release
// of Option starts it over, so the save comes 299 + 300 = 599 ms after K's key-up.
TEST_F(Recorder, ACombinationWaitsForTheSettleAfterItsKeyUp) {
    model->startRecording();
    play({mods(keycodes::leftOption, kOpt), down(kK, kOpt)});
    EXPECT_EQ(model->pendingDisplay(), (QStringList{KeyShortcut::keyName(keycodes::leftOption), KeyShortcut::keyName(kK)}));
    play({up(kK, kOpt), wait(299ms)});
    EXPECT_TRUE(model->isRecording());
    // Any key event restarts the 0.3 s.
    play({mods(keycodes::leftOption, {}), wait(299ms)});
    EXPECT_TRUE(model->isRecording());
    play({wait(1ms)});
    EXPECT_FALSE(model->isRecording());
    // Option was released before the save, yet it is part of the result: the combination is the
    // one seen when K went down, not what is held when the time runs out.
    EXPECT_EQ(stored(), (KeyShortcut{kK, kOpt, {keycodes::leftOption}}));
}

// The capture is created before recording starts so that it sees the line written at the save. The
// cap on screen reads "Fn", while the log uses the longer "Fn (Globe)".
TEST_F(Recorder, FnHeldShowsFnAndLogsItsOwnLine) {
    LogCapture log;
    model->startRecording();
    play({mods(keycodes::fn, kFnBit)});
    EXPECT_EQ(model->pendingDisplay(), QStringList{"Fn"});
    play({mods(keycodes::fn, {})});
    EXPECT_TRUE(log.contains("Shortcut recorded: Fn (Globe)", "HotkeyRecorder"));
}

struct RefusalCase {
    const char* name;
    std::vector<Step> steps;
    KeyShortcut::RecordingRejection rejection;
    QString displayName;
    // The whole note, with %1 where the shortcut's name goes; the test fills it with
    // `displayName`.
    QString ending;
};

// Checks the reason, the name and the note of a refusal, and that recording stays on with nothing
// stored. The Command + C and Command + Q cases stop at the key-down, so these refusals don't wait
// for a key-up or the settle.
TEST_F(Recorder, RefusalsSayWhyAndRecordingGoesOn) {
    const QString needs = "「%1」會讓這組按鍵在所有 App 都打不出字，請搭配 Ctrl、Alt 或 Super。F1〜F20 可以單按。";
    const QString editing = "「%1」是複製、貼上等編輯快捷鍵，設成錄音鍵會讓它在所有 App 失效，請換一組。";
    const QString reserved = "「%1」是結束、關閉、切換 App 等系統快捷鍵，設成錄音鍵會讓它在所有 App 失效，請換一組。";
    // No modifier key codes are passed, so the name has plain labels such as "Ctrl" in place of
    // "Left Ctrl".
    const auto name = [](KeyCode c, ModifierFlags f) { return KeyShortcut::displayText(KeyShortcut::displayParts(c, f, {})); };
    // The last case passes the check at the key-down, since Option + Q is allowed. Command is
    // still held when the 300 ms end, so the check at the commit sees kOpt | kCmd, and the refused
    // name carries both modifiers.
    const std::vector<RefusalCase> cases = {
        {"A alone", {down(keycodes::a), up(keycodes::a), wait(1s)}, KeyShortcut::RecordingRejection::needsModifier,
         name(keycodes::a, {}), needs},
        {"Command + C", {mods(keycodes::leftCommand, kCmd), down(keyCode(8), kCmd)},
         KeyShortcut::RecordingRejection::editingShortcut, name(keyCode(8), kCmd), editing},
        {"Command + Q", {mods(keycodes::leftCommand, kCmd), down(kQ, kCmd)},
         KeyShortcut::RecordingRejection::reservedAppShortcut, name(kQ, kCmd), reserved},
        {"Option + Q, Command added before the key-up: refused at the commit",
         {mods(keycodes::leftOption, kOpt), down(kQ, kOpt), mods(keycodes::leftCommand, kOpt | kCmd), up(kQ, kOpt | kCmd),
          wait(300ms)},
         KeyShortcut::RecordingRejection::reservedAppShortcut, name(kQ, kOpt | kCmd), reserved},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The Command + C case ends with Command still down. Without the reset, the next recording
        // would start with Command held and show its cap before the first step.
        held = {};
        makeModel();
        model->startRecording();
        play(c.steps);
        EXPECT_TRUE(model->isRecording());
        EXPECT_EQ(model->recordingRejection(), c.rejection);
        EXPECT_EQ(model->rejectedDisplayName(), c.displayName);
        EXPECT_EQ(model->rejectionNote(), c.ending.arg(c.displayName));
        EXPECT_EQ(stored(), std::nullopt);
    }
}

// Right Command pressed and released by itself is a valid hotkey, so letting go of Command after a
// refused Command + Q could be mistaken for one. The modifiers of a refused combination must be
// used up by the refusal.
TEST_F(Recorder, ARefusedCombinationsModifiersAreDroppedNotRecordedAlone) {
    model->startRecording();
    play({mods(keycodes::leftCommand, kCmd), down(kQ, kCmd), up(kQ, kCmd)});
    EXPECT_EQ(model->pendingDisplay(), QStringList{KeyShortcut::keyName(keycodes::leftCommand)});
    // One second is well past the 0.3 s settle, so a save of Command alone would have happened by
    // now.
    play({mods(keycodes::leftCommand, {}), wait(1s)});
    EXPECT_TRUE(model->isRecording());
    EXPECT_TRUE(model->pendingDisplay().isEmpty());
    EXPECT_EQ(stored(), std::nullopt);
    // An accepted key afterwards clears the note and records normally.
    play({mods(keycodes::leftOption, kOpt), down(kK, kOpt), up(kK, kOpt), wait(300ms)});
    // The earlier refusal leaves nothing behind that blocks or alters the next recording.
    EXPECT_EQ(stored(), (KeyShortcut{kK, kOpt, {keycodes::leftOption}}));
}

// The reader of held modifiers is optional. Without it the model has to rely on the flags of the
// latest event, here kOpt | kCmd from Q's key-up, and must reach the same refusal at the commit as
// it does with a reader.
TEST_F(Recorder, WithoutADesktopReaderTheLastEventsFlagsCountAsHeld) {
    injectHeld = false;
    // The fixture's constructor already built a model with the reader, so it has to be replaced.
    makeModel();
    model->startRecording();
    play({mods(keycodes::leftOption, kOpt), down(kQ, kOpt), mods(keycodes::leftCommand, kOpt | kCmd), up(kQ, kOpt | kCmd),
          wait(300ms)});
    EXPECT_EQ(model->recordingRejection(), KeyShortcut::RecordingRejection::reservedAppShortcut);
    // Both modifiers are still down: their caps stay until every one is up, and are not recorded.
    EXPECT_EQ(model->pendingDisplay(),
              (QStringList{KeyShortcut::keyName(keycodes::leftOption), KeyShortcut::keyName(keycodes::leftCommand)}));
    // After the first release Option is still down; the second leaves no modifier, and then the
    // caps go. The wait shows that neither modifier is saved alone afterwards.
    play({mods(keycodes::leftCommand, kOpt), mods(keycodes::leftOption, {}), wait(1s)});
    EXPECT_TRUE(model->isRecording());
    EXPECT_TRUE(model->pendingDisplay().isEmpty());
    EXPECT_EQ(stored(), std::nullopt);
}

// Combinations against the keys the program itself takes while a dictation runs.
// What the program does with the combination during a dictation.
enum class Taken { no, modeKey, escape };
const KeyCode k1 = keyCode(18);
const KeyCode k5 = keyCode(23);
const KeyCode k9 = keyCode(25);
const KeyCode k0 = keyCode(29);
const KeyCode kKeypad1 = keyCode(83);
const KeyCode kF9 = keyCode(101);
// The hotkey stored before each dictation-key case. No case in the table uses its key code, so a
// kept hotkey can't be confused with a newly saved one.
const KeyShortcut kSuperAltD{keyCode(2), kCtl | kOpt, {keycodes::leftControl, keycodes::leftOption}};

// One row serves two tests: the first asks the recorder whether it refuses the combination, the
// second asks the monitor what happens to it during a dictation. `taken` has to be right for both.
struct DictationKeyCase {
    const char* name;
    // The stored words follow the modifier names, not the labels: "command" is the key shown as
    // Ctrl and "control" the one shown as Super. "off" turns the mode keys off.
    const char* modeModifier;  // the stored setting; nullptr leaves the default (Alt)
    KeyCode code;
    ModifierFlags flags;
    Taken taken;
};

// The rows mark the edges of the rule. Mode keys are the digits 1 to 9 and A with exactly the mode
// modifier, so 0, keypad 1 and an added Shift fall outside. Esc is refused with the modifiers
// tried here, whatever the mode setting.
const DictationKeyCase kDictationKeyCases[] = {
    {"Alt+1 picks the first mode", nullptr, k1, kOpt, Taken::modeKey},
    {"Alt+9 picks the ninth mode", nullptr, k9, kOpt, Taken::modeKey},
    {"Alt+A goes back to the automatic mode", nullptr, keycodes::a, kOpt, Taken::modeKey},
    {"Alt+0 is no mode key", nullptr, k0, kOpt, Taken::no},
    {"Alt with keypad 1 is no mode key", nullptr, kKeypad1, kOpt, Taken::no},
    {"Ctrl+1 while the mode keys use Alt", nullptr, k1, kCmd, Taken::no},
    {"Alt+Shift+1 is not exactly the mode modifier", nullptr, k1, kOpt | modifiers::shift, Taken::no},
    {"F9 alone", nullptr, kF9, {}, Taken::no},
    {"Ctrl+1 while the mode keys use Ctrl", "command", k1, kCmd, Taken::modeKey},
    {"Super+5 while the mode keys use Super", "control", k5, kCtl, Taken::modeKey},
    {"Alt+1 while the mode keys use Ctrl", "command", k1, kOpt, Taken::no},
    {"Alt+1 with the mode keys off", "off", k1, kOpt, Taken::no},
    {"Super+Esc is refused, not taken as the recorder's cancel", nullptr, keycodes::escape, kCtl, Taken::escape},
    {"Ctrl+Esc", nullptr, keycodes::escape, kCmd, Taken::escape},
    {"Alt+Shift+Esc", nullptr, keycodes::escape, kOpt | modifiers::shift, Taken::escape},
};

// Fixes the order in which modifiers go down and up in the typed sequences: Control, Option,
// Shift, Command.
const std::pair<ModifierFlags, KeyCode> kLeftModifierKeys[] = {
    {kCtl, keycodes::leftControl}, {kOpt, keycodes::leftOption}, {modifiers::shift, keycodes::leftShift},
    {kCmd, keycodes::leftCommand}};

// The combination typed with its left-side modifier keys, all released, then left to settle.
std::vector<Step> typed(KeyCode code, ModifierFlags flags) {
    std::vector<Step> steps;
    ModifierFlags held;
    for (const auto& [flag, key] : kLeftModifierKeys) {
        if (!flags.contains(flag)) continue;
        held |= flag;
        steps.push_back(mods(key, held));
    }
    steps.push_back(down(code, flags));
    steps.push_back(up(code, flags));
    for (const auto& [flag, key] : kLeftModifierKeys) {
        if (!flags.contains(flag)) continue;
        // Modifiers go up in the order they went down, and each step carries what remains held
        // after it.
        held = held - flag;
        steps.push_back(mods(key, held));
    }
    // The last modifier release restarts the settle, so the full 300 ms has to follow it for an
    // accepted combination to be saved.
    steps.push_back(wait(300ms));
    return steps;
}

// A taken combination must leave the stored hotkey as it was and explain itself in the note; one
// that is not taken must replace the hotkey.
TEST_F(Recorder, KeysTheProgramTakesDuringADictationAreRefusedAndThePreviousHotkeyStays) {
    const QString modeNote =
        "「%1」是錄音中切換模式的按鍵，設成錄音鍵後再按它只會切換模式、無法結束錄音。請換一組，或在「錄音中切換模式快捷鍵」改用其他修飾鍵。";
    const QString escNote = "「%1」用到錄音中取消錄音的 Esc，設成錄音鍵後再按它會取消錄音而不是結束，請換一組。";
    const QString hotkey = QString::fromLatin1(keys::globalHotkeyShortcut);
    for (const DictationKeyCase& c : kDictationKeyCases) {
        SCOPED_TRACE(c.name);
        const QString setting = QString::fromLatin1(keys::modeSwitchModifier);
        if (c.modeModifier) {
            defaults.setValue(setting, QString::fromLatin1(c.modeModifier));
        } else {
            // An earlier row may have left a value here. After the row with "off", for example,
            // the next one expects the default, Alt.
            defaults.remove(setting);
        }
        // Stored again for each row, because an accepted combination has overwritten it.
        KeyShortcut::save(kSuperAltD, hotkey, defaults, center);
        held = {};
        makeModel();
        model->startRecording();
        play(typed(c.code, c.flags));
        if (c.taken != Taken::no) {
            EXPECT_TRUE(model->isRecording());
            // Clashes with dictation keys are reported through the note alone; the rejection value
            // stays empty, unlike in the refusals above.
            EXPECT_EQ(model->recordingRejection(), std::nullopt);
            const QString name = KeyShortcut::displayText(KeyShortcut::displayParts(c.code, c.flags, {}));
            EXPECT_EQ(model->rejectionNote(), (c.taken == Taken::modeKey ? modeNote : escNote).arg(name));
            // typed() has released every modifier by now, so no cap is left to show.
            EXPECT_TRUE(model->pendingDisplay().isEmpty());
            EXPECT_EQ(stored(), kSuperAltD);
            EXPECT_EQ(model->currentShortcut(), kSuperAltD);
            // Leaving the recorder keeps the previous hotkey and drops the note.
            model->cancel();
            EXPECT_EQ(model->rejectionNote(), QString());
            EXPECT_EQ(stored(), kSuperAltD);
        } else {
            EXPECT_FALSE(model->isRecording());
            // The two checks below read through the optional, so the test has to stop here if
            // nothing was stored.
            ASSERT_TRUE(stored());
            EXPECT_EQ(stored()->keyCode, c.code);
            // The table doesn't list which side's modifier keys were pressed, so only the key code
            // and the flags are compared.
            EXPECT_EQ(stored()->modifiers, c.flags);
        }
    }
}

TEST_F(Recorder, AnAcceptedKeyAfterARefusedOneIsRecordedWithoutTheNote) {
    model->startRecording();
    play(typed(k1, kOpt));
    ASSERT_TRUE(model->isRecording());
    // Makes sure there was a note to begin with; otherwise the empty note checked at the end would
    // prove nothing.
    ASSERT_NE(model->rejectionNote(), QString());
    play(typed(kF9, {}));
    EXPECT_FALSE(model->isRecording());
    EXPECT_EQ(model->rejectionNote(), QString());
    EXPECT_EQ(stored(), (KeyShortcut{kF9, {}, {}}));
}

// The recorder's rule against the monitor itself: a hotkey is refused exactly when, during a
// dictation, pressing it again would not reach the dictation as the hotkey.
TEST(RecorderAndMonitor, RefusedHotkeysAreThoseThatCouldNotEndADictation) {
    for (const DictationKeyCase& c : kDictationKeyCases) {
        SCOPED_TRACE(c.name);
        FakeClock clock;
        FakeKeyboardTap tap(clock);
        GlobalHotkeyMonitor monitor(tap, clock);
        ASSERT_TRUE(monitor.startEventTap());
        monitor.setShortcut({c.code, c.flags, {}});
        int triggers = 0;
        QStringList taken;
        // The first trigger starts a dictation, which arms its keys while the hotkey is still down.
        const auto armDictation = [&] {
            monitor.setOnEscPressed([&] { taken << "esc"; });
            const QString setting = c.modeModifier ? QString::fromLatin1(c.modeModifier) : QString();
            // Only Esc is armed when the mode keys are off, so Alt+1 still works as a hotkey in
            // that case.
            if (setting == QLatin1String("off")) return;
            // A row with no setting falls through to kOpt, the default modifier.
            const ModifierFlags mask = setting == QLatin1String("command")   ? kCmd
                                       : setting == QLatin1String("control") ? kCtl
                                                                             : kOpt;
            monitor.setModeSwitch(mask, true);
            monitor.setOnModeIndexPressed([&](int digit) { taken << QStringLiteral("mode%1").arg(digit); });
            monitor.setOnAutoModePressed([&] { taken << "auto"; });
        };
        monitor.onTrigger = [&](MonoTime) {
            // Arms on the first trigger only; the second one is just counted.
            if (++triggers == 1) armDictation();
        };
        std::vector<KeyCode> modifierKeys;
        for (const auto& [flag, key] : kLeftModifierKeys) {
            if (c.flags.contains(flag)) modifierKeys.push_back(key);
        }
        // Events are drained between press and release, so a trigger delivered through the event
        // loop arrives while the key is still down. The second drain delivers what is left before
        // the counts are read.
        const auto type = [&] {
            for (KeyCode key : modifierKeys) tap.press(key);
            tap.press(c.code);
            test::drainEvents();
            tap.release(c.code);
            for (KeyCode key : modifierKeys) tap.release(key);
            test::drainEvents();
        };
        type();
        ASSERT_EQ(triggers, 1) << "the first press starts the dictation";
        type();
        // For Alt+1 the second press goes to a mode callback: `triggers` stays 1 and `taken` has
        // an entry that isn't "esc". For F9 alone it triggers again, giving 2, and `taken` stays
        // empty.
        EXPECT_EQ(triggers == 2, c.taken == Taken::no) << taken.join(' ').toStdString();
        EXPECT_EQ(!taken.isEmpty(), c.taken != Taken::no);
        EXPECT_EQ(taken.contains("esc"), c.taken == Taken::escape);
    }
}

TEST_F(Recorder, MediaKeysShowAHintAndAreNeverRecorded) {
    const QString hint =
        "這顆按鍵送出的是媒體鍵訊號（亮度／音量／播放），無法設為快捷鍵。請改用一般按鍵，或搭配 Ctrl／Alt／Super 等組合鍵。";
    model->startRecording();
    play({down(kMedia), up(kMedia), wait(1s)});
    EXPECT_TRUE(model->isRecording());
    EXPECT_EQ(model->mediaKeyHint(), hint);
    // The next ordinary key clears it.
    play({down(keycodes::a)});
    EXPECT_EQ(model->mediaKeyHint(), QString());
}

// Uses a real monitor on a fake tap instead of play(), because what matters here is which key
// events are kept from other programs and for how long.
TEST_F(Recorder, EscEndsRecordingAndSwallowsItsKeyUp) {
    FakeKeyboardTap tap(clock);
    GlobalHotkeyMonitor realMonitor(tap, clock);
    // Set before recording starts, so that the model finds a monitor whose keyboard capture it can
    // switch on.
    monitor = &realMonitor;
    ASSERT_TRUE(realMonitor.startEventTap());
    model->startRecording();
    EXPECT_TRUE(realMonitor.desiredCaptures().wholeKeyboard);
    EXPECT_EQ(tap.press(keycodes::escape), KeyVerdict::consume);
    // The verdict on the press is given at once, but the end of recording is checked after the
    // pending events have run.
    test::drainEvents();
    EXPECT_FALSE(model->isRecording());
    // Recording is over while Esc is still physically down. The monitor goes on swallowing until
    // the key-up, so other programs don't get a release without its press.
    EXPECT_TRUE(realMonitor.suppressUntilKeyUp());
    EXPECT_EQ(tap.release(keycodes::escape), KeyVerdict::consume);
    EXPECT_FALSE(realMonitor.suppressUntilKeyUp());
    // The capture of the whole keyboard ends once the release has passed.
    EXPECT_FALSE(realMonitor.desiredCaptures().wholeKeyboard);
    EXPECT_EQ(stored(), std::nullopt);

    // Ending through cancel() involves no key, so it works without one being pressed or released.
    model->startRecording();
    model->cancel();
    EXPECT_FALSE(model->isRecording());
}

// The reader gives flags without a side, so the left key is assumed. The caps follow a fixed
// order, Control before Command.
TEST_F(Recorder, ModifiersHeldAtTheStartShowAsLeftSideCaps) {
    held = kCmd | kCtl;
    model->startRecording();
    EXPECT_EQ(model->pendingDisplay(),
              (QStringList{KeyShortcut::keyName(keycodes::leftControl), KeyShortcut::keyName(keycodes::leftCommand)}));
}

// Goes through the ways to start and stop, and collects each change in `changes`. The six entries
// are toggle on, click off, start request on, loss of focus off, toggle on, toggle off.
TEST_F(Recorder, StopReasonsAndTheClickGate) {
    std::vector<bool> changes;
    model->onRecordingChange = [&](bool recording) { changes.push_back(recording); };
    model->toggleRecording();
    // A click in the first 0.2 s is the click that started recording.
    model->mouseClicked();
    EXPECT_TRUE(model->isRecording());
    // At exactly 0.2 s the gate is open, so the same click now stops recording.
    clock.advance(200ms);
    model->mouseClicked();
    EXPECT_FALSE(model->isRecording());
    model->setStartRequest(1);
    model->applicationResignedActive();
    model->toggleRecording();
    model->toggleRecording();
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false, true, false}));
}

// The stored hotkey, Control + Option + Space, is the one entry in the probe's list. The note for
// it can appear only after that list has been loaded.
TEST_F(Recorder, ConflictNoteFollowsTheSavedHotkeyAndHidesWhileRecording) {
    // Before the first read only media keys and reserved Command shortcuts conflict.
    KeyShortcut::save({keycodes::space, kCtl | kOpt, {}}, QString::fromLatin1(keys::globalHotkeyShortcut), defaults, center);
    EXPECT_EQ(model->conflictNote(), QString());
    int loads = 0;
    center.observe(QString::fromLatin1(notifications::systemHotkeysDidLoad), &center, [&](const Notification&) { ++loads; });
    // The conflict note changes without a key press or a save when the list arrives, so the model
    // has to signal it for a view to read the note again.
    QSignalSpy changedSpy(model.get(), &HotkeyRecorderViewModel::changed);
    hotkeys.prefetch();
    // The load finishes later, so the test runs the event loop until the notification has come
    // once.
    ASSERT_TRUE(test::spinUntil([&] { return loads == 1; }));
    EXPECT_GE(changedSpy.count(), 1);
    const QString name = KeyShortcut{keycodes::space, kCtl | kOpt, {}}.displayText();
    EXPECT_EQ(model->conflictNote(), "此快捷鍵與系統預設 " + name + " 衝突");

    model->startRecording();
    EXPECT_EQ(model->conflictNote(), QString());
    model->cancel();

    // Media keys are known without the desktop's list, and this one gets its own text instead of
    // the system-shortcut message.
    KeyShortcut::save({keyCode(233), {}, {}}, QString::fromLatin1(keys::globalHotkeyShortcut), defaults, center);
    EXPECT_EQ(model->conflictNote(),
              "此按鍵是媒體功能鍵，使用時會同時觸發系統功能（如調整音量、亮度）。建議改用 F1〜F20 或其他組合。");
    model->setShowConflictWarning(false);
    EXPECT_EQ(model->conflictNote(), QString());
}

// Looks at one key-down per new detector. A counts as a plain key, but not with Command held;
// function and media keys set the flag and leave the count at 0.
TEST(FnAbsenceDetector, EvidenceFromKeyDowns) {
    struct Case {
        KeyCode code;
        bool command;
        bool functionOrMedia;
        int plain;
    };
    const Case cases[] = {
        {kF5, false, true, 0},
        {keycodes::a, false, false, 1},
        {keycodes::a, true, false, 0},
        {kMedia, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toInt(c.code));
        FnAbsenceDetector detector;
        detector.observe(c.code, c.command);
        EXPECT_EQ(detector.sawFunctionOrMediaKey, c.functionOrMedia);
        EXPECT_EQ(detector.plainKeyCount, c.plain);
    }
}

// Three kinds of evidence are each enough: two plain keys, one function or media key, or ticks
// that add up to 8. Seeing Fn go down overrides the evidence, and a hotkey other than Fn is not
// judged missing.
TEST(FnAbsenceDetector, JudgesTheFnKeyMissingOnlyWithEvidenceAndAnFnHotkey) {
    const KeyShortcut fn = KeyShortcut::fnAlone();
    FnAbsenceDetector d;
    EXPECT_FALSE(d.fnKeyMissing(fn));
    d.observe(keycodes::a, false);
    EXPECT_FALSE(d.fnKeyMissing(fn)) << "one plain key is not evidence";
    d.observe(keyCode(11), false);
    EXPECT_TRUE(d.fnKeyMissing(fn));
    EXPECT_FALSE(d.fnKeyMissing({keycodes::rightCommand, {}, {}})) << "only an Fn hotkey needs the Fn key";
    d.noteFnDown();
    EXPECT_FALSE(d.fnKeyMissing(fn));

    FnAbsenceDetector waited;
    waited.tick(7.9);
    EXPECT_FALSE(waited.fnKeyMissing(fn));
    // 7.9 + 0.1 reaches the limit of 8, which already counts.
    waited.tick(0.1);
    EXPECT_TRUE(waited.fnKeyMissing(fn));
    FnAbsenceDetector media;
    media.observe(kF5, false);
    EXPECT_TRUE(media.fnKeyMissing(fn));

    // The argument decides whether the right Ctrl key is offered as a choice; the rest of the
    // advice is the same.
    EXPECT_EQ(FnAbsenceDetector::hint(true), "可以單按 F1〜F20 或右邊 Ctrl，或搭配 Ctrl、Alt、Super。");
    EXPECT_EQ(FnAbsenceDetector::hint(false), "可以單按 F1〜F20，或搭配 Ctrl、Alt、Super。");
}

}  // namespace
