/*
 * Simulates a keyboard tap in memory: typed and posted keys all go through deliver, which builds
 * the event, asks the handler for a verdict and works out whether the application would have
 * received the key. The list of held keys has to be updated before deliver runs, because the
 * event's flags are computed from it. The handler is asked only between start and stop; outside
 * that, keys pass and still enter the history.
 */
#include "platform/fake/FakeKeyboardTap.h"

#include <algorithm>

namespace murvo {

bool FakeKeyboardTap::start(Handler handler) {
    if (running_) return true;
    if (refuseStart) return false;
    handler_ = std::move(handler);
    running_ = true;
    // Each start makes a new flag, so whoever holds the flag of an earlier run keeps seeing that
    // run as ended.
    alive_ = std::make_shared<std::atomic<bool>>(true);
    ++startCount;
    return true;
}

void FakeKeyboardTap::stop() {
    if (!running_) return;
    running_ = false;
    handler_ = nullptr;
    if (alive_) alive_->store(false);
    alive_.reset();
    withheldPresses_.clear();
    ++stopCount;
}

// Leaves running_ and the handler in place, so start returns early without a new flag until stop
// has been called.
void FakeKeyboardTap::kill() {
    if (alive_) alive_->store(false);
}

void FakeKeyboardTap::postKey(KeyCode code, bool down) {
    deliver(down ? KeyEventType::keyDown : KeyEventType::keyUp, code, false, true);
}

KeyVerdict FakeKeyboardTap::press(KeyCode code) {
    // A second press without a release counts as autorepeat, and the key stays in held_ only once.
    const bool isRepeat = std::find(held_.begin(), held_.end(), code) != held_.end();
    if (!isRepeat) held_.push_back(code);
    return deliver(KeyEventType::keyDown, code, isRepeat, false);
}

KeyVerdict FakeKeyboardTap::release(KeyCode code) {
    held_.erase(std::remove(held_.begin(), held_.end(), code), held_.end());
    return deliver(KeyEventType::keyUp, code, false, false);
}

KeyVerdict FakeKeyboardTap::repeat(KeyCode code) { return deliver(KeyEventType::keyDown, code, true, false); }

KeyVerdict FakeKeyboardTap::tap(KeyCode code) {
    const KeyVerdict verdict = press(code);
    release(code);
    return verdict;
}

ModifierFlags FakeKeyboardTap::heldFlags() const {
    ModifierFlags flags;
    for (KeyCode code : held_) flags |= modifierFlagOfKey(code);
    return flags;
}

bool FakeKeyboardTap::isCaptured(KeyCode code, ModifierFlags flags) const {
    if (captures_.wholeKeyboard) return true;
    const ModifierFlags mods = flags & modifiers::mask;
    // The modifiers must match exactly: a capture of a key with no modifiers does not cover that
    // key with one held.
    return std::any_of(captures_.keys.begin(), captures_.keys.end(),
                       [&](const KeyCapture& c) { return c.code == code && c.modifiers == mods; });
}

KeyVerdict FakeKeyboardTap::deliver(KeyEventType type, KeyCode code, bool autorepeat, bool own) {
    KeyEvent event;
    const bool modifierKey = !modifierFlagOfKey(code).empty() || code == keycodes::capsLock || code == keycodes::fn;
    // Modifier keys never have type keyDown here, so they never enter withheldPresses_; only a
    // whole-keyboard capture withholds them.
    event.type = modifierKey ? KeyEventType::flagsChanged : type;
    event.code = code;
    event.flags = heldFlags();
    if (code == keycodes::fn && type == KeyEventType::keyDown) event.flags |= modifiers::secondaryFn;
    event.autorepeat = autorepeat;
    event.ownPost = own;
    event.time = clock_.monotonicNow();

    const KeyVerdict verdict = running_ && handler_ ? handler_(event) : KeyVerdict::pass;

    // What a grab-based desktop does: a press is withheld only when captured and consumed; the
    // rest of a withheld press follows it.
    bool withheld = false;
    auto rest = std::find(withheldPresses_.begin(), withheldPresses_.end(), code);
    if (running_ && event.type == KeyEventType::keyDown && !autorepeat) {
        withheld = verdict == KeyVerdict::consume && isCaptured(code, event.flags);
        if (withheld) withheldPresses_.push_back(code);
    } else if (rest != withheldPresses_.end()) {
        // Follows the press whatever the verdict now is: after a captured key's press is consumed,
        // its repeats are withheld even if the handler passes them, and its release is withheld
        // too and ends the entry.
        withheld = true;
        if (type == KeyEventType::keyUp) withheldPresses_.erase(rest);
    } else if (running_ && captures_.wholeKeyboard) {
        withheld = true;
    }
    if (own) withheld = false;  // own posts are made with the program's capture lifted
    if (verdict == KeyVerdict::consume && !withheld && !own) leaks_.push_back(event);
    history_.push_back({event, !withheld});
    return verdict;
}

std::vector<KeyEvent> FakeKeyboardTap::reachedApp() const {
    std::vector<KeyEvent> out;
    for (const Delivered& d : history_) {
        if (d.reachedApp) out.push_back(d.event);
    }
    return out;
}

}  // namespace murvo
