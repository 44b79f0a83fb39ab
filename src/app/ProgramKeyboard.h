#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace murvo {

class Clock;
class GlobalHotkeyMonitorHooks;
class HotkeyManager;
class HotkeyManagerPort;
class HotkeyMonitorHooks;
class HotkeyPort;
class KeyboardTap;
class NotificationCenter;
class UserDefaults;

// The program's keyboard: the hotkey manager on the desktop's tap, as the shell and the
// pipeline see it.
class ProgramKeyboard {
public:
    // On the desktop's tap, the program's clock, defaults and notification centre.
    ProgramKeyboard();
    ProgramKeyboard(std::unique_ptr<KeyboardTap> tap, Clock& clock, UserDefaults& defaults, NotificationCenter& center);
    ~ProgramKeyboard();

    HotkeyPort& hotkeys();
    HotkeyMonitorHooks& monitorHooks();
    // The desktop's keyboard tap, which also posts the program's own keys.
    KeyboardTap& tap();

    // A stored dictation shortcut's key labels joined; none when it does not decode.
    static std::optional<QString> shortcutDisplayText(const QByteArray& stored);
    // Reads the desktop's own shortcuts in the background.
    static void prefetchSystemHotkeys();

private:
    std::unique_ptr<HotkeyManager> manager_;
    std::unique_ptr<HotkeyManagerPort> port_;
    std::unique_ptr<GlobalHotkeyMonitorHooks> hooks_;
};

}  // namespace murvo
