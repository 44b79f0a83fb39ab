/*
 * Turns the keyboard tap's events into hotkey triggers, hold phases and calls for Esc, Enter and
 * mode keys, and decides for each event whether the application still gets it. The setters and the
 * press state determine which keys the tap is asked to capture, and handleTapEvent() then judges
 * each event against the current state. A press is tracked in flags shared with one hold timer,
 * which separates a short press from a hold. Apart from the Enter handler, whose answer is needed
 * at once, handlers are called through runLater.
 */
#include "input/GlobalHotkeyMonitor.h"

#include "platform/Log.h"
#include "platform/MainQueue.h"

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "GlobalHotkeyMonitor")

GlobalHotkeyMonitor* gCurrent = nullptr;

// Top-row digits 1..9 by key code; the 0 key is not a mode key.
std::optional<int> modeDigit(KeyCode code) {
    // The codes do not follow the digits: 23 is 5 and 22 is 6, so the digit cannot be computed
    // from the code.
    switch (toInt(code)) {
    case 18: return 1;
    case 19: return 2;
    case 20: return 3;
    case 21: return 4;
    case 23: return 5;
    case 22: return 6;
    case 26: return 7;
    case 28: return 8;
    case 25: return 9;
    default: return std::nullopt;
    }
}

bool isEnterKey(KeyCode code) { return code == keycodes::returnKey || code == keycodes::keypadEnter; }

// Every subset of `bits` (at most four bits, so at most sixteen sets).
std::vector<ModifierFlags> subsets(ModifierFlags bits) {
    std::vector<ModifierFlags> out{modifiers::none};
    for (ModifierFlags flag : {modifiers::shift, modifiers::control, modifiers::option, modifiers::command}) {
        if (!bits.intersects(flag)) continue;
        // The size is taken before the loop because push_back grows the list. Each flag doubles
        // it: for shift and control, {none} becomes {none, shift}, then {none, shift, control,
        // shift+control}.
        const size_t n = out.size();
        for (size_t i = 0; i < n; ++i) out.push_back(out[i] | flag);
    }
    return out;
}

}  // namespace

GlobalHotkeyMonitor::GlobalHotkeyMonitor(KeyboardTap& tap, Clock& clock, QObject* parent)
    : QObject(parent), tap_(tap), clock_(clock), holdTimer_(clock.createTimer()) {
    holdTimer_->setCallback([this] { holdTimerFired(); });
}

GlobalHotkeyMonitor::~GlobalHotkeyMonitor() { stop(); }

GlobalHotkeyMonitor* GlobalHotkeyMonitor::current() { return gCurrent; }

bool GlobalHotkeyMonitor::startEventTap() {
    if (tapRunning_) return true;
    gCurrent = this;
    const bool started = tap_.start([this](const KeyEvent& event) {
        // With no current monitor, an event that still arrives goes on to the application.
        if (!gCurrent) return KeyVerdict::pass;
        return handleTapEvent(event);
    });
    if (!started) {
        qCCritical(lc()) << "Failed to create the keyboard tap — the X input extensions may be missing";
        return false;
    }
    // Must be set before updateCaptures(), which does nothing while the tap is not running.
    // Settings made before the start are applied here.
    tapRunning_ = true;
    appliedCaptures_ = {};
    updateCaptures();
    qCInfo(lc()) << "Global hotkey monitor started";
    return true;
}

// Handlers, shortcut and mode settings survive, so a later startEventTap() works with them again.
void GlobalHotkeyMonitor::stopEventTap() {
    if (tapRunning_) {
        tap_.setCaptures({});
        tap_.stop();
    }
    tapRunning_ = false;
    appliedCaptures_ = {};
    suppressUntilKeyUp_ = false;
    swallowedEnterKeyCodes_.clear();
    resetPressState();
}

void GlobalHotkeyMonitor::stop() {
    // Read before stopEventTap() clears it, so that a second stop, such as the destructor's, logs
    // nothing.
    const bool wasRunning = tapRunning_;
    stopEventTap();
    if (gCurrent == this) gCurrent = nullptr;
    resetPressState();
    if (wasRunning) qCInfo(lc()) << "Global hotkey monitor stopped";
}

KeyboardTap::Liveness GlobalHotkeyMonitor::tapLiveness() const { return tapRunning_ ? tap_.liveness() : nullptr; }

// Forgets a press silently: neither ended nor aborted is emitted.
void GlobalHotkeyMonitor::resetPressState() {
    fnIsDown_ = false;
    otherKeyWhileFnDown_ = false;
    modifierKeyIsDown_ = false;
    otherKeyWhileModifierDown_ = false;
    cancelHoldTimer();
    holdBegan_ = false;
    comboIsDown_ = false;
    comboHeld_ = false;
    comboInterrupted_ = false;
}

void GlobalHotkeyMonitor::setShortcut(const KeyShortcut& shortcut) {
    shortcut_ = shortcut;
    updateCaptures();
}

// Whether a handler is set decides which keys are captured, so this setter and those below
// recompute the captures.
void GlobalHotkeyMonitor::setOnEscPressed(std::function<void()> handler) {
    onEscPressed_ = std::move(handler);
    updateCaptures();
}

void GlobalHotkeyMonitor::setOnEnterPressed(std::function<bool(bool)> handler) {
    onEnterPressed_ = std::move(handler);
    updateCaptures();
}

void GlobalHotkeyMonitor::setModeSwitch(ModifierFlags mask, bool enabled) {
    modeSwitchMask_ = mask & modifiers::mask;
    modeSwitchEnabled_ = enabled;
    updateCaptures();
}

void GlobalHotkeyMonitor::setOnModeIndexPressed(std::function<void(int)> handler) {
    onModeIndexPressed_ = std::move(handler);
    updateCaptures();
}

void GlobalHotkeyMonitor::setOnAutoModePressed(std::function<void()> handler) {
    onAutoModePressed_ = std::move(handler);
    updateCaptures();
}

void GlobalHotkeyMonitor::setOnRawKeyEvent(std::function<void(KeyCode, ModifierFlags, KeyEventType)> handler) {
    onRawKeyEvent_ = std::move(handler);
    updateCaptures();
}

void GlobalHotkeyMonitor::setSuppressUntilKeyUp(bool suppress) {
    suppressUntilKeyUp_ = suppress;
    updateCaptures();
}

// The modifiers that the held hotkey itself accounts for. Callers subtract them: while
// Control+Space is held, Control+Esc counts as plain Esc.
ModifierFlags GlobalHotkeyMonitor::hotkeyHeldFlags() const {
    ModifierFlags flags;
    if (modifierKeyIsDown_) flags |= modifierFlagOfKey(shortcut_.keyCode);
    if (comboIsDown_) flags |= shortcut_.modifiers & modifiers::mask;
    return flags;
}

CaptureSet GlobalHotkeyMonitor::desiredCaptures() const {
    CaptureSet set;
    set.wholeKeyboard = static_cast<bool>(onRawKeyEvent_) || suppressUntilKeyUp_;
    // Modifiers of the hotkey itself may be held with Esc and Return.
    ModifierFlags hotkeyFlags;
    if (shortcut_.shape() == KeyShortcut::Shape::modifierKey) hotkeyFlags = modifierFlagOfKey(shortcut_.keyCode);
    if (shortcut_.shape() == KeyShortcut::Shape::combination) hotkeyFlags = shortcut_.modifiers & modifiers::mask;
    // The modifiers of a combination can go up one by one, so each subset is captured. This is
    // wider than what is handled: Control+Esc without the hotkey held is captured too, but
    // escAccepted() turns it down.
    const auto hotkeySubsets = subsets(hotkeyFlags);
    auto add = [&set](KeyCode code, ModifierFlags mods) {
        const KeyCapture capture{code, mods};
        if (std::find(set.keys.begin(), set.keys.end(), capture) == set.keys.end()) set.keys.push_back(capture);
    };
    if (shortcut_.shape() == KeyShortcut::Shape::combination) add(shortcut_.keyCode, shortcut_.modifiers & modifiers::mask);
    if (onEscPressed_) {
        for (ModifierFlags mods : hotkeySubsets) add(keycodes::escape, mods);
    }
    if (onEnterPressed_) {
        for (KeyCode code : {keycodes::returnKey, keycodes::keypadEnter}) {
            for (ModifierFlags mods : hotkeySubsets) {
                add(code, mods);
                // Return with Command is a press of its own kind, see classifyEnterPress(). If the
                // hotkey already contains Command this repeats a pair, which add() drops.
                add(code, mods | modifiers::command);
            }
        }
    }
    if (modeSwitchEnabled_ && (onModeIndexPressed_ || onAutoModePressed_)) {
        // The nine digit codes have to stay in step with modeDigit().
        for (std::uint16_t code : {18, 19, 20, 21, 23, 22, 26, 28, 25, 0}) add(keyCode(code), modeSwitchMask_);
    }
    return set;
}

void GlobalHotkeyMonitor::updateCaptures() {
    if (!tapRunning_) return;
    CaptureSet wanted = desiredCaptures();
    // An unchanged set is not sent again, so setters can call this freely.
    if (wanted == appliedCaptures_) return;
    appliedCaptures_ = wanted;
    tap_.setCaptures(wanted);
}

void GlobalHotkeyMonitor::emitPhase(HotkeyHoldPhase phase) {
    // Reaches the monitor weakly and calls the handler current when it runs.
    runLater(this, [this, phase] {
        if (onHold) onHold(phase);
    });
}

void GlobalHotkeyMonitor::postTrigger(MonoTime time) {
    runLater(this, [this, time] {
        if (onTrigger) onTrigger(time);
    });
}

bool GlobalHotkeyMonitor::escAccepted(KeyCode code, ModifierFlags mods) const {
    return code == keycodes::escape && onEscPressed_ && (mods - hotkeyHeldFlags()).empty();
}

bool GlobalHotkeyMonitor::isModeKey(KeyCode code, ModifierFlags mods, ModifierFlags mask) {
    // The modifiers must match exactly: one more than the mask, and the key is left alone.
    return (mods & modifiers::mask) == (mask & modifiers::mask) && (modeDigit(code) || code == keycodes::a);
}

bool GlobalHotkeyMonitor::modeKeyAccepted(KeyCode code, ModifierFlags mods) const {
    return modeSwitchEnabled_ && (onModeIndexPressed_ || onAutoModePressed_) && isModeKey(code, mods, modeSwitchMask_);
}

// Whether the monitor itself has a use for this key. Such a key does not abort a hold that has
// begun, so Esc or Enter can be pressed while the hotkey is held.
bool GlobalHotkeyMonitor::isMonitorKey(const KeyEvent& event, ModifierFlags mods) const {
    if (escAccepted(event.code, mods)) return true;
    if (swallowedEnterKeyCodes_.count(event.code)) return true;
    if (isEnterKey(event.code) && onEnterPressed_ && classifyEnterPress(event.code, mods)) return true;
    return modeKeyAccepted(event.code, mods);
}

// The order of the stages matters: the raw hook and the suppression come before everything else,
// then the Fn or modifier press is tracked, then Esc, Enter and mode keys get their turn, and the
// combination comes last. Tracking does not end the handling of other keys, so an Esc during a
// hold still reaches its own stage.
KeyVerdict GlobalHotkeyMonitor::handleTapEvent(const KeyEvent& event) {
    // Comes before any state is touched, so these events cannot abort a hold or trigger anything.
    if (event.ownPost) return KeyVerdict::pass;

    const KeyCode code = event.code;
    const ModifierFlags mods = event.flags & modifiers::mask;
    const bool isDown = event.type == KeyEventType::keyDown;
    const bool isUp = event.type == KeyEventType::keyUp;
    const bool isFlags = event.type == KeyEventType::flagsChanged;

    // The shortcut recorder borrows the whole keyboard.
    if (onRawKeyEvent_) {
        // This branch returns before the suppression below could end, so it is ended here; left
        // set, it would go on swallowing keys after the recording.
        if (suppressUntilKeyUp_) {
            suppressUntilKeyUp_ = false;
            updateCaptures();
        }
        // Copied, so the event goes to the hook that was set when it arrived, even if that is
        // replaced before the call runs.
        auto hook = onRawKeyEvent_;
        const ModifierFlags flags = event.flags;
        const KeyEventType type = event.type;
        runLater(this, [hook, code, flags, type] { hook(code, flags, type); });
        return KeyVerdict::consume;
    }

    // Key-downs are swallowed up to and including the next key-up, whichever key that belongs to.
    // Modifier changes fall through, so the tracking below stays in step.
    if (suppressUntilKeyUp_) {
        if (isDown) return KeyVerdict::consume;
        if (isUp) {
            suppressUntilKeyUp_ = false;
            updateCaptures();
            return KeyVerdict::consume;
        }
    }

    const KeyShortcut::Shape shape = shortcut_.shape();

    if (shape == KeyShortcut::Shape::fnAlone) {
        if (isFlags && code == keycodes::fn) {
            const bool fnFlag = event.flags.intersects(modifiers::secondaryFn);
            // A press starts with pressed and then takes one of three ways: released early it
            // triggers, released after the threshold it gives began and ended, and another key
            // gives aborted.
            if (fnFlag && !fnIsDown_) {
                fnIsDown_ = true;
                pressTime_ = event.time;
                otherKeyWhileFnDown_ = false;
                holdBegan_ = false;
                emitPhase(HotkeyHoldPhase::pressed());
                armHoldTimer();
                return KeyVerdict::pass;
            }
            if (!fnFlag && fnIsDown_) {
                fnIsDown_ = false;
                finishPress(!otherKeyWhileFnDown_);
                return KeyVerdict::pass;
            }
        }
        // A key-up counts too: a letter held since before the press and released during it also
        // aborts. Codes from 127 up do not.
        if (fnIsDown_ && (isDown || isUp) && toInt(code) < 127) {
            if (abortHoldIfNeeded(otherKeyWhileFnDown_, isMonitorKey(event, mods))) otherKeyWhileFnDown_ = true;
        }
    }

    if (shape == KeyShortcut::Shape::modifierKey) {
        if (isFlags && code == shortcut_.keyCode) {
            // mods tells whether any modifier is down, not this one. With right Control down,
            // Shift down, right Control up, Shift up, the third event still carries Shift and
            // matches neither test; the fourth ends the press in the next branch.
            if (!mods.empty() && !modifierKeyIsDown_) {
                modifierKeyIsDown_ = true;
                pressTime_ = event.time;
                otherKeyWhileModifierDown_ = false;
                holdBegan_ = false;
                emitPhase(HotkeyHoldPhase::pressed());
                armHoldTimer();
                return KeyVerdict::pass;
            }
            if (mods.empty() && modifierKeyIsDown_) {
                modifierKeyIsDown_ = false;
                finishPress(!otherKeyWhileModifierDown_);
                return KeyVerdict::pass;
            }
        } else if (isFlags && modifierKeyIsDown_) {
            // Command may be on its way to Command+Return, so it must not end a hold that has
            // begun while an Enter handler is set.
            const bool exempt = onEnterPressed_ && (code == keycodes::rightCommand || code == keycodes::leftCommand);
            if (abortHoldIfNeeded(otherKeyWhileModifierDown_, exempt)) otherKeyWhileModifierDown_ = true;
            // When the last modifier goes up the hotkey is up too, even if its own release was
            // hidden behind the other modifier; otherwise the next press would be missed.
            if (mods.empty()) {
                modifierKeyIsDown_ = false;
                finishPress(!otherKeyWhileModifierDown_);
            }
        } else if ((isDown || isUp) && modifierKeyIsDown_) {
            if (abortHoldIfNeeded(otherKeyWhileModifierDown_, isMonitorKey(event, mods))) otherKeyWhileModifierDown_ = true;
        }
    }

    if (escAccepted(code, mods)) {
        if (isDown) {
            auto handler = onEscPressed_;
            runLater(this, [handler] { handler(); });
            return KeyVerdict::consume;
        }
        // The release is consumed as well, so the application does not get a key-up without its
        // key-down.
        if (isUp) return KeyVerdict::consume;
    }

    if (isEnterKey(code)) {
        // Without a verdict the event goes on to the stages below, so Enter can also be the key of
        // a combination.
        if (auto verdict = handleEnterKey(event, mods)) return *verdict;
    }

    if (modeKeyAccepted(code, mods) && !isFlags) {
        if (isDown) {
            if (auto digit = modeDigit(code)) {
                if (auto handler = onModeIndexPressed_) runLater(this, [handler, d = *digit] { handler(d); });
            } else if (auto handler = onAutoModePressed_) {
                runLater(this, [handler] { handler(); });
            }
        }
        return KeyVerdict::consume;
    }

    if (shape == KeyShortcut::Shape::combination && code == shortcut_.keyCode) {
        // Checked before the modifiers, because Control may go up before Space. That key-up no
        // longer matches the shortcut's modifiers, yet it has to end the press.
        if (isUp && comboIsDown_) comboReleased();
        if (mods == (shortcut_.modifiers & modifiers::mask)) {
            // Repeats are kept from the application without triggering again.
            if (isDown && event.autorepeat) return KeyVerdict::consume;
            if (isDown) {
                // Unlike Fn and a single modifier, a combination triggers on the way down; a long
                // press only adds ended on release.
                postTrigger(event.time);
                comboIsDown_ = true;
                comboHeld_ = false;
                comboInterrupted_ = false;
                armHoldTimer();
                return KeyVerdict::consume;
            }
            if (isUp) return KeyVerdict::consume;
            return KeyVerdict::pass;
        }
    }

    // Esc, Enter and mode keys that were consumed have returned above, so they do not interrupt
    // the hold.
    if (isDown && comboIsDown_) {
        comboInterrupted_ = true;
        cancelHoldTimer();
    }
    return KeyVerdict::pass;
}

std::optional<KeyVerdict> GlobalHotkeyMonitor::handleEnterKey(const KeyEvent& event, ModifierFlags mods) {
    const KeyCode code = event.code;
    if (event.type == KeyEventType::keyUp) {
        // A release shares the fate of its press. Codes are kept one by one, so Return and keypad
        // Enter do not affect each other.
        if (swallowedEnterKeyCodes_.erase(code)) return KeyVerdict::consume;
        return std::nullopt;
    }
    if (event.type != KeyEventType::keyDown) return std::nullopt;
    if (event.autorepeat) {
        if (swallowedEnterKeyCodes_.count(code)) return KeyVerdict::consume;
        // Holds whatever the modifiers are by now: if Control goes up first while Control+Return
        // is held, the repeats still do not reach the application.
        if (comboIsDown_ && shortcut_.shape() == KeyShortcut::Shape::combination && shortcut_.keyCode == code) {
            return KeyVerdict::consume;
        }
        return std::nullopt;
    }
    if (!onEnterPressed_) return std::nullopt;
    const auto command = classifyEnterPress(code, mods);
    if (!command) return std::nullopt;
    // Drops a leftover from a press whose key-up never came; otherwise the release would be
    // swallowed even if the handler declines this press.
    swallowedEnterKeyCodes_.erase(code);
    // Synchronous: the answer decides whether the key reaches the application.
    auto handler = onEnterPressed_;
    if (handler(*command)) {
        swallowedEnterKeyCodes_.insert(code);
        return KeyVerdict::consume;
    }
    return std::nullopt;
}

// False is a plain Enter, true is Enter with Command, and no value means the press is not for the
// Enter handler.
std::optional<bool> GlobalHotkeyMonitor::classifyEnterPress(KeyCode code, ModifierFlags mods) const {
    if (shortcut_.shape() == KeyShortcut::Shape::combination && shortcut_.keyCode == code) {
        // With Control+Return as hotkey, Control+Return is left to the combination stage, while
        // Return alone still counts as a plain Enter.
        if (comboIsDown_ || mods.contains(shortcut_.modifiers & modifiers::mask)) return std::nullopt;
    }
    const ModifierFlags rest = mods - hotkeyHeldFlags();
    if (rest.empty()) return false;
    if (rest == modifiers::command) return true;
    return std::nullopt;
}

// Returns true only when it aborts, and the caller then sets its flag, so aborted is emitted once
// per press. The exemption needs a begun hold: before the threshold even Esc aborts.
bool GlobalHotkeyMonitor::abortHoldIfNeeded(bool otherKeyAlreadySeen, bool exempt) {
    if (otherKeyAlreadySeen) return false;
    if (exempt && holdBegan_) return false;
    cancelHoldTimer();
    emitPhase(HotkeyHoldPhase::aborted());
    return true;
}

void GlobalHotkeyMonitor::armHoldTimer() {
    holdTimer_->startSingleShot(holdThreshold);
}

void GlobalHotkeyMonitor::cancelHoldTimer() { holdTimer_->stop(); }

void GlobalHotkeyMonitor::holdTimerFired() {
    if ((fnIsDown_ && !otherKeyWhileFnDown_) || (modifierKeyIsDown_ && !otherKeyWhileModifierDown_)) {
        holdBegan_ = true;
        // Carries the time of the key-down, not the later moment when the threshold passed.
        emitPhase(HotkeyHoldPhase::began(pressTime_));
    } else if (comboIsDown_ && !comboInterrupted_) {
        // Only noted, without a phase; comboReleased() decides on it.
        comboHeld_ = true;
    }
}

void GlobalHotkeyMonitor::finishPress(bool fire) {
    cancelHoldTimer();
    const bool began = holdBegan_;
    holdBegan_ = false;
    // The press was aborted and that phase is already out, so the release adds nothing.
    if (!fire) return;
    if (began) {
        emitPhase(HotkeyHoldPhase::ended());
    } else {
        // The hold never began, so this was a short press; it is reported with the time it went
        // down.
        postTrigger(pressTime_);
    }
}

void GlobalHotkeyMonitor::comboReleased() {
    cancelHoldTimer();
    const bool held = comboHeld_;
    const bool interrupted = comboInterrupted_;
    comboIsDown_ = false;
    comboHeld_ = false;
    comboInterrupted_ = false;
    // A short press stays quiet here because its trigger went out on key-down. A key pressed in
    // between withholds ended even after the threshold.
    if (held && !interrupted) emitPhase(HotkeyHoldPhase::ended());
}

}  // namespace murvo
