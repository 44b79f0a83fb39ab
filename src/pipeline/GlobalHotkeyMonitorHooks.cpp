/*
 * Passes the pipeline's key hooks and state queries on to a hotkey monitor, which is looked up
 * afresh on each call: the one given at construction, or else the current one. No hook is stored
 * here, so one set while no monitor exists is dropped and has to be set again once there is one.
 */
#include "pipeline/GlobalHotkeyMonitorHooks.h"

#include "input/GlobalHotkeyMonitor.h"

namespace murvo {

// Hooks go to the monitor even while its tap is down, so a clear is never lost; the pipeline
// asks isRunning() before it sets one.
GlobalHotkeyMonitor* GlobalHotkeyMonitorHooks::monitor() const {
    return monitor_ ? monitor_ : GlobalHotkeyMonitor::current();
}

bool GlobalHotkeyMonitorHooks::isRunning() const {
    GlobalHotkeyMonitor* current = monitor();
    return current && current->tapRunning();
}

bool GlobalHotkeyMonitorHooks::capturedKeyHeld() const {
    GlobalHotkeyMonitor* current = monitor();
    // The tap's key state is read only once the tap is known to run; without a monitor or a
    // running tap the answer is false.
    return current && current->tapRunning() && current->tap().capturedKeyHeld();
}

void GlobalHotkeyMonitorHooks::setOnEscPressed(std::function<void()> handler) {
    if (auto* current = monitor()) current->setOnEscPressed(std::move(handler));
}

void GlobalHotkeyMonitorHooks::setOnEnterPressed(std::function<bool(bool)> handler) {
    if (auto* current = monitor()) current->setOnEnterPressed(std::move(handler));
}

void GlobalHotkeyMonitorHooks::setModeSwitch(ModifierFlags mask, bool enabled) {
    if (auto* current = monitor()) current->setModeSwitch(mask, enabled);
}

void GlobalHotkeyMonitorHooks::setOnModeIndexPressed(std::function<void(int)> handler) {
    if (auto* current = monitor()) current->setOnModeIndexPressed(std::move(handler));
}

void GlobalHotkeyMonitorHooks::setOnAutoModePressed(std::function<void()> handler) {
    if (auto* current = monitor()) current->setOnAutoModePressed(std::move(handler));
}

}  // namespace murvo
