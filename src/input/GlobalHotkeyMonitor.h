#pragma once

#include "input/HotkeyHoldPhase.h"
#include "input/KeyShortcut.h"
#include "platform/KeyboardTap.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace murvo {

// Watches every key of the session through the keyboard tap and turns the dictation hotkey
// into taps and hold phases. While a dictation runs it also takes Esc, Return / keypad Enter
// and the mode keys, and it lends the whole keyboard to the shortcut recorder. The program's
// own posted keys pass untouched.
//
// Everything runs on the main thread. The tap asks for a verdict on every event; only the
// Enter handler is called inside that question, every other callback is posted to a later
// turn of the main loop in event order. The keys the tap must be able to withhold are kept in
// step with the callbacks: they are captured only while armed.
class GlobalHotkeyMonitor : public QObject {
    Q_OBJECT
public:
    explicit GlobalHotkeyMonitor(KeyboardTap& tap, Clock& clock = defaultClock(), QObject* parent = nullptr);
    ~GlobalHotkeyMonitor() override;

    // The monitor whose tap was started last, while it runs.
    static GlobalHotkeyMonitor* current();

    bool startEventTap();
    void stopEventTap();
    void stop();
    void resetPressState();
    bool tapRunning() const { return tapRunning_; }
    // The tap, for posting the program's own keys (KeyboardTap::postKey).
    KeyboardTap& tap() { return tap_; }
    KeyboardTap::Liveness tapLiveness() const;

    const KeyShortcut& shortcut() const { return shortcut_; }
    void setShortcut(const KeyShortcut& shortcut);

    std::function<void(MonoTime)> onTrigger;
    std::function<void(HotkeyHoldPhase)> onHold;
    Duration holdThreshold = std::chrono::milliseconds(300);

    // A second slot for silent input. The hotkey manager always leaves it empty, and while it
    // is empty nothing happens for it.
    std::optional<KeyShortcut> silentShortcut;
    std::function<void()> onSilentTrigger;

    // Hooks of the dictation pipeline and the shortcut recorder. Each setter re-arms the keys
    // the tap captures.
    void setOnEscPressed(std::function<void()> handler);
    // Called synchronously with whether Command (Ctrl here) is held; answers whether the key
    // is taken (then its repeats and key-up are taken too).
    void setOnEnterPressed(std::function<bool(bool)> handler);
    void setModeSwitch(ModifierFlags mask, bool enabled);
    void setOnModeIndexPressed(std::function<void(int)> handler);
    void setOnAutoModePressed(std::function<void()> handler);
    void setOnRawKeyEvent(std::function<void(KeyCode, ModifierFlags, KeyEventType)> handler);
    void setSuppressUntilKeyUp(bool suppress);
    bool suppressUntilKeyUp() const { return suppressUntilKeyUp_; }
    ModifierFlags modeSwitchModifierMask() const { return modeSwitchMask_; }
    bool modeSwitchEnabled() const { return modeSwitchEnabled_; }

    // Whether `code` with exactly `mods` is a mode key when the mode keys use `mask`: the
    // top-row digits 1-9 pick a mode, A goes back to the automatic one.
    static bool isModeKey(KeyCode code, ModifierFlags mods, ModifierFlags mask);

    // What the tap is asked to capture in the current state.
    CaptureSet desiredCaptures() const;

    // One event of the tap. Public for the tap's handler and for tests.
    KeyVerdict handleTapEvent(const KeyEvent& event);

private:
    bool abortHoldIfNeeded(bool otherKeyAlreadySeen, bool exempt);
    void armHoldTimer();
    void cancelHoldTimer();
    void holdTimerFired();
    void finishPress(bool fire);
    void comboReleased();
    std::optional<KeyVerdict> handleEnterKey(const KeyEvent& event, ModifierFlags mods);
    std::optional<bool> classifyEnterPress(KeyCode code, ModifierFlags mods) const;
    bool isMonitorKey(const KeyEvent& event, ModifierFlags mods) const;
    bool escAccepted(KeyCode code, ModifierFlags mods) const;
    bool modeKeyAccepted(KeyCode code, ModifierFlags mods) const;
    ModifierFlags hotkeyHeldFlags() const;
    void emitPhase(HotkeyHoldPhase phase);
    void postTrigger(MonoTime time);
    void updateCaptures();

    KeyboardTap& tap_;
    Clock& clock_;
    KeyShortcut shortcut_ = KeyShortcut::recordingDefault();

    std::function<void()> onEscPressed_;
    std::function<bool(bool)> onEnterPressed_;
    std::set<KeyCode> swallowedEnterKeyCodes_;
    ModifierFlags modeSwitchMask_;
    bool modeSwitchEnabled_ = false;
    std::function<void(int)> onModeIndexPressed_;
    std::function<void()> onAutoModePressed_;
    std::function<void(KeyCode, ModifierFlags, KeyEventType)> onRawKeyEvent_;
    bool suppressUntilKeyUp_ = false;

    bool fnIsDown_ = false;
    MonoTime pressTime_;
    bool otherKeyWhileFnDown_ = false;
    bool modifierKeyIsDown_ = false;
    bool otherKeyWhileModifierDown_ = false;
    std::unique_ptr<Timer> holdTimer_;
    bool holdBegan_ = false;
    bool comboIsDown_ = false;
    bool comboHeld_ = false;
    bool comboInterrupted_ = false;

    bool tapRunning_ = false;
    CaptureSet appliedCaptures_;
};

}  // namespace murvo
