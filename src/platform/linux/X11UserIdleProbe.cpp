/*
 * Tells how many seconds have passed since the last user input, as the X screen saver extension
 * reports it, over a connection opened by the first query and kept until destruction. A missing
 * display or extension, or a failed query, gives no value instead of zero.
 */
#include "platform/Log.h"
#include "platform/UserIdleProbe.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "UserIdleProbe")

class X11UserIdleProbe final : public UserIdleProbe {
public:
    ~X11UserIdleProbe() override {
        if (info_) XFree(info_);
        if (display_) XCloseDisplay(display_);
    }

    std::optional<double> secondsSinceLastInput() override {
        if (!open()) return std::nullopt;
        if (!XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), info_)) return std::nullopt;
        // The server counts in milliseconds: 1500 becomes 1.5.
        return double(info_->idle) / 1000.0;
    }

private:
    // Connects on first use; a desktop without the extension is asked only once.
    bool open() {
        if (display_ && info_) return true;
        // Reached with display_ possibly set but info_ null, which is why the test above needs
        // both.
        if (triedToOpen_) return false;
        triedToOpen_ = true;
        display_ = XOpenDisplay(nullptr);
        if (!display_) return false;
        int event = 0;
        int error = 0;
        if (!XScreenSaverQueryExtension(display_, &event, &error)) {
            qCInfo(lc()) << "The X server cannot tell how long the user has been idle";
            return false;
        }
        info_ = XScreenSaverAllocInfo();
        return info_ != nullptr;
    }

    Display* display_ = nullptr;
    XScreenSaverInfo* info_ = nullptr;
    bool triedToOpen_ = false;
};

}  // namespace

std::unique_ptr<UserIdleProbe> createUserIdleProbe() { return std::make_unique<X11UserIdleProbe>(); }

}  // namespace murvo
