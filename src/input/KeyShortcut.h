#pragma once

#include "platform/KeyCodes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace murvo {

class NotificationCenter;
class UserDefaults;

// A global hotkey: one main key, the modifiers held with it and, where the user chose them,
// the exact side-specific modifier keys. Key codes and flags are the program's own model
// (platform/KeyCodes.h); on this desktop Command is Ctrl, Option is Alt, Control is Super.
struct KeyShortcut {
    KeyCode keyCode = keycodes::fn;
    ModifierFlags modifiers;
    std::vector<KeyCode> modifierKeyCodes;

    friend bool operator==(const KeyShortcut&, const KeyShortcut&) = default;

    // The three kinds of hotkey the monitor tells apart.
    enum class Shape { fnAlone, modifierKey, combination };
    Shape shape() const;

    // The dictation hotkey when nothing is stored. This desktop never reports Fn, so it is
    // the key at Right Command's place, which is Right Ctrl.
    static KeyShortcut recordingDefault();
    // Shift+Option+Space (Shift+Alt+Space here).
    static KeyShortcut silentInputDefault();
    // Fn alone: what the stored default used to be; kept readable, it never fires here.
    static KeyShortcut fnAlone();

    // Fixed key-code sets.
    static const std::vector<KeyCode>& sideModifierKeyCodes();
    static const std::vector<KeyCode>& functionKeyCodes();
    static const std::vector<KeyCode>& reservedCommandKeyCodes();
    static const std::vector<KeyCode>& editingCommandKeyCodes();
    static bool isModifierKeyCode(KeyCode code);

    // Why a key combination may not become the recording hotkey.
    enum class RecordingRejection { needsModifier, editingShortcut, reservedAppShortcut };
    static std::optional<RecordingRejection> recordingRejection(KeyCode code, ModifierFlags modifiers);

    // The stored JSON form {"keyCode", "modifiers", "modifierKeyCodes"}; all three required.
    QByteArray toJson() const;
    static std::optional<KeyShortcut> fromJson(const QByteArray& json);

    // The shortcut stored under `key`, or `fallback`. An older dictionary-form value is
    // rewritten as JSON (which posts "hotkeyShortcutChanged").
    static KeyShortcut load(const QString& key, const KeyShortcut& fallback, UserDefaults& defaults,
                            NotificationCenter& center);
    static KeyShortcut load(const QString& key, const KeyShortcut& fallback);
    // Stores the JSON form and posts "hotkeyShortcutChanged".
    static void save(const KeyShortcut& shortcut, const QString& key, UserDefaults& defaults, NotificationCenter& center);
    static void save(const KeyShortcut& shortcut, const QString& key);
    // One-time conversion of the earlier shortcut library's record.
    static void migrateLegacyShortcut(UserDefaults& defaults, NotificationCenter& center);

    // Display: one text per key cap. Modifier names are the keys pressed here (Ctrl, Alt,
    // Shift, Super), in that order.
    static QStringList displayParts(KeyCode code, ModifierFlags modifiers, const std::vector<KeyCode>& modifierKeyCodes);
    QStringList displayParts() const { return displayParts(keyCode, modifiers, modifierKeyCodes); }
    // The parts as one text, joined with "+" ("Ctrl+Alt+D", "Right Ctrl").
    QString displayText() const;
    static QString displayText(const QStringList& parts);

    static QString keyName(KeyCode code);
    static const std::vector<std::pair<KeyCode, QString>>& keyNames();
    static const std::vector<std::pair<KeyCode, QString>>& mediaKeyNames();
    // Built on every call: "Left"/"Right" follow the interface language.
    static std::vector<std::pair<KeyCode, QString>> sideModifierNames();
    static QStringList modifierNames(ModifierFlags modifiers);
};

// The modifier the mode-switch keys are held with, from the "modeSwitchModifier" setting's text;
// none when the mode keys are off. "option", and any value this version does not know, is Alt.
std::optional<ModifierFlags> modeSwitchModifierOf(const QString& setting);

}  // namespace murvo
