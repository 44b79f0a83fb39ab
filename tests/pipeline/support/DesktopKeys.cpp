/*
 * Joins the desktop's keyboard tap to a hotkey monitor, which is stopped before either is
 * destroyed.
 */
#include "DesktopKeys.h"

#include "input/GlobalHotkeyMonitor.h"

namespace murvo::test {

DesktopKeys::DesktopKeys() : tap_(createDesktopKeyboardTap()), monitor_(std::make_unique<GlobalHotkeyMonitor>(*tap_)) {}

DesktopKeys::~DesktopKeys() { monitor_->stop(); }

bool DesktopKeys::start() { return monitor_->startEventTap(); }

}  // namespace murvo::test
