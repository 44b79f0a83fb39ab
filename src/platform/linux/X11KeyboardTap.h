#pragma once

#include "platform/Clock.h"
#include "platform/KeyboardTap.h"
#include "platform/linux/X11KeyTable.h"

#include <QObject>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QSocketNotifier;

namespace murvo {

// The keyboard tap on X11. It keeps its own Xlib connection, read on the main thread:
// - every key is observed through XInput2 (2.2) raw key events on the root window;
// - captured keys are taken with synchronous passive grabs (with the Caps Lock / Num Lock
//   variants) that exist only while captured. A captured press freezes the keyboard until
//   XAllowEvents answers it with the handler's verdict: replay to the focused window on "pass",
//   swallow on "consume" (the rest of that press, release included, then comes to the grab).
//   A key stroke can reach us twice, as a raw event and through a grab; the twin (same key,
//   direction and server time) gets the verdict of the first report and is not handled again.
//   While our own grab is active the server sends no raw events, so the grab's events stand in;
// - own posts go through XTest with a per-key mark that the matching raw event (from the
//   XTest device) consumes, and with the program's grab on that key lifted around the post.
class X11KeyboardTap final : public QObject, public KeyboardTap {
    Q_OBJECT
public:
    explicit X11KeyboardTap(Clock& clock = defaultClock());
    ~X11KeyboardTap() override;

    bool start(Handler handler) override;
    void stop() override;
    Liveness liveness() const override;
    bool inputAccessAvailable() const override;
    void setCaptures(const CaptureSet& captures) override;
    void postKey(KeyCode code, bool down) override;
    ModifierFlags heldModifiers() const override { return heldFlags(); }
    bool capturedKeyHeld() const override;

    struct Connection;

private:
    struct Grab {
        X11KeyCode key;
        X11ModifierState state;
        bool operator<(const Grab& o) const {
            return std::pair(static_cast<unsigned>(key), static_cast<unsigned>(state)) <
                   std::pair(static_cast<unsigned>(o.key), static_cast<unsigned>(o.state));
        }
    };

    void processPending();
    KeyVerdict feed(bool down, unsigned int keycode, unsigned long serverTime, bool repeatFlag, bool fromXTest);
    void applyCaptures();
    void grab(const Grab& g);
    void ungrab(const Grab& g);
    bool keyIsGrabbed(X11KeyCode key) const;
    ModifierFlags heldFlags() const;
    void scheduleProcessing();
    void markDead();
    std::optional<X11KeyCode> lendKey(unsigned long keysym);
    void returnLentKey();

    Clock& clock_;
    std::unique_ptr<Connection> connection_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::shared_ptr<std::atomic<bool>> alive_;
    Handler handler_;
    CaptureSet wanted_;
    std::set<Grab> grabbed_;
    bool keyboardGrabbed_ = false;
    bool processing_ = false;
    bool capturesDirty_ = false;
    std::set<unsigned int> held_;
    // When each own post not yet seen back was made, per X key code.
    std::map<unsigned int, std::deque<MonoTime>> ownPending_;
    struct Seen {
        bool down;
        unsigned int key;
        unsigned long time;
        KeyVerdict verdict;
    };
    // The last key strokes handled, to recognise the second report of the same stroke.
    std::deque<Seen> recent_;
    // A key code lent a keysym the layout lacks, while chords that need it are posted, and the
    // timer that gives it back once they have been read.
    std::optional<X11KeyCode> lentKey_;
    unsigned long lentKeysym_ = 0;
    std::unique_ptr<Timer> lendTimer_;
};

}  // namespace murvo
