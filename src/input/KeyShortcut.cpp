/*
 * Defines what a hotkey is to the program: how it is classified, which combinations may be
 * recorded, how it is stored and what its key caps read. A shortcut travels as JSON bytes in the
 * user defaults: save writes them and then posts a notification, while load reads them back
 * through one strict parser shared with the older dictionary form. The fixed key-code sets drive
 * both classification and refusal, and the name tables turn the same codes into display text. A
 * record from the earlier library has to be migrated before load can see it, because load looks
 * only under the key it is given.
 */
#include "input/KeyShortcut.h"

#include "data/SettingsKeys.h"
#include "platform/KeyboardLayout.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "KeyShortcut")

std::vector<KeyCode> codes(std::initializer_list<std::uint16_t> values) {
    // Taking 16-bit values in the braces means a literal above 65535 in one of the sets below
    // fails to compile instead of wrapping to another key.
    std::vector<KeyCode> out;
    for (auto v : values) out.push_back(murvo::keyCode(v));
    return out;
}

bool contains(const std::vector<KeyCode>& set, KeyCode code) {
    return std::find(set.begin(), set.end(), code) != set.end();
}

// A JSON number that is a whole value in [0, max].
std::optional<std::uint64_t> wholeNumber(const QJsonValue& value, double max) {
    // Range and wholeness are checked before the cast, because converting an out-of-range double
    // to an integer is undefined. The negated comparison also turns away NaN, which fails every
    // ordering test. With a max of 65535, 54 passes, while 3.5, -1 and 65536 give nullopt.
    if (!value.isDouble()) return std::nullopt;
    const double d = value.toDouble();
    if (!(d >= 0) || d > max || std::floor(d) != d) return std::nullopt;
    return static_cast<std::uint64_t>(d);
}

// All or nothing: one missing field, wrong type or bad element rejects the whole record, so a
// caller never gets a half-filled shortcut. Both the JSON bytes and the older dictionary form pass
// through here and so obey the same rules.
std::optional<KeyShortcut> fromJsonObject(const QJsonObject& object) {
    if (!object.contains("keyCode") || !object.contains("modifiers") || !object.contains("modifierKeyCodes")) {
        return std::nullopt;
    }
    // The limit is the top of the 16-bit key-code range, so the cast below cannot wrap; without it
    // 65537 would be read as key 1.
    const auto code = wholeNumber(object.value("keyCode"), 65535);
    // 2^53: the largest whole number a JSON number keeps exactly.
    const auto mods = wholeNumber(object.value("modifiers"), 9007199254740992.0);
    if (!code || !mods || !object.value("modifierKeyCodes").isArray()) return std::nullopt;
    KeyShortcut shortcut;
    shortcut.keyCode = murvo::keyCode(static_cast<std::uint16_t>(*code));
    shortcut.modifiers = ModifierFlags(*mods);
    for (const QJsonValue& element : object.value("modifierKeyCodes").toArray()) {
        const auto c = wholeNumber(element, 65535);
        if (!c) return std::nullopt;
        shortcut.modifierKeyCodes.push_back(murvo::keyCode(static_cast<std::uint16_t>(*c)));
    }
    return shortcut;
}

// These are static functions of a plain struct, with no QObject to supply a translation context,
// so the context is named here. It must match the one in the translation files.
QString tr(const char* text) { return QCoreApplication::translate("KeyShortcut", text); }

}  // namespace

KeyShortcut::Shape KeyShortcut::shape() const {
    // Only the bits in the mask count, so stray flag bits do not stop a lone Fn from being
    // recognised. Fn held with Shift, say, is not fnAlone.
    if (keyCode == keycodes::fn && (modifiers & modifiers::mask).empty()) return Shape::fnAlone;
    // The main key alone decides this, whatever flags come with it: a shortcut whose main key is
    // Right Shift is a modifierKey even if other modifiers are set.
    if (isModifierKeyCode(keyCode)) return Shape::modifierKey;
    return Shape::combination;
}

KeyShortcut KeyShortcut::recordingDefault() { return KeyShortcut{keycodes::rightCommand, modifiers::none, {}}; }

KeyShortcut KeyShortcut::silentInputDefault() {
    return KeyShortcut{keycodes::space, modifiers::shift | modifiers::option, {}};
}

KeyShortcut KeyShortcut::fnAlone() { return KeyShortcut{keycodes::fn, modifiers::none, {}}; }

// Left and right codes of each modifier. sideModifierNames must list the same codes, or a modifier
// key added here would be shown under a fallback name. shape and recordingRejection both depend on
// this set through isModifierKeyCode.
const std::vector<KeyCode>& KeyShortcut::sideModifierKeyCodes() {
    static const auto set = codes({56, 60, 59, 62, 58, 61, 55, 54});
    return set;
}

// F1 to F20 in order, as named in keyNames. These are the ordinary keys that may be a hotkey with
// no modifier at all.
const std::vector<KeyCode>& KeyShortcut::functionKeyCodes() {
    static const auto set = codes({122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111, 105, 107, 113, 106, 64, 79, 80, 90});
    return set;
}

// Q, W, H, M, Tab and Space by their places in keyNames. They are refused only together with
// Command, so the silent input default, Shift+Option+Space, is not affected.
const std::vector<KeyCode>& KeyShortcut::reservedCommandKeyCodes() {
    static const auto set = codes({12, 13, 4, 46, 48, 49});
    return set;
}

// C, V, X, Z and A by their places in keyNames.
const std::vector<KeyCode>& KeyShortcut::editingCommandKeyCodes() {
    static const auto set = codes({8, 9, 7, 6, 0});
    return set;
}

bool KeyShortcut::isModifierKeyCode(KeyCode code) { return contains(sideModifierKeyCodes(), code); }

// Returns nullopt when the combination is allowed. The order of the tests matters: the refusals
// for Command combinations come before the general acceptance of anything held with Control,
// Option or Command, which would otherwise let them through.
std::optional<KeyShortcut::RecordingRejection> KeyShortcut::recordingRejection(KeyCode code, ModifierFlags mods) {
    const ModifierFlags masked = mods & modifiers::mask;
    if (isModifierKeyCode(code)) return std::nullopt;
    if (code == keycodes::fn && masked.empty()) return std::nullopt;
    // Further modifiers do not lift this refusal: Command+Shift+Q is turned away just like
    // Command+Q.
    if (masked.contains(modifiers::command) && contains(reservedCommandKeyCodes(), code)) {
        return RecordingRejection::reservedAppShortcut;
    }
    // Both editing tests compare the whole modifier set, unlike the one above. Command+C is
    // refused, but Command+Option+C matches neither and is accepted further down; with Shift
    // added, only Z is refused.
    if (masked == (modifiers::command | modifiers::shift) && code == murvo::keyCode(6)) return RecordingRejection::editingShortcut;
    if (masked == modifiers::command && contains(editingCommandKeyCodes(), code)) return RecordingRejection::editingShortcut;
    // Must stand before the modifier test, so that F5 alone or Shift+F5 is accepted.
    if (contains(functionKeyCodes(), code)) return std::nullopt;
    // Shift alone is not enough, since Shift with a letter is ordinary typing: Shift+D ends as
    // needsModifier, Option+D is accepted.
    if (masked.intersects(modifiers::control | modifiers::option | modifiers::command)) return std::nullopt;
    return RecordingRejection::needsModifier;
}

QByteArray KeyShortcut::toJson() const {
    QJsonArray keys;
    for (KeyCode c : modifierKeyCodes) keys.append(toInt(c));
    // The flag bits go out as a double, the JSON number type, which is exact up to the 2^53 limit
    // that reading enforces.
    QJsonObject object{{"keyCode", toInt(keyCode)},
                       {"modifiers", static_cast<double>(modifiers.bits)},
                       {"modifierKeyCodes", keys}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<KeyShortcut> KeyShortcut::fromJson(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Valid JSON that is not an object, such as an array, is refused here too.
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return fromJsonObject(document.object());
}

KeyShortcut KeyShortcut::load(const QString& key, const KeyShortcut& fallback, UserDefaults& defaults,
                              NotificationCenter& center) {
    // An unset key gives a value of neither type below and so ends in the fallback. The same
    // happens to bytes that do not parse; in both cases nothing is written, so the stored value
    // stays as it was.
    const QVariant stored = defaults.value(key);
    if (stored.typeId() == QMetaType::QByteArray) {
        if (auto shortcut = fromJson(stored.toByteArray())) return *shortcut;
    }
    if (stored.typeId() == QMetaType::QVariantMap) {
        const QJsonObject object = QJsonObject::fromVariantMap(stored.toMap());
        if (auto shortcut = fromJsonObject(object)) {
            // After this the value is a byte array, so the next load takes the branch above and
            // does not post again.
            save(*shortcut, key, defaults, center);
            return *shortcut;
        }
    }
    return fallback;
}

KeyShortcut KeyShortcut::load(const QString& key, const KeyShortcut& fallback) {
    return load(key, fallback, UserDefaults::standard(), NotificationCenter::defaultCenter());
}

void KeyShortcut::save(const KeyShortcut& shortcut, const QString& key, UserDefaults& defaults,
                       NotificationCenter& center) {
    // Stored before posting, so that an observer which reloads the shortcut on the notification
    // reads the new value.
    defaults.setValue(key, shortcut.toJson());
    center.post(QString::fromLatin1(notifications::hotkeyShortcutChanged));
}

void KeyShortcut::save(const KeyShortcut& shortcut, const QString& key) {
    save(shortcut, key, UserDefaults::standard(), NotificationCenter::defaultCenter());
}

void KeyShortcut::migrateLegacyShortcut(UserDefaults& defaults, NotificationCenter& center) {
    const QString hotkeyKey = QString::fromLatin1(keys::globalHotkeyShortcut);
    const QString legacyKey = QString::fromLatin1(keys::legacyToggleRecordingShortcut);
    // A hotkey already stored in the JSON form wins over the earlier record, which is then neither
    // read nor removed.
    if (defaults.value(hotkeyKey).typeId() == QMetaType::QByteArray) return;
    const QVariant legacy = defaults.value(legacyKey);
    QByteArray text;
    if (legacy.typeId() == QMetaType::QString) {
        text = legacy.toString().toUtf8();
    } else if (legacy.typeId() == QMetaType::QByteArray) {
        text = legacy.toByteArray();
    } else {
        return;
    }
    // Text that does not parse gives a null document, which is not an object. As with the other
    // early returns, the earlier record is kept.
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isObject()) return;
    const QJsonObject object = document.object();
    const QJsonValue code = object.value("carbonKeyCode");
    const QJsonValue legacyModifiers = object.value("carbonModifiers");
    if (!code.isDouble() || !legacyModifiers.isDouble() || std::floor(code.toDouble()) != code.toDouble() ||
        std::floor(legacyModifiers.toDouble()) != legacyModifiers.toDouble()) {
        return;
    }
    const double codeValue = code.toDouble();
    if (codeValue < 0 || codeValue > 65535) {
        // It cannot name a key; the record stays for a later build to read.
        qCWarning(lc()) << "Legacy hotkey record has an unusable key code" << codeValue << "; left in place";
        return;
    }
    // The earlier record uses its own bit values, so each is mapped separately and unknown bits
    // are dropped. For example 0x900 is 0x800 + 0x100, which gives Option and Command, shown here
    // as Ctrl and Alt.
    const auto bits = static_cast<std::int64_t>(legacyModifiers.toDouble());
    ModifierFlags mods;
    if (bits & 0x100) mods |= modifiers::command;
    if (bits & 0x200) mods |= modifiers::shift;
    if (bits & 0x800) mods |= modifiers::option;
    if (bits & 0x1000) mods |= modifiers::control;
    // The new value is saved before the old record is removed, so an interruption between the two
    // steps does not lose the hotkey. The next run would then stop at the check at the top.
    save(KeyShortcut{murvo::keyCode(static_cast<std::uint16_t>(codeValue)), mods, {}}, hotkeyKey, defaults, center);
    defaults.remove(legacyKey);
}

// Built once and independent of the keyboard layout; keyName applies the layout on each call, so a
// layout change does not make this table stale.
const std::vector<std::pair<KeyCode, QString>>& KeyShortcut::keyNames() {
    static const std::vector<std::pair<KeyCode, QString>> table = [] {
        std::vector<std::pair<KeyCode, QString>> t;
        // The names are decoded as UTF-8 because the arrow keys are named by non-ASCII characters.
        auto add = [&](std::uint16_t code, const char* name) { t.emplace_back(murvo::keyCode(code), QString::fromUtf8(name)); };
        add(122, "F1"); add(120, "F2"); add(99, "F3"); add(118, "F4"); add(96, "F5"); add(97, "F6"); add(98, "F7");
        add(100, "F8"); add(101, "F9"); add(109, "F10"); add(103, "F11"); add(111, "F12"); add(105, "F13");
        add(107, "F14"); add(113, "F15"); add(106, "F16"); add(64, "F17"); add(79, "F18"); add(80, "F19"); add(90, "F20");
        // The keys at these places are labelled Backspace and Delete on this desktop's keyboards.
        add(63, "Fn"); add(49, "Space"); add(36, "Return"); add(48, "Tab"); add(51, "Backspace"); add(117, "Delete");
        add(53, "Esc"); add(115, "Home"); add(119, "End"); add(116, "Page Up"); add(121, "Page Down");
        add(123, "←"); add(124, "→"); add(126, "↑"); add(125, "↓");
        add(0, "A"); add(11, "B"); add(8, "C"); add(2, "D"); add(14, "E"); add(3, "F"); add(5, "G"); add(4, "H");
        add(34, "I"); add(38, "J"); add(40, "K"); add(37, "L"); add(46, "M"); add(45, "N"); add(31, "O"); add(35, "P");
        add(12, "Q"); add(15, "R"); add(1, "S"); add(17, "T"); add(32, "U"); add(9, "V"); add(13, "W"); add(7, "X");
        add(16, "Y"); add(6, "Z");
        add(29, "0"); add(18, "1"); add(19, "2"); add(20, "3"); add(21, "4"); add(23, "5"); add(22, "6"); add(26, "7");
        add(28, "8"); add(25, "9");
        add(27, "-"); add(24, "="); add(33, "["); add(30, "]"); add(42, "\\"); add(41, ";"); add(39, "'"); add(43, ",");
        add(47, "."); add(44, "/"); add(50, "`");
        return t;
    }();
    return table;
}

// These codes start at 130, above the highest in keyNames (126), so the two tables never compete
// for a key.
const std::vector<std::pair<KeyCode, QString>>& KeyShortcut::mediaKeyNames() {
    static const std::vector<std::pair<KeyCode, QString>> table = [] {
        std::vector<std::pair<KeyCode, QString>> t;
        auto add = [&](std::uint16_t code, const char* name) { t.emplace_back(murvo::keyCode(code), QString::fromUtf8(name)); };
        add(130, "Search"); add(131, "App Launcher"); add(144, "Brightness Up"); add(145, "Brightness Down");
        add(160, "Window Overview"); add(161, "Show Desktop"); add(162, "Dictation"); add(163, "Do Not Disturb");
        add(176, "Play"); add(177, "Pause");
        add(179, "Fast Forward"); add(180, "Rewind"); add(181, "Next Track"); add(182, "Previous Track");
        add(183, "Stop"); add(205, "Play/Pause"); add(226, "Mute"); add(233, "Volume Up"); add(234, "Volume Down");
        return t;
    }();
    return table;
}

std::vector<std::pair<KeyCode, QString>> KeyShortcut::sideModifierNames() {
    // Only the side word is translated; the key names stay the same in every language.
    const QString left = tr("Left");
    const QString right = tr("Right");
    return {
        {murvo::keyCode(59), left + " Super"},  {murvo::keyCode(62), right + " Super"}, {murvo::keyCode(58), left + " Alt"},
        {murvo::keyCode(61), right + " Alt"},   {murvo::keyCode(56), left + " Shift"},  {murvo::keyCode(60), right + " Shift"},
        {murvo::keyCode(55), left + " Ctrl"},   {murvo::keyCode(54), right + " Ctrl"},
    };
}

// Works from flags, which do not say which side was pressed, so the names carry no Left or Right.
// Command with Shift gives "Ctrl", "Shift".
QStringList KeyShortcut::modifierNames(ModifierFlags mods) {
    QStringList names;
    if (mods.intersects(modifiers::command)) names << QStringLiteral("Ctrl");
    if (mods.intersects(modifiers::option)) names << QStringLiteral("Alt");
    if (mods.intersects(modifiers::shift)) names << QStringLiteral("Shift");
    if (mods.intersects(modifiers::control)) names << QStringLiteral("Super");
    return names;
}

// Looks in the side modifiers, the named keys and the media keys in turn, then asks the layout,
// and finally falls back to the number, so the result is never missing. Code 200 is in no table:
// it shows the layout's label, or "Key200" if there is none.
QString KeyShortcut::keyName(KeyCode code) {
    for (const auto& [c, name] : sideModifierNames()) {
        if (c == code) return name;
    }
    for (const auto& [c, name] : keyNames()) {
        if (c != code) continue;
        // A key that prints a character is named by what the layout in use prints on it: the
        // key the table calls Y is Z on a German keyboard. The table's name stands for a key
        // the layout leaves blank (a dead key, say).
        const bool printing = name.size() == 1 && name.at(0).unicode() < 0x80;
        if (printing) {
            if (auto label = KeyboardLayout::current().label(code)) return *label;
        }
        return name;
    }
    for (const auto& [c, name] : mediaKeyNames()) {
        if (c == code) return name;
    }
    if (auto label = KeyboardLayout::current().label(code)) return *label;
    return QStringLiteral("Key%1").arg(toInt(code));
}

QStringList KeyShortcut::displayParts(KeyCode code, ModifierFlags mods, const std::vector<KeyCode>& modifierKeyCodes) {
    QStringList parts;
    // Exact side keys, when present, replace the flags entirely; showing both would name the same
    // modifier twice. With 54 as the side key and D as the main key the parts are "Right Ctrl" and
    // "D".
    if (!modifierKeyCodes.empty()) {
        const auto names = sideModifierNames();
        // Follows the stored order of the keys, not the fixed order of modifierNames. A code that
        // is not a side modifier adds no part.
        for (KeyCode c : modifierKeyCodes) {
            for (const auto& [side, name] : names) {
                if (side == c) parts << name;
            }
        }
    } else {
        parts << modifierNames(mods);
    }
    parts << keyName(code);
    return parts;
}

QString KeyShortcut::displayText(const QStringList& parts) { return parts.join(QLatin1Char('+')); }

QString KeyShortcut::displayText() const { return displayText(displayParts()); }

// Callers must tell two results apart: nullopt means the mode keys are off, while an empty flag
// set means they are on and pressed with no modifier.
std::optional<ModifierFlags> modeSwitchModifierOf(const QString& setting) {
    if (setting == QLatin1String("off")) return std::nullopt;
    if (setting == QLatin1String("none")) return modifiers::none;
    if (setting == QLatin1String("control")) return modifiers::control;
    if (setting == QLatin1String("command")) return modifiers::command;
    if (setting == QLatin1String("shift")) return modifiers::shift;
    return modifiers::option;
}

}  // namespace murvo
