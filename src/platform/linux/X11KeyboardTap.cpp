#include "platform/linux/X11KeyboardTap.h"

#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/linux/X11InputExtensions.h"
#include "platform/linux/X11KeyLayout.h"

#include <QSocketNotifier>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <cstring>
#include <mutex>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "GlobalHotkeyMonitor")

// How long a lent key keeps its keysym after the last post that used it.
constexpr Duration kLendTime = std::chrono::seconds(2);

// Xlib reports protocol errors through one process-wide handler whose default exits the
// process. Ours records errors of the tap's connections (a grab another client holds fails
// with BadAccess) and hands any other connection's errors to the previous handler.
std::mutex gDisplaysMutex;
std::set<Display*> gOurDisplays;
XErrorHandler gPreviousErrorHandler = nullptr;
int gLastErrorCode = 0;

int onXError(Display* display, XErrorEvent* error) {
    {
        std::lock_guard lock(gDisplaysMutex);
        if (!gOurDisplays.count(display)) {
            return gPreviousErrorHandler ? gPreviousErrorHandler(display, error) : 0;
        }
        gLastErrorCode = error->error_code;
    }
    qCWarning(lc()) << "X error" << int(error->error_code) << "on request" << int(error->request_code) << "."
                    << int(error->minor_code);
    return 0;
}

void installErrorHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        XInitThreads();
        gPreviousErrorHandler = XSetErrorHandler(onXError);
    });
}

void registerDisplay(Display* display) {
    std::lock_guard lock(gDisplaysMutex);
    gOurDisplays.insert(display);
}

void unregisterDisplay(Display* display) {
    std::lock_guard lock(gDisplaysMutex);
    gOurDisplays.erase(display);
}

// How long a posted key may take to come back from the server as an event.
constexpr Duration kOwnPostWindow = std::chrono::seconds(1);

// The lock-key variants every grab is made with: Caps Lock and Num Lock must not matter.
constexpr unsigned int kLockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

// Opens a connection and checks the extensions the tap needs. Null when any is missing.
Display* openCheckedDisplay(int* xiOpcode) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    registerDisplay(display);
    if (!hasKeyboardInputExtensions(display, xiOpcode)) {
        unregisterDisplay(display);
        closeInputExtensionDisplay(display);
        return nullptr;
    }
    return display;
}

}  // namespace

struct X11KeyboardTap::Connection {
    Display* display = nullptr;
    int xiOpcode = 0;
    int xtestKeyboard = -1;
    bool ioError = false;
};

namespace {
// A lost connection must not end the process: the tap just dies and the health check sees it.
void onIOErrorExit(Display*, void* userData) { static_cast<X11KeyboardTap::Connection*>(userData)->ioError = true; }
}  // namespace

X11KeyboardTap::X11KeyboardTap(Clock& clock) : clock_(clock), lendTimer_(clock.createTimer()) {
    installErrorHandler();
    lendTimer_->setCallback([this] { returnLentKey(); });
}

X11KeyboardTap::~X11KeyboardTap() { stop(); }

bool X11KeyboardTap::start(Handler handler) {
    if (connection_) return true;
    auto connection = std::make_unique<Connection>();
    connection->display = openCheckedDisplay(&connection->xiOpcode);
    if (!connection->display) return false;
    Display* display = connection->display;
    XSetIOErrorExitHandler(display, onIOErrorExit, connection.get());
    // A held key repeats. Without this the server reports each repeat to our grabs as a
    // release and a new press, and a key held to talk would start and stop dictations.
    Bool detectable = False;
    if (!XkbSetDetectableAutoRepeat(display, True, &detectable) || !detectable) {
        qCWarning(lc()) << "The X server cannot tell key repeats from new presses; a held hotkey may repeat";
    }

    // Only the XTest device's events can be the program's own posts.
    int count = 0;
    if (XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count)) {
        for (int i = 0; i < count; ++i) {
            if (devices[i].use == XISlaveKeyboard && std::strstr(devices[i].name, "XTEST")) {
                connection->xtestKeyboard = devices[i].deviceid;
            }
        }
        XIFreeDeviceInfo(devices);
    }

    unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(mask, XI_RawKeyPress);
    XISetMask(mask, XI_RawKeyRelease);
    XIEventMask eventMask{XIAllMasterDevices, sizeof(mask), mask};
    XISelectEvents(display, DefaultRootWindow(display), &eventMask, 1);

    // Keys already down when the tap starts still count for the modifier state.
    char keys[32] = {};
    XQueryKeymap(display, keys);
    held_.clear();
    for (unsigned int code = 8; code < 256; ++code) {
        if (keys[code / 8] & (1 << (code % 8))) held_.insert(code);
    }
    XSync(display, False);

    connection_ = std::move(connection);
    handler_ = std::move(handler);
    alive_ = std::make_shared<std::atomic<bool>>(true);
    notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(display), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { processPending(); });
    applyCaptures();
    scheduleProcessing();
    return true;
}

void X11KeyboardTap::stop() {
    if (!connection_) return;
    returnLentKey();
    notifier_.reset();
    if (alive_) alive_->store(false);
    alive_.reset();
    Display* display = connection_->display;
    unregisterDisplay(display);
    closeInputExtensionDisplay(display);  // drops every grab of this connection
    connection_.reset();
    grabbed_.clear();
    keyboardGrabbed_ = false;
    held_.clear();
    ownPending_.clear();
    recent_.clear();
    handler_ = nullptr;
}

KeyboardTap::Liveness X11KeyboardTap::liveness() const { return alive_; }

bool X11KeyboardTap::inputAccessAvailable() const {
    int opcode = 0;
    Display* display = openCheckedDisplay(&opcode);
    if (!display) return false;
    unregisterDisplay(display);
    closeInputExtensionDisplay(display);
    return true;
}

void X11KeyboardTap::setCaptures(const CaptureSet& captures) {
    wanted_ = captures;
    if (processing_) {
        capturesDirty_ = true;  // applied once the current event is answered
        return;
    }
    applyCaptures();
}

void X11KeyboardTap::applyCaptures() {
    capturesDirty_ = false;
    if (!connection_) return;
    Display* display = connection_->display;
    // Events the server made under the old grabs are handled under them.
    processPending();
    if (!connection_) return;

    std::set<Grab> wanted;
    for (const KeyCapture& capture : wanted_.keys) {
        auto key = toX11KeyCode(capture.code);
        if (!key) continue;
        wanted.insert(Grab{*key, toX11ModifierState(capture.modifiers)});
    }
    for (auto it = grabbed_.begin(); it != grabbed_.end();) {
        if (!wanted.count(*it)) {
            ungrab(*it);
            it = grabbed_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Grab& g : wanted) {
        if (grabbed_.insert(g).second) grab(g);
    }
    if (wanted_.wholeKeyboard && !keyboardGrabbed_) {
        keyboardGrabbed_ = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync,
                                          CurrentTime) == GrabSuccess;
        if (!keyboardGrabbed_) qCWarning(lc()) << "Could not take the whole keyboard";
    } else if (!wanted_.wholeKeyboard && keyboardGrabbed_) {
        XUngrabKeyboard(display, CurrentTime);
        keyboardGrabbed_ = false;
    }
    XSync(display, False);
    scheduleProcessing();
}

void X11KeyboardTap::grab(const Grab& g) {
    Display* display = connection_->display;
    {
        std::lock_guard lock(gDisplaysMutex);
        gLastErrorCode = 0;
    }
    for (unsigned int variant : kLockVariants) {
        XGrabKey(display, static_cast<int>(g.key), static_cast<unsigned int>(g.state) | variant,
                 DefaultRootWindow(display), False, GrabModeAsync, GrabModeSync);
    }
    XSync(display, False);
    std::lock_guard lock(gDisplaysMutex);
    if (gLastErrorCode == BadAccess) {
        qCWarning(lc()) << "Key" << static_cast<unsigned>(g.key) << "is held by another program; it cannot be withheld";
    }
}

void X11KeyboardTap::ungrab(const Grab& g) {
    Display* display = connection_->display;
    for (unsigned int variant : kLockVariants) {
        XUngrabKey(display, static_cast<int>(g.key), static_cast<unsigned int>(g.state) | variant,
                   DefaultRootWindow(display));
    }
}

bool X11KeyboardTap::capturedKeyHeld() const {
    for (unsigned int code : held_) {
        if (keyIsGrabbed(static_cast<X11KeyCode>(code))) return true;
    }
    return false;
}

bool X11KeyboardTap::keyIsGrabbed(X11KeyCode key) const {
    for (const Grab& g : grabbed_) {
        if (g.key == key) return true;
    }
    return false;
}

ModifierFlags X11KeyboardTap::heldFlags() const {
    ModifierFlags flags;
    for (unsigned int code : held_) {
        if (auto model = toKeyCode(static_cast<X11KeyCode>(code))) flags |= modifierFlagOfKey(*model);
    }
    return flags;
}

void X11KeyboardTap::postKey(KeyCode code, bool down) {
    if (!connection_) {
        qCWarning(lc()) << "Cannot post key" << toInt(code) << ": the keyboard tap is not running";
        return;
    }
    Display* display = connection_->display;
    std::optional<KeySym> missing;
    std::optional<X11KeyCode> key = postingKeyCode(display, code, &missing);
    if (missing) {
        if (const auto lent = lendKey(*missing)) key = lent;
    }
    // Given back a while after the last post that used it: the target looks the key up when it
    // reads the event, which may be after the post returns.
    if (key && lentKey_ && *key == *lentKey_) lendTimer_->startSingleShot(kLendTime);
    if (!key) {
        qCWarning(lc()) << "Cannot post key" << toInt(code) << ": no X key at that place";
        return;
    }
    const unsigned int x = static_cast<unsigned int>(*key);
    std::vector<Grab> lifted;
    for (const Grab& g : grabbed_) {
        if (g.key == *key) lifted.push_back(g);
    }
    for (const Grab& g : lifted) ungrab(g);
    ownPending_[x].push_back(clock_.monotonicNow());
    XTestFakeKeyEvent(display, x, down ? True : False, CurrentTime);
    XSync(display, False);  // the server has handled the key before the grab returns
    for (const Grab& g : lifted) grab(g);
    XFlush(display);
    scheduleProcessing();
}

std::optional<X11KeyCode> X11KeyboardTap::lendKey(unsigned long keysym) {
    if (lentKey_) return lentKeysym_ == keysym ? lentKey_ : std::nullopt;
    Display* display = connection_->display;
    const std::optional<X11KeyCode> spare = spareKeyCode(display);
    if (!spare) return std::nullopt;
    KeySym lower = NoSymbol, upper = NoSymbol;
    XConvertCase(keysym, &lower, &upper);
    KeySym symbols[2] = {lower, upper};
    XChangeKeyboardMapping(display, static_cast<int>(*spare), 2, symbols, 1);
    XSync(display, False);
    lentKey_ = spare;
    lentKeysym_ = keysym;
    qCInfo(lc()).noquote() << QStringLiteral("No key of the layout gives %1; key %2 lends it while chords are posted")
                                  .arg(QString::fromLatin1(XKeysymToString(keysym)))
                                  .arg(static_cast<unsigned>(*spare));
    return lentKey_;
}

void X11KeyboardTap::returnLentKey() {
    lendTimer_->stop();
    if (!lentKey_) return;
    if (connection_) {
        KeySym none = NoSymbol;
        XChangeKeyboardMapping(connection_->display, static_cast<int>(*lentKey_), 1, &none, 1);
        XFlush(connection_->display);
    }
    lentKey_.reset();
    lentKeysym_ = 0;
}

void X11KeyboardTap::scheduleProcessing() {
    // XSync may have read events into Xlib's queue, where the socket notifier cannot see them.
    runLater(this, [this] { processPending(); });
}

void X11KeyboardTap::markDead() {
    if (alive_) alive_->store(false);
    notifier_.reset();
}

void X11KeyboardTap::processPending() {
    if (!connection_ || processing_ || !alive_ || !alive_->load()) return;
    Display* display = connection_->display;
    processing_ = true;
    while (connection_ && XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == GenericEvent && event.xcookie.extension == connection_->xiOpcode &&
            XGetEventData(display, &event.xcookie)) {
            if (event.xcookie.evtype == XI_RawKeyPress || event.xcookie.evtype == XI_RawKeyRelease) {
                const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
                const bool fromXTest = connection_->xtestKeyboard < 0 || raw->sourceid == connection_->xtestKeyboard;
                feed(event.xcookie.evtype == XI_RawKeyPress, static_cast<unsigned int>(raw->detail), raw->time,
                     (raw->flags & XIKeyRepeat) != 0, fromXTest);
            }
            XFreeEventData(display, &event.xcookie);
        } else if (event.type == KeyPress || event.type == KeyRelease) {
            // Keys that reach us through our grabs. While our own grab is active the server sends
            // us no raw events, so these are the only report of those keys; otherwise they are
            // twins of raw events already handled.
            const bool down = event.type == KeyPress;
            const KeyVerdict verdict = feed(down, event.xkey.keycode, event.xkey.time, false, false);
            if (down) {
                // Ignored by the server unless the keyboard is frozen for us, so always safe.
                XAllowEvents(display, verdict == KeyVerdict::consume ? AsyncKeyboard : ReplayKeyboard, CurrentTime);
                XFlush(display);
            }
        }
    }
    processing_ = false;
    if (connection_ && connection_->ioError) {
        qCWarning(lc()) << "Lost the X connection of the keyboard tap";
        markDead();
        return;
    }
    if (connection_ && capturesDirty_) applyCaptures();
}

KeyVerdict X11KeyboardTap::feed(bool down, unsigned int x, unsigned long serverTime, bool repeatFlag, bool fromXTest) {
    // The raw event and the grab's event of one key stroke carry the same server time, and the
    // second report always comes before the key's next stroke: a press twin finds the key still
    // down, a release twin finds it up. That tells twins from two strokes within one millisecond.
    const bool keyDown = held_.count(x) > 0;
    for (auto it = recent_.rbegin(); it != recent_.rend(); ++it) {
        if (it->key != x) continue;
        if (it->down == down && it->time == serverTime && keyDown == down) return it->verdict;
        break;  // only the key's latest stroke can have a twin still to come
    }

    // A second release of a key that is already up reports nothing new.
    if (!down && !held_.count(x)) return KeyVerdict::pass;
    const bool repeat = down && (repeatFlag || held_.count(x));
    if (down) {
        held_.insert(x);
    } else {
        held_.erase(x);
    }

    bool own = false;
    if (fromXTest) {
        auto it = ownPending_.find(x);
        if (it != ownPending_.end()) {
            // A mark whose event never showed up (it went to a grab) must not claim a later key.
            const MonoTime now = clock_.monotonicNow();
            while (!it->second.empty() && now - it->second.front() > kOwnPostWindow) it->second.pop_front();
            if (!it->second.empty()) {
                own = true;
                it->second.pop_front();
            }
            if (it->second.empty()) ownPending_.erase(it);
        }
    }

    KeyEvent event;
    // Media and system keys are known by what they produce, other keys by their place.
    const auto media = mediaKeyCode(XkbKeycodeToKeysym(connection_->display, static_cast<::KeyCode>(x), 0, 0));
    event.code = media ? *media : toKeyCode(static_cast<X11KeyCode>(x)).value_or(keycodes::unknown);
    const bool modifierKey = !modifierFlagOfKey(event.code).empty() || event.code == keycodes::capsLock;
    event.type = modifierKey ? KeyEventType::flagsChanged : (down ? KeyEventType::keyDown : KeyEventType::keyUp);
    event.flags = heldFlags();
    event.autorepeat = repeat;
    event.ownPost = own;
    event.time = clock_.monotonicNow();

    const KeyVerdict verdict = handler_ ? handler_(event) : KeyVerdict::pass;
    recent_.push_back(Seen{down, x, serverTime, verdict});
    if (recent_.size() > 64) recent_.pop_front();
    return verdict;
}

std::unique_ptr<KeyboardTap> createDesktopKeyboardTap() { return std::make_unique<X11KeyboardTap>(); }

}  // namespace murvo
