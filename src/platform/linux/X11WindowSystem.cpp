// The desktop's windows on X11 with an EWMH window manager: _NET_ACTIVE_WINDOW (trusted only
// while the manager's check window exists), _NET_CLIENT_LIST_STACKING, WM_CLASS, _NET_WM_PID.
// Without a manager the input focus stands in for the active window.
#include "platform/WindowSystem.h"

#include <QSocketNotifier>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <mutex>
#include <set>

namespace murvo {

namespace {

// Errors of our connections (a window that vanished between two requests) are expected and
// ignored; others go to whichever handler was there before.
std::mutex gErrorMutex;
std::set<Display*> gDisplays;
XErrorHandler gPrevious = nullptr;

int onXError(Display* display, XErrorEvent* error) {
    {
        std::lock_guard lock(gErrorMutex);
        if (gDisplays.count(display)) return 0;
    }
    return gPrevious ? gPrevious(display, error) : 0;
}

Display* openDisplay() {
    static std::once_flag once;
    std::call_once(once, [] {
        XInitThreads();
        gPrevious = XSetErrorHandler(onXError);
    });
    Display* display = XOpenDisplay(nullptr);
    if (display) {
        std::lock_guard lock(gErrorMutex);
        gDisplays.insert(display);
    }
    return display;
}

class X11WindowSystem final : public WindowSystem {
public:
    X11WindowSystem() { display_ = openDisplay(); }

    ~X11WindowSystem() override {
        setWatching(false);
        if (display_) XCloseDisplay(display_);
    }

    std::optional<DesktopWindow> activeWindow() override {
        std::lock_guard lock(mutex_);
        if (!display_) return std::nullopt;
        Window window = 0;
        if (managerRunning()) {
            auto values = cardinals(root(), atom("_NET_ACTIVE_WINDOW"), XA_WINDOW);
            if (!values.empty()) window = values.front();
        }
        if (!window) window = focusWindow();
        if (!window) return std::nullopt;
        return describe(window);
    }

    std::vector<DesktopWindow> windowsFrontToBack() override {
        std::lock_guard lock(mutex_);
        std::vector<DesktopWindow> result;
        if (!display_) return result;
        std::vector<unsigned long> stack;
        if (managerRunning()) stack = cardinals(root(), atom("_NET_CLIENT_LIST_STACKING"), XA_WINDOW);
        if (stack.empty()) stack = topLevelClients();
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display_, *it, &attributes) || attributes.map_state != IsViewable) continue;
            if (auto window = describe(*it)) result.push_back(*window);
        }
        return result;
    }

    std::vector<QRect> screens() override {
        std::lock_guard lock(mutex_);
        if (!display_) return {};
        const int screen = DefaultScreen(display_);
        return {QRect(0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen))};
    }

    bool canCaptureWindows() override { return display_ != nullptr; }

    std::optional<WindowImage> captureWindow(std::uint64_t windowId) override {
        std::lock_guard lock(mutex_);
        if (!display_) return std::nullopt;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, windowId, &attributes) || attributes.map_state != IsViewable)
            return std::nullopt;
        XImage* image = XGetImage(display_, windowId, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        if (!image) return std::nullopt;
        WindowImage result;
        result.width = image->width;
        result.height = image->height;
        result.pixels.resize(qsizetype(result.width) * result.height * 4);
        auto* out = reinterpret_cast<quint32*>(result.pixels.data());
        const unsigned long rm = image->red_mask, gm = image->green_mask, bm = image->blue_mask;
        auto channel = [](unsigned long pixel, unsigned long mask) -> quint32 {
            if (!mask) return 0;
            int shift = 0;
            while (!((mask >> shift) & 1)) ++shift;
            const unsigned long bits = mask >> shift;
            return static_cast<quint32>(((pixel >> shift) & bits) * 255 / bits);
        };
        for (int y = 0; y < result.height; ++y) {
            for (int x = 0; x < result.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                *out++ = 0xFF000000u | (channel(p, rm) << 16) | (channel(p, gm) << 8) | channel(p, bm);
            }
        }
        XDestroyImage(image);
        return result;
    }

    void setWatching(bool watching) override {
        if (watching == (events_ != nullptr)) return;
        if (!watching) {
            notifier_.reset();
            {
                std::lock_guard lock(gErrorMutex);
                gDisplays.erase(events_);
            }
            XCloseDisplay(events_);
            events_ = nullptr;
            return;
        }
        events_ = openDisplay();
        if (!events_) return;
        activeAtom_ = XInternAtom(events_, "_NET_ACTIVE_WINDOW", False);
        XSelectInput(events_, DefaultRootWindow(events_), PropertyChangeMask);
        XFlush(events_);
        notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(events_), QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { readEvents(); });
    }

private:
    void readEvents() {
        bool changed = false;
        while (events_ && XPending(events_) > 0) {
            XEvent event;
            XNextEvent(events_, &event);
            if (event.type == PropertyNotify && event.xproperty.atom == activeAtom_) changed = true;
        }
        if (changed) emit activeWindowChanged();
    }

    Window root() const { return DefaultRootWindow(display_); }
    Atom atom(const char* name) { return XInternAtom(display_, name, False); }

    std::vector<unsigned long> cardinals(Window window, Atom property, Atom type) {
        std::vector<unsigned long> values;
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, window, property, 0, 4096, False, type, &actualType, &format, &count, &after,
                               &data) == Success &&
            data && format == 32) {
            auto* longs = reinterpret_cast<unsigned long*>(data);
            values.assign(longs, longs + count);
        }
        if (data) XFree(data);
        return values;
    }

    QString text(Window window, Atom property) {
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        QString result;
        if (XGetWindowProperty(display_, window, property, 0, 4096, False, AnyPropertyType, &actualType, &format,
                               &count, &after, &data) == Success &&
            data && format == 8) {
            result = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
        }
        if (data) XFree(data);
        return result;
    }

    // A stale _NET_ACTIVE_WINDOW outlives its window manager; trust it only while one runs.
    bool managerRunning() {
        auto check = cardinals(root(), atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW);
        if (check.empty()) return false;
        XWindowAttributes attributes;
        return XGetWindowAttributes(display_, check.front(), &attributes) != 0;
    }

    bool hasClass(Window window) {
        XClassHint hint{};
        if (!XGetClassHint(display_, window, &hint)) return false;
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
        return true;
    }

    // The focused window, walked up to the window that names its program.
    Window focusWindow() {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        while (focus && focus != PointerRoot && focus != root()) {
            if (hasClass(focus)) return focus;
            Window rootReturn = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display_, focus, &rootReturn, &parent, &children, &count)) return 0;
            if (children) XFree(children);
            focus = parent;
        }
        return 0;
    }

    // Without a manager: the root's children (bottom to top) or their child that names a program.
    std::vector<unsigned long> topLevelClients() {
        std::vector<unsigned long> result;
        Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display_, root(), &rootReturn, &parent, &children, &count)) return result;
        for (unsigned int i = 0; i < count; ++i) {
            if (hasClass(children[i])) {
                result.push_back(children[i]);
                continue;
            }
            Window r2 = 0, p2 = 0, *inner = nullptr;
            unsigned int n2 = 0;
            if (XQueryTree(display_, children[i], &r2, &p2, &inner, &n2)) {
                for (unsigned int j = 0; j < n2; ++j) {
                    if (hasClass(inner[j])) {
                        result.push_back(inner[j]);
                        break;
                    }
                }
                if (inner) XFree(inner);
            }
        }
        if (children) XFree(children);
        return result;
    }

    std::optional<DesktopWindow> describe(Window window) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, window, &attributes)) return std::nullopt;
        DesktopWindow result;
        result.id = window;
        XClassHint hint{};
        if (XGetClassHint(display_, window, &hint)) {
            result.wmClassInstance = QString::fromLocal8Bit(hint.res_name ? hint.res_name : "");
            result.wmClass = QString::fromLocal8Bit(hint.res_class ? hint.res_class : "");
            if (hint.res_name) XFree(hint.res_name);
            if (hint.res_class) XFree(hint.res_class);
        }
        auto pid = cardinals(window, atom("_NET_WM_PID"), XA_CARDINAL);
        if (!pid.empty()) result.pid = static_cast<std::int32_t>(pid.front());
        result.gtkApplicationId = text(window, atom("_GTK_APPLICATION_ID"));
        result.kdeDesktopFile = text(window, atom("_KDE_NET_WM_DESKTOP_FILE"));
        result.title = text(window, atom("_NET_WM_NAME"));
        if (result.title.isEmpty()) result.title = text(window, XA_WM_NAME);
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display_, window, root(), 0, 0, &x, &y, &child);
        result.bounds = QRect(x, y, attributes.width, attributes.height);
        return result;
    }

    std::mutex mutex_;
    Display* display_ = nullptr;
    Display* events_ = nullptr;
    Atom activeAtom_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace

WindowSystem& desktopWindowSystem() {
    static auto* instance = new X11WindowSystem();
    return *instance;
}

}  // namespace murvo
