#pragma once

#include "platform/Clock.h"
#include "platform/KeyCodes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace murvo {

enum class KeyEventType { keyDown, keyUp, flagsChanged };

// One key event of the login session, in the program's key-code model. A modifier key going
// down or up is a flagsChanged event whose flags are the state after it.
struct KeyEvent {
    KeyEventType type = KeyEventType::keyDown;
    KeyCode code = keycodes::unknown;
    ModifierFlags flags;
    bool autorepeat = false;
    // The program posted this event itself (postKey); hotkey logic lets it pass untouched.
    bool ownPost = false;
    MonoTime time;
};

enum class KeyVerdict { pass, consume };

// A key the tap must be able to withhold from the focused application: the key with exactly
// these modifiers (Caps Lock and Num Lock do not matter).
struct KeyCapture {
    KeyCode code = keycodes::unknown;
    ModifierFlags modifiers;
    friend bool operator==(const KeyCapture&, const KeyCapture&) = default;
};

// Everything the hotkey logic may want to withhold right now. Keys outside it always reach
// the focused application whatever the verdict; keys inside it reach it only when the verdict
// for that very event is "pass". wholeKeyboard withholds every key (the shortcut recorder).
struct CaptureSet {
    std::vector<KeyCapture> keys;
    bool wholeKeyboard = false;
    friend bool operator==(const CaptureSet&, const CaptureSet&) = default;
};

// The session-wide keyboard tap: sees every key of the session and withholds the captured ones
// the handler consumes. Main thread only, except where noted.
class KeyboardTap {
public:
    using Handler = std::function<KeyVerdict(const KeyEvent&)>;
    // Cleared when a started tap stops or dies; readable from any thread.
    using Liveness = std::shared_ptr<const std::atomic<bool>>;

    virtual ~KeyboardTap() = default;

    // Starts observing; the handler is called on the main thread for every event and must
    // answer at once. False when the desktop refuses (no display, no input extension).
    virtual bool start(Handler handler) = 0;
    virtual void stop() = 0;
    // The liveness flag of the running tap, or null when none runs.
    virtual Liveness liveness() const = 0;
    // Whether this program may observe and take keys at all. Thread-safe; may block briefly.
    virtual bool inputAccessAvailable() const = 0;

    virtual void setCaptures(const CaptureSet& captures) = 0;
    // Posts one key event as the program's own: the tap reports it with ownPost set, and the
    // program's own capture of that key is lifted while it is posted so it reaches the focused
    // application.
    virtual void postKey(KeyCode code, bool down) = 0;
    // The modifiers of the session's keyboard held right now, as far as the running tap has
    // seen them (none while it is stopped). Synthetic chords wait for these to be released:
    // the desktop mixes held modifiers into posted keys.
    virtual ModifierFlags heldModifiers() const = 0;
    // Whether a key this tap captures is held right now. While it is, the desktop hands every
    // key to the tap (a key capture stays active until its key is released), so posted keys
    // would reach no application.
    virtual bool capturedKeyHeld() const { return false; }
};

// The desktop's tap (X11). Never null; it may refuse to start.
std::unique_ptr<KeyboardTap> createDesktopKeyboardTap();

}  // namespace murvo
