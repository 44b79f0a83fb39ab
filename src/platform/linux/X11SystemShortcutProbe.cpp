#include "platform/SystemShortcutProbe.h"

#include "platform/linux/X11KeyTable.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <mutex>
#include <set>

namespace murvo {

namespace {

// Xlib has one process-wide error handler. Ours notes errors of the probe's connections and
// hands everything else to the handler installed before it.
// Never destroyed: a probe still running on its worker when the program exits uses them.
std::mutex& gMutex = *new std::mutex;
std::set<Display*>& gProbeDisplays = *new std::set<Display*>;
XErrorHandler gPrevious = nullptr;
int gLastError = 0;

int onProbeError(Display* display, XErrorEvent* error) {
    {
        std::lock_guard lock(gMutex);
        if (gProbeDisplays.count(display)) {
            gLastError = error->error_code;
            return 0;
        }
    }
    return gPrevious ? gPrevious(display, error) : 0;
}

// Only one probe talks to the server at a time: the error slot is shared.
std::mutex gProbeRunMutex;

class X11SystemShortcutProbe final : public SystemShortcutProbe {
public:
    std::vector<ShortcutKey> takenShortcuts(const std::vector<ShortcutKey>& ownShortcuts) override {
        static std::once_flag once;
        std::call_once(once, [] {
            XInitThreads();
            gPrevious = XSetErrorHandler(onProbeError);
        });
        std::lock_guard run(gProbeRunMutex);
        Display* display = XOpenDisplay(nullptr);
        if (!display) return {};
        {
            std::lock_guard lock(gMutex);
            gProbeDisplays.insert(display);
        }
        const Window root = DefaultRootWindow(display);
        std::vector<ShortcutKey> taken;
        for (unsigned value = 0; value < 128; ++value) {
            const KeyCode code = keyCode(static_cast<std::uint16_t>(value));
            if (code == keycodes::fn || code == keycodes::capsLock || modifierFlagOfKey(code) != modifiers::none) continue;
            const auto x11 = toX11KeyCode(code);
            if (!x11) continue;
            for (std::uint64_t combo = 0; combo < 16; ++combo) {
                const ModifierFlags flags(combo << 17);
                const ShortcutKey key{code, flags};
                if (std::find(ownShortcuts.begin(), ownShortcuts.end(), key) != ownShortcuts.end()) continue;
                const auto state = static_cast<unsigned int>(toX11ModifierState(flags));
                {
                    std::lock_guard lock(gMutex);
                    gLastError = 0;
                }
                // A passive grab fails with BadAccess when another client holds the same key;
                // ours is released at once so no key press is ever taken by the probe.
                XGrabKey(display, static_cast<int>(*x11), state, root, False, GrabModeAsync, GrabModeAsync);
                XSync(display, False);
                int error = 0;
                {
                    std::lock_guard lock(gMutex);
                    error = gLastError;
                }
                if (error == BadAccess) {
                    taken.push_back(key);
                } else if (error == 0) {
                    XUngrabKey(display, static_cast<int>(*x11), state, root);
                }
            }
        }
        XSync(display, False);
        {
            std::lock_guard lock(gMutex);
            gProbeDisplays.erase(display);
        }
        XCloseDisplay(display);
        return taken;
    }
};

}  // namespace

std::unique_ptr<SystemShortcutProbe> createDesktopSystemShortcutProbe() {
    return std::make_unique<X11SystemShortcutProbe>();
}

}  // namespace murvo
