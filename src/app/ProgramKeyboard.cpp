/*
 * Makes one hotkey manager and hands out views of it: a port over the manager, hooks over its
 * monitor, and the manager's tap. The references returned point into objects owned here, so they
 * hold only while this object lives.
 */
#include "app/ProgramKeyboard.h"

#include "app/HotkeyManagerPort.h"
#include "input/HotkeyManager.h"
#include "input/KeyShortcut.h"
#include "input/SystemHotkeys.h"
#include "pipeline/GlobalHotkeyMonitorHooks.h"

namespace murvo {

// Members are built in declaration order: the manager must exist before the port and the hooks
// point into it, and it is destroyed after both.
ProgramKeyboard::ProgramKeyboard()
    : manager_(std::make_unique<HotkeyManager>()),
      port_(std::make_unique<HotkeyManagerPort>(*manager_)),
      hooks_(std::make_unique<GlobalHotkeyMonitorHooks>(&manager_->monitor())) {}

ProgramKeyboard::ProgramKeyboard(std::unique_ptr<KeyboardTap> tap, Clock& clock, UserDefaults& defaults,
                                 NotificationCenter& center)
    : manager_(std::make_unique<HotkeyManager>(std::move(tap), clock, defaults, center)),
      port_(std::make_unique<HotkeyManagerPort>(*manager_)),
      hooks_(std::make_unique<GlobalHotkeyMonitorHooks>(&manager_->monitor())) {}

// Defined here because the header only forward-declares the owned types, and unique_ptr needs them
// complete to delete them.
ProgramKeyboard::~ProgramKeyboard() = default;

HotkeyPort& ProgramKeyboard::hotkeys() { return *port_; }

HotkeyMonitorHooks& ProgramKeyboard::monitorHooks() { return *hooks_; }

KeyboardTap& ProgramKeyboard::tap() { return manager_->tap(); }

std::optional<QString> ProgramKeyboard::shortcutDisplayText(const QByteArray& stored) {
    const auto shortcut = KeyShortcut::fromJson(stored);
    if (!shortcut) return std::nullopt;
    return shortcut->displayText();
}

void ProgramKeyboard::prefetchSystemHotkeys() { SystemHotkeys::shared().prefetch(); }

}  // namespace murvo
