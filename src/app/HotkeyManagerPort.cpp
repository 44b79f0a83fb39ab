/*
 * Converts what the hotkey manager reports into the shell's types and passes it to the shell's
 * callbacks. setCallbacks replaces the manager's handlers, so call it before start or early key
 * events miss the shell. The manager is held by reference and must outlive this object.
 */
#include "app/HotkeyManagerPort.h"

#include "input/HotkeyManager.h"

namespace murvo {

namespace {

// The hold adapters rebuild a MonoTime from this count as nanoseconds, so both sides must keep the
// same unit.
quint64 hostTicks(MonoTime time) { return static_cast<quint64>(time.sinceOrigin.count()); }

HotkeyHold shellHold(const HotkeyHoldPhase& phase) {
    switch (phase.kind) {
    case HotkeyHoldPhase::Kind::began: return {HotkeyHold::Phase::Began, hostTicks(phase.pressTime)};
    case HotkeyHoldPhase::Kind::pressed: return {HotkeyHold::Phase::Pressed, 0};
    case HotkeyHoldPhase::Kind::ended: return {HotkeyHold::Phase::Ended, 0};
    case HotkeyHoldPhase::Kind::aborted: return {HotkeyHold::Phase::Aborted, 0};
    }
    // Reached only if the kind is none of the listed values; it is then reported as an aborted
    // hold.
    return {HotkeyHold::Phase::Aborted, 0};
}

}  // namespace

HotkeyManagerPort::HotkeyManagerPort(HotkeyManager& manager) : manager_(manager) {}

void HotkeyManagerPort::setCallbacks(HotkeyCallbacks callbacks) {
    manager_.onToggleRecording = [toggle = std::move(callbacks.onToggleRecording)](MonoTime time) {
        // The wrapper itself is always set, so an empty shell callback has to be caught here.
        if (toggle) toggle(hostTicks(time));
    };
    manager_.onHold = [hold = std::move(callbacks.onHold)](HotkeyHoldPhase phase) {
        if (hold) hold(shellHold(phase));
    };
    manager_.onToggleSilentInput = std::move(callbacks.onToggleSilentInput);
    manager_.onHotkeyUnavailable = std::move(callbacks.onHotkeyUnavailable);
    manager_.onHotkeyRecovered = std::move(callbacks.onHotkeyRecovered);
}

void HotkeyManagerPort::start() { manager_.start(); }

bool HotkeyManagerPort::hotkeyUnavailable() const { return manager_.hotkeyUnavailable(); }

bool HotkeyManagerPort::watchesSilentInputShortcut() const { return manager_.watchesSilentInputShortcut(); }

}  // namespace murvo
