/*
 * Checks how a shortcut is saved, read back, brought over from older forms, judged for recording
 * and turned into text. A read accepts JSON bytes as they are, rewrites a complete older
 * dictionary as JSON, and answers with the default for anything else without touching it. The
 * record under the legacy key is handled by a separate migration call that gives way to a hotkey
 * already stored as JSON. The storage tests count change notifications to tell a write from a mere
 * read. The tests after them need no storage, but the display test replaces the keyboard layout
 * for the whole process.
 */
#include "input/KeyShortcut.h"

#include "data/SettingsKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeKeyboardLayout.h"

#include "TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace murvo;

namespace {

// Gives each test its own defaults file and notification center. `folder` is declared before
// `defaults`, which opens a file inside it.
class ShortcutStore : public ::testing::Test {
protected:
    ShortcutStore() : defaults(folder.path("defaults.json")) {
        // Counts announcements from the start, so a test can show that a load wrote nothing: the
        // count stays where it was.
        center.observe(QString::fromLatin1(notifications::hotkeyShortcutChanged), &center,
                       [this](const Notification&) { ++changes; });
    }

    KeyShortcut loadHotkey() { return KeyShortcut::load(hotkeyKey, KeyShortcut::recordingDefault(), defaults, center); }

    const QString hotkeyKey = QString::fromLatin1(keys::globalHotkeyShortcut);
    const QString legacyKey = QString::fromLatin1(keys::legacyToggleRecordingShortcut);
    test::TempFolder folder;
    UserDefaults defaults;
    NotificationCenter center;
    int changes = 0;
};

// The default belongs to the caller's key: the same empty store gives Right Command for the hotkey
// and Alt+Shift+Space for silent input. 0xA0000 is 0x80000 (Option) plus 0x20000 (Shift).
TEST_F(ShortcutStore, NothingStoredGivesEachKeysDefault) {
    EXPECT_EQ(loadHotkey(), (KeyShortcut{keycodes::rightCommand, modifiers::none, {}}));
    EXPECT_EQ(KeyShortcut::load(QString::fromLatin1(keys::silentInputShortcut), KeyShortcut::silentInputDefault(), defaults,
                                center),
              (KeyShortcut{keycodes::space, ModifierFlags(0xA0000), {}}));
    EXPECT_EQ(changes, 0);
    // Handing out the default must not store it, or it would later pass for a choice made by the
    // user.
    EXPECT_FALSE(defaults.hasStoredValue(hotkeyKey));
}

// Fixes the stored format, field by field, because files already written have to stay readable.
// The sample is Left Super as the key with Left Alt as its modifier.
TEST_F(ShortcutStore, SaveStoresJsonDataAndAnnouncesIt) {
    const KeyShortcut shortcut{keyCode(59), ModifierFlags(0x80000), {keyCode(58)}};
    KeyShortcut::save(shortcut, hotkeyKey, defaults, center);
    EXPECT_EQ(changes, 1);
    const QVariant stored = defaults.value(hotkeyKey);
    ASSERT_EQ(stored.typeId(), QMetaType::QByteArray);
    const QJsonObject json = QJsonDocument::fromJson(stored.toByteArray()).object();
    EXPECT_EQ(json.value("keyCode").toInt(), 59);
    EXPECT_EQ(json.value("modifiers").toInteger(), 0x80000);
    EXPECT_EQ(json.value("modifierKeyCodes").toArray().at(0).toInt(), 58);
    EXPECT_EQ(loadHotkey(), shortcut);

    // It survives a restart of the defaults file.
    defaults.synchronize();
    UserDefaults reopened(folder.path("defaults.json"));
    EXPECT_EQ(KeyShortcut::load(hotkeyKey, KeyShortcut::recordingDefault(), reopened, center), shortcut);
}

// One bad field rejects the whole value; nothing is repaired or partly used. 70000 is above 65535,
// the largest 16-bit code, and a fraction, a negative number or a string in place of a number is
// refused as well.
TEST_F(ShortcutStore, UnreadableValuesGiveTheDefaultAndStayUntouched) {
    const QByteArray cases[] = {
        R"({"keyCode":2,"modifiers":0})",                              // lacks modifierKeyCodes
        R"({"keyCode":70000,"modifiers":0,"modifierKeyCodes":[]})",     // not a 16-bit key code
        R"({"keyCode":2.5,"modifiers":0,"modifierKeyCodes":[]})",
        R"({"keyCode":2,"modifiers":-1,"modifierKeyCodes":[]})",
        R"({"keyCode":2,"modifiers":0,"modifierKeyCodes":["a"]})",
        R"({"keyCode":"2","modifiers":0,"modifierKeyCodes":[]})",
        "[2,0,[]]",
        "not json",
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toStdString());
        defaults.setValue(hotkeyKey, bytes);
        EXPECT_EQ(loadHotkey(), KeyShortcut::recordingDefault());
        // The bytes must survive the failed read, so loading can't destroy a value it doesn't
        // understand.
        EXPECT_EQ(defaults.value(hotkeyKey).toByteArray(), bytes);
    }
    EXPECT_EQ(changes, 0);
}

// The first load returns the shortcut, stores it again as JSON bytes and announces the change. The
// second finds JSON and leaves the count at 1. 0x140000 is 0x100000 (Command) plus 0x40000
// (Control).
TEST_F(ShortcutStore, OlderDictionaryFormIsRewrittenOnce) {
    defaults.setValue(hotkeyKey, QVariantMap{{"keyCode", 2}, {"modifiers", 0x140000}, {"modifierKeyCodes", QVariantList{}}});
    const KeyShortcut expected{keyCode(2), ModifierFlags(0x140000), {}};
    EXPECT_EQ(loadHotkey(), expected);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(defaults.value(hotkeyKey).typeId(), QMetaType::QByteArray);
    EXPECT_EQ(loadHotkey(), expected);
    EXPECT_EQ(changes, 1);

    // A dictionary without modifierKeyCodes is not converted: the default comes back and no change
    // is announced.
    defaults.setValue(hotkeyKey, QVariantMap{{"keyCode", 2}, {"modifiers", 0}});  // incomplete
    EXPECT_EQ(loadHotkey(), KeyShortcut::recordingDefault());
    EXPECT_EQ(changes, 1);
}

// The legacy record uses Carbon's modifier bits, which differ from the stored ones: 2304 is 256
// (Command) plus 2048 (Option). The record is removed once its hotkey has been stored, so it can't
// be applied twice.
TEST_F(ShortcutStore, LegacyRecordMigration) {
    defaults.setValue(legacyKey, QStringLiteral(R"({"carbonKeyCode":49,"carbonModifiers":2304})"));
    KeyShortcut::migrateLegacyShortcut(defaults, center);
    EXPECT_EQ(loadHotkey(), (KeyShortcut{keycodes::space, modifiers::command | modifiers::option, {}}));
    EXPECT_FALSE(defaults.hasStoredValue(legacyKey));
    EXPECT_EQ(changes, 1);
}

// A hotkey saved as JSON wins, and the legacy record stays where it is. The older dictionary form
// doesn't count as such a hotkey, so the second call replaces it with the record's key 2 and
// Control, which is 4096 in Carbon's bits.
TEST_F(ShortcutStore, LegacyRecordYieldsToAStoredHotkeyButNotToTheOlderForm) {
    const QString record = QStringLiteral(R"({"carbonKeyCode":2,"carbonModifiers":4096})");
    KeyShortcut::save(KeyShortcut{keyCode(3), modifiers::command, {}}, hotkeyKey, defaults, center);
    defaults.setValue(legacyKey, record);
    KeyShortcut::migrateLegacyShortcut(defaults, center);
    EXPECT_EQ(loadHotkey().keyCode, keyCode(3));
    EXPECT_EQ(defaults.value(legacyKey).toString(), record);

    defaults.setValue(hotkeyKey, QVariantMap{{"keyCode", 3}, {"modifiers", 0}, {"modifierKeyCodes", QVariantList{}}});
    KeyShortcut::migrateLegacyShortcut(defaults, center);
    EXPECT_EQ(loadHotkey(), (KeyShortcut{keyCode(2), modifiers::control, {}}));
    EXPECT_FALSE(defaults.hasStoredValue(legacyKey));
}

// The records are cut-off text, a missing modifier field, a code given as a string and a code
// beyond 16 bits. None may be deleted, stored as a hotkey or announced.
TEST_F(ShortcutStore, UnusableLegacyRecordsStayForALaterTry) {
    const QString records[] = {
        QStringLiteral("{"),
        QStringLiteral(R"({"carbonKeyCode":49})"),
        QStringLiteral(R"({"carbonKeyCode":"49","carbonModifiers":0})"),
        QStringLiteral(R"({"carbonKeyCode":70000,"carbonModifiers":256})"),
    };
    for (const QString& record : records) {
        SCOPED_TRACE(record.toStdString());
        defaults.setValue(legacyKey, record);
        KeyShortcut::migrateLegacyShortcut(defaults, center);
        EXPECT_EQ(defaults.value(legacyKey).toString(), record);
        EXPECT_FALSE(defaults.hasStoredValue(hotkeyKey));
    }
    EXPECT_EQ(changes, 0);
}

// Shift alone doesn't make an ordinary key acceptable, since Shift+A still types a letter.
// Matching is by exact modifiers for editing keys: key 8 is refused with Command but allowed with
// Command+Shift or Command+Option. Key 12 stays reserved even with Control added. Code 63 is
// accepted only by itself, and 0x100 is not one of the known modifiers, so it counts as having
// none.
TEST(KeyShortcut, RecordingRejections) {
    using R = KeyShortcut::RecordingRejection;
    const ModifierFlags cmd = modifiers::command, shift = modifiers::shift, opt = modifiers::option, ctl = modifiers::control;
    struct Row {
        int code;
        ModifierFlags mods;
        std::optional<R> expected;
    } rows[] = {
        {12, cmd, R::reservedAppShortcut},        {12, cmd | ctl, R::reservedAppShortcut},
        {49, cmd, R::reservedAppShortcut},        {6, cmd | shift, R::editingShortcut},
        {8, cmd, R::editingShortcut},             {8, cmd | opt, std::nullopt},
        {8, cmd | shift, std::nullopt},           {0, modifiers::none, R::needsModifier},
        {49, modifiers::none, R::needsModifier},  {57, modifiers::none, R::needsModifier},
        {0, shift, R::needsModifier},             {63, shift, R::needsModifier},
        {63, modifiers::none, std::nullopt},      {96, modifiers::none, std::nullopt},
        {96, shift, std::nullopt},                {54, modifiers::none, std::nullopt},
        {2, ctl | opt, std::nullopt},             {2, ModifierFlags(0x100), R::needsModifier},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(KeyShortcut::recordingRejection(keyCode(row.code), row.mods), row.expected);
    }
}

// A key's text comes from the layout when it has a label, as with Z for code 16. Otherwise a
// built-in name is used, as with the backquote for code 50, and "Key" plus the number when there
// is none, as with Key93. Modifier key codes give names with a side, plain flags names without
// one. Caps Lock (57) in the list adds no part.
TEST(KeyShortcut, DisplayParts) {
    FakeKeyboardLayout layout;
    layout.labels[keyCode(10)] = QStringLiteral("<");
    layout.labels[keyCode(16)] = QStringLiteral("Z");  // German: Y and Z trade places
    KeyboardLayout::setCurrentForTesting(&layout);
    struct Row {
        KeyShortcut shortcut;
        QStringList parts;
    } rows[] = {
        {KeyShortcut::recordingDefault(), {"Right Ctrl"}},
        {KeyShortcut::fnAlone(), {"Fn"}},
        {KeyShortcut::silentInputDefault(), {"Alt", "Shift", "Space"}},
        {{keyCode(0), ModifierFlags(0x140000), {}}, {"Ctrl", "Super", "A"}},
        {{keyCode(59), ModifierFlags(0x80000), {keyCode(58)}}, {"Left Alt", "Left Super"}},
        {{keyCode(2), modifiers::command, {keyCode(57), keyCode(55)}}, {"Left Ctrl", "D"}},
        {{keyCode(111), {}, {}}, {"F12"}},
        {{keyCode(144), {}, {}}, {"Brightness Up"}},
        {{keyCode(10), {}, {}}, {"<"}},
        {{keyCode(16), modifiers::command | modifiers::option, {}}, {"Ctrl", "Alt", "Z"}},
        {{keyCode(50), modifiers::command, {}}, {"Ctrl", "`"}},  // a key the layout leaves blank
        {{keyCode(93), {}, {}}, {"Key93"}},
        {{keyCode(51), {}, {}}, {"Backspace"}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.shortcut.displayParts(), row.parts) << row.parts.join('|').toStdString();
    }
    EXPECT_EQ(KeyShortcut::silentInputDefault().displayText(), "Alt+Shift+Space");
    // The layout is a local variable but is registered for the whole process, so it has to be
    // unset before this function returns.
    KeyboardLayout::setCurrentForTesting(nullptr);
}

// The shape depends on the modifiers too: Fn with Shift is a combination. Caps Lock alone is also
// one, not a modifier key like Right Command.
TEST(KeyShortcut, Shapes) {
    EXPECT_EQ(KeyShortcut::fnAlone().shape(), KeyShortcut::Shape::fnAlone);
    EXPECT_EQ((KeyShortcut{keycodes::fn, modifiers::shift, {}}).shape(), KeyShortcut::Shape::combination);
    EXPECT_EQ(KeyShortcut::recordingDefault().shape(), KeyShortcut::Shape::modifierKey);
    EXPECT_EQ((KeyShortcut{keycodes::capsLock, {}, {}}).shape(), KeyShortcut::Shape::combination);
    EXPECT_EQ(KeyShortcut::silentInputDefault().shape(), KeyShortcut::Shape::combination);
}

}  // namespace
