#pragma once

#include "platform/KeyboardTap.h"

#include <optional>
#include <vector>

namespace murvo {

// A deterministic keyboard tap for tests. Tests type keys with press()/release(); the fake keeps
// the modifier state from the modifier keys it has seen, asks the handler, and records what
// the focused application would have received. Like the desktop, it withholds only keys that
// the capture set covers: a consumed key outside it still reaches the application and is
// recorded as a leak.
class FakeKeyboardTap final : public KeyboardTap {
public:
    explicit FakeKeyboardTap(Clock& clock) : clock_(clock) {}

    bool start(Handler handler) override;
    void stop() override;
    Liveness liveness() const override { return alive_; }
    bool inputAccessAvailable() const override { return accessAvailable.load(); }
    void setCaptures(const CaptureSet& captures) override { captures_ = captures; ++captureChanges; }
    void postKey(KeyCode code, bool down) override;
    ModifierFlags heldModifiers() const override { return heldFlags(); }
    // A withheld press keeps the rest of its stroke withheld, as a desktop key capture does.
    bool capturedKeyHeld() const override { return !withheldPresses_.empty(); }

    // What a test controls.
    bool refuseStart = false;
    std::atomic<bool> accessAvailable{true};
    // The tap dies silently (its liveness flag drops) while the program believes it runs.
    void kill();

    // Typing. A modifier key gives a flagsChanged event; the flags are those held after it.
    KeyVerdict press(KeyCode code);
    KeyVerdict release(KeyCode code);
    KeyVerdict repeat(KeyCode code);
    // press then release; answers the press's verdict.
    KeyVerdict tap(KeyCode code);

    struct Delivered {
        KeyEvent event;
        bool reachedApp = false;
    };
    const std::vector<Delivered>& history() const { return history_; }
    std::vector<KeyEvent> reachedApp() const;
    const std::vector<KeyEvent>& leaks() const { return leaks_; }
    void clearHistory() { history_.clear(); leaks_.clear(); }

    const CaptureSet& captures() const { return captures_; }
    bool isCaptured(KeyCode code, ModifierFlags flags) const;
    bool running() const { return running_; }
    int startCount = 0;
    int stopCount = 0;
    int captureChanges = 0;

private:
    KeyVerdict deliver(KeyEventType type, KeyCode code, bool autorepeat, bool own);
    ModifierFlags heldFlags() const;

    Clock& clock_;
    Handler handler_;
    bool running_ = false;
    std::shared_ptr<std::atomic<bool>> alive_;
    CaptureSet captures_;
    std::vector<KeyCode> held_;
    std::vector<Delivered> history_;
    std::vector<KeyEvent> leaks_;
    // The rest of a withheld press (its repeats and release) stays withheld, as under a grab.
    std::vector<KeyCode> withheldPresses_;
};

}  // namespace murvo
