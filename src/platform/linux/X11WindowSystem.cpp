// The desktop's windows on X11 with an EWMH window manager: _NET_ACTIVE_WINDOW (trusted only
// while the manager's check window exists), _NET_CLIENT_LIST_STACKING, WM_CLASS, _NET_WM_PID.
// Without a manager the input focus stands in for the active window. Monitors come from RandR
// 1.5 (Xinerama on older servers); their work areas from _NET_WORKAREA and the panels' struts.
#include "platform/WindowSystem.h"

#include <QSocketNotifier>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

#include <mutex>
#include <set>

namespace murvo {

namespace {

// Errors of our connections (a window that vanished between two requests) are expected and
// ignored; others go to whichever handler was there before.
std::mutex gErrorMutex;
// Guarded by gErrorMutex, since Xlib calls the handler on whichever thread is talking to the
// server.
std::set<Display*> gDisplays;
XErrorHandler gPrevious = nullptr;

// Swallowing an error means a failed request shows only in its return value, so callers test that
// instead of expecting a report.
int onXError(Display* display, XErrorEvent* error) {
    {
        std::lock_guard lock(gErrorMutex);
        if (gDisplays.count(display)) return 0;
    }
    // Runs with gErrorMutex already released, so the previous handler cannot deadlock on it.
    return gPrevious ? gPrevious(display, error) : 0;
}

// Every connection of this class comes from here, because only a registered display has its errors
// ignored. Returns null when there is no X server to reach.
Display* openDisplay() {
    static std::once_flag once;
    // Must run once only: a second XSetErrorHandler would return onXError itself as the previous
    // handler, and a foreign error would then recurse without end.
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

// Uses two connections. display_ carries the queries and requests under mutex_, while events_ only
// listens for changes of the active window, so its notifications never mix with the replies and
// events that queries wait for. The private helpers that use display_ expect the caller to hold
// mutex_. It is not recursive, so a public method that holds it must not call another one that
// locks.
class X11WindowSystem final : public WindowSystem {
public:
    // A failed open leaves display_ null; the queries then give empty results and the requests do
    // nothing.
    X11WindowSystem() { display_ = openDisplay(); }

    ~X11WindowSystem() override {
        // Releases the second connection together with the notifier that watches its socket.
        setWatching(false);
        if (display_) XCloseDisplay(display_);
    }

    // Asks the manager first, then the input focus, and describes the window found. Gives nothing
    // when neither names a window, when the window is a panel or the desktop, or when it vanishes
    // before it can be described.
    std::optional<DesktopWindow> activeWindow() override {
        std::lock_guard lock(mutex_);
        if (!display_) return std::nullopt;
        Window window = 0;
        if (managerRunning()) {
            auto values = cardinals(root(), atom("_NET_ACTIVE_WINDOW"), XA_WINDOW);
            if (!values.empty()) window = values.front();
        }
        // Also reached with a manager running, when its property is missing or holds 0 for no
        // active window.
        if (!window) window = focusWindow();
        // A panel or dock taking the focus is not where the user works.
        if (!window || isDesktopFurniture(window)) return std::nullopt;
        return describe(window);
    }

    std::vector<DesktopWindow> windowsFrontToBack() override {
        std::lock_guard lock(mutex_);
        std::vector<DesktopWindow> result;
        if (!display_) return result;
        std::vector<unsigned long> stack;
        if (managerRunning()) stack = cardinals(root(), atom("_NET_CLIENT_LIST_STACKING"), XA_WINDOW);
        // Covers a manager that does not publish the stacking list as well as no manager at all.
        if (stack.empty()) stack = topLevelClients();
        // Both sources list the bottom window first, so the walk goes backwards: A, B, C comes out
        // as C, B, A.
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            XWindowAttributes attributes;
            // A window destroyed since the list was read fails the first test. One that is
            // unmapped, or whose ancestor is, fails the second, so only windows that can be seen
            // remain.
            if (!XGetWindowAttributes(display_, *it, &attributes) || attributes.map_state != IsViewable) continue;
            if (isDesktopFurniture(*it)) continue;
            if (auto window = describe(*it)) result.push_back(*window);
        }
        return result;
    }

    std::vector<QRect> screens() override {
        std::lock_guard lock(mutex_);
        return monitors();
    }

    // Starts from the monitors, in the same order, and cuts each one twice: by the manager's work
    // area, then by every strut. A panel counted in both costs nothing extra: once the area starts
    // at 30, a top strut of 30 finds nothing left to cut.
    std::vector<QRect> workAreas() override {
        std::lock_guard lock(mutex_);
        std::vector<QRect> areas = monitors();
        if (areas.empty()) return areas;
        // The manager's work area spans every monitor; it still cuts each one where it ends.
        std::optional<QRect> managed;
        if (managerRunning()) {
            const auto values = cardinals(root(), atom("_NET_WORKAREA"), XA_CARDINAL);
            const auto current = cardinals(root(), atom("_NET_CURRENT_DESKTOP"), XA_CARDINAL);
            // A missing current desktop counts as the first one.
            const size_t desktop = current.empty() ? 0 : current.front();
            // The property holds x, y, width and height for each desktop in turn. Desktop 2 uses
            // values 8 to 11, so at least 12 must be there; a shorter list leaves the manager's
            // area out.
            if (values.size() >= 4 * (desktop + 1)) {
                const auto* v = values.data() + 4 * desktop;
                managed = QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
            }
        }
        const std::vector<Struts> struts = allStruts();
        const int rootWidth = DisplayWidth(display_, DefaultScreen(display_));
        const int rootHeight = DisplayHeight(display_, DefaultScreen(display_));
        for (QRect& area : areas) {
            // A monitor wholly outside the manager's area keeps its full frame; intersecting it
            // would leave an empty rectangle.
            if (managed && managed->intersects(area)) area = area.intersected(*managed);
            for (const Struts& s : struts) area = withoutStruts(area, s, rootWidth, rootHeight);
        }
        return areas;
    }

    bool canCaptureWindows() override { return display_ != nullptr; }

    // Copies the window's current content into tightly packed 32-bit pixels. The size comes from
    // the image, and the result is empty for a window that is gone, not viewable or refused by the
    // server.
    std::optional<WindowImage> captureWindow(std::uint64_t windowId) override {
        std::lock_guard lock(mutex_);
        if (!display_) return std::nullopt;
        XWindowAttributes attributes;
        // XGetImage on a window that is not viewable is a protocol error, so this is tested first.
        // The window can still go away before the next request, hence the null test on the image.
        if (!XGetWindowAttributes(display_, windowId, &attributes) || attributes.map_state != IsViewable)
            return std::nullopt;
        XImage* image = XGetImage(display_, windowId, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        if (!image) return std::nullopt;
        WindowImage result;
        result.width = image->width;
        result.height = image->height;
        // The cast comes first so that the whole product is computed in qsizetype and not in int.
        result.pixels.resize(qsizetype(result.width) * result.height * 4);
        auto* out = reinterpret_cast<quint32*>(result.pixels.data());
        const unsigned long rm = image->red_mask, gm = image->green_mask, bm = image->blue_mask;
        // Moves one colour channel down to bit 0 and stretches it to 0..255. With the 5-bit mask
        // 0xF800 the shift is 11 and bits is 31, so a channel value of 16 gives 16 * 255 / 31 =
        // 131 and 31 gives 255. An 8-bit channel passes unchanged. A zero mask must return early,
        // because the search for its lowest set bit would never end.
        auto channel = [](unsigned long pixel, unsigned long mask) -> quint32 {
            if (!mask) return 0;
            int shift = 0;
            while (!((mask >> shift) & 1)) ++shift;
            const unsigned long bits = mask >> shift;
            return static_cast<quint32>(((pixel >> shift) & bits) * 255 / bits);
        };
        // Each pixel is written as one 0xAARRGGBB number with alpha fully opaque, so the order of
        // its bytes in memory follows the machine's byte order.
        for (int y = 0; y < result.height; ++y) {
            for (int x = 0; x < result.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                *out++ = 0xFF000000u | (channel(p, rm) << 16) | (channel(p, gm) << 8) | channel(p, bm);
            }
        }
        XDestroyImage(image);
        return result;
    }

    // A non-null events_ is what "watching" means, so repeated calls with the same value do
    // nothing. This state is used without mutex_, so the call belongs on the thread whose event
    // loop serves the notifier.
    void setWatching(bool watching) override {
        if (watching == (events_ != nullptr)) return;
        if (!watching) {
            // The notifier must go before the connection, because it watches the socket that
            // XCloseDisplay closes.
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
        // events_ stays null on failure, so a later setWatching(true) tries again.
        if (!events_) return;
        activeAtom_ = XInternAtom(events_, "_NET_ACTIVE_WINDOW", False);
        // The manager announces a new active window by changing a property of the root window, so
        // property changes there are all that is selected.
        XSelectInput(events_, DefaultRootWindow(events_), PropertyChangeMask);
        // XSelectInput only buffers its request. Nothing else would send it, since readEvents()
        // runs only after the server has sent something.
        XFlush(events_);
        notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(events_), QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { readEvents(); });
    }

    // Adds the two skip states to those the window already has. Call it before the window is
    // mapped: after that the states belong to the manager, which expects a client message instead
    // of a property change.
    void keepOffTaskbar(std::uint64_t windowId) override {
        std::lock_guard lock(mutex_);
        if (!display_ || !windowId) return;
        // The manager reads the states when the window is mapped; Qt adds its own to these.
        const Atom state = atom("_NET_WM_STATE");
        // Read first because the write below replaces the whole list; states already set have to
        // be carried over.
        std::vector<unsigned long> states = cardinals(windowId, state, XA_ATOM);
        for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
            const Atom skip = atom(name);
            if (std::find(states.begin(), states.end(), skip) == states.end()) states.push_back(skip);
        }
        // For format 32 Xlib expects an array of long, whatever the size of long, so the vector is
        // passed as it is and its length is counted in elements.
        XChangeProperty(display_, windowId, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(states.data()), int(states.size()));
        // Before the program's own connection maps the window.
        XSync(display_, False);
    }

    // Asks the manager to activate the window instead of raising it directly, so without a manager
    // nothing happens. The manager decides what to do with the request, and no answer is awaited.
    void bringToFront(std::uint64_t windowId) override {
        std::lock_guard lock(mutex_);
        if (!display_ || !windowId || !managerRunning()) return;
        XEvent event{};
        event.xclient.type = ClientMessage;
        // The window to activate travels inside the message, while the message itself is sent to
        // the root.
        event.xclient.window = windowId;
        event.xclient.message_type = atom("_NET_ACTIVE_WINDOW");
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;  // the source: a pager or taskbar, which acts for the user
        event.xclient.data.l[1] = long(serverTime());
        // With this mask the server delivers the event to the clients that selected these events
        // on the root, which is where a window manager listens.
        XSendEvent(display_, root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(display_);
    }

private:
    // The server's time now: a manager weighs an activation by it. A property change on a window
    // of its own comes back with the server's time stamp.
    Time serverTime() {
        // Created on first use and then kept. It is never mapped, so it never shows; an InputOnly
        // window must have border width and depth 0, as given here.
        if (!timeWindow_) {
            XSetWindowAttributes attributes{};
            attributes.event_mask = PropertyChangeMask;
            timeWindow_ = XCreateWindow(display_, root(), -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &attributes);
        }
        const Atom stamp = atom("_MURVO_TIME_STAMP");
        // Appending zero bytes leaves the property's content as it was but still produces a
        // PropertyNotify, so the property does not grow from call to call.
        XChangeProperty(display_, timeWindow_, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
        XEvent event;
        // Sends the buffered request and blocks until the event arrives. Each call takes off the
        // one event it caused, so no older stamp is left in the queue for the next call.
        XWindowEvent(display_, timeWindow_, PropertyChangeMask, &event);
        return event.xproperty.time;
    }

    // _NET_WM_STRUT_PARTIAL's twelve values (_NET_WM_STRUT's four, spanning whole edges).
    struct Struts {
        // Thickness reserved at each edge in pixels; 0 reserves nothing. The start and end values
        // below say which stretch of that edge is meant, both ends included.
        long left = 0, right = 0, top = 0, bottom = 0;
        long leftStartY = 0, leftEndY = 0, rightStartY = 0, rightEndY = 0;
        long topStartX = 0, topEndX = 0, bottomStartX = 0, bottomEndX = 0;
    };

    // RandR 1.5 monitors (what `xrandr --setmonitor` makes too), else Xinerama's screens, else
    // the whole display; the primary first.
    std::vector<QRect> monitors() {
        // With an open display the result has at least one rectangle, because the last fallback
        // always adds one. Without a display it is empty, which workAreas() relies on to stop
        // early.
        std::vector<QRect> result;
        if (!display_) return result;
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        // XRRGetMonitors exists only from 1.5 on, so both the extension and its version are
        // checked before the call.
        if (XRRQueryExtension(display_, &eventBase, &errorBase) && XRRQueryVersion(display_, &major, &minor) &&
            (major > 1 || (major == 1 && minor >= 5))) {
            int count = 0;
            // True asks for active monitors only.
            if (XRRMonitorInfo* info = XRRGetMonitors(display_, root(), True, &count)) {
                for (int i = 0; i < count; ++i) {
                    const QRect frame(info[i].x, info[i].y, info[i].width, info[i].height);
                    if (frame.isEmpty()) continue;
                    if (info[i].primary) {
                        // The primary goes to the front and the others keep the server's order
                        // behind it.
                        result.insert(result.begin(), frame);
                    } else {
                        result.push_back(frame);
                    }
                }
                XRRFreeMonitors(info);
            }
        }
        // Also tried when RandR is recent enough but listed no usable monitor. Xinerama marks no
        // primary, so its order is kept.
        if (result.empty() && XineramaIsActive(display_)) {
            int count = 0;
            if (XineramaScreenInfo* info = XineramaQueryScreens(display_, &count)) {
                for (int i = 0; i < count; ++i) result.emplace_back(info[i].x_org, info[i].y_org, info[i].width, info[i].height);
                XFree(info);
            }
        }
        if (result.empty()) {
            const int screen = DefaultScreen(display_);
            result.emplace_back(0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen));
        }
        return result;
    }

    // The struts of every panel: managed ones are in the client list, unmanaged ones are
    // children of the root, and a tiling manager's bar is kept out of the client list inside a
    // frame of the manager's own, one level down.
    std::vector<Struts> allStruts() {
        // Gathers candidate windows from the three places, removes duplicates, then reads each
        // one's strut. Windows without a strut, and those that vanish on the way, are skipped.
        std::vector<unsigned long> clients;
        if (managerRunning()) clients = cardinals(root(), atom("_NET_CLIENT_LIST"), XA_WINDOW);
        // Needed by the binary_search below.
        std::sort(clients.begin(), clients.end());
        std::vector<unsigned long> candidates = clients;
        for (const Window topLevel : childrenOf(root())) {
            candidates.push_back(topLevel);
            // A managed client's children are its own inner windows, so only top-level windows
            // outside the client list are searched one level down.
            if (std::binary_search(clients.begin(), clients.end(), topLevel)) continue;
            const std::vector<Window> inside = childrenOf(topLevel);
            candidates.insert(candidates.end(), inside.begin(), inside.end());
        }
        // A client that the manager did not put in a frame is both in the list and a child of the
        // root; without this its strut would be read twice.
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        std::vector<Struts> result;
        const Atom partial = atom("_NET_WM_STRUT_PARTIAL");
        const Atom plain = atom("_NET_WM_STRUT");
        for (unsigned long window : candidates) {
            auto values = cardinals(window, partial, XA_CARDINAL);
            // The partial form wins when complete. Otherwise the plain form supplies the first
            // four values, and resize() fills the rest with 0, which makes every start 0; the ends
            // are then set so large that any monitor overlaps.
            if (values.size() < 12) {
                values = cardinals(window, plain, XA_CARDINAL);
                if (values.size() < 4) continue;
                values.resize(12, 0);
                // A plain strut spans its whole edge.
                values[5] = values[7] = values[9] = values[11] = 0x7fffffff;
            }
            XWindowAttributes attributes;
            // A panel that is hidden or unmapped reserves no room.
            if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable) continue;
            Struts s;
            s.left = long(values[0]), s.right = long(values[1]), s.top = long(values[2]), s.bottom = long(values[3]);
            s.leftStartY = long(values[4]), s.leftEndY = long(values[5]), s.rightStartY = long(values[6]);
            s.rightEndY = long(values[7]), s.topStartX = long(values[8]), s.topEndX = long(values[9]);
            s.bottomStartX = long(values[10]), s.bottomEndX = long(values[11]);
            result.push_back(s);
        }
        return result;
    }

    // A monitor's area less the strip of each strut that overlaps it. Struts are measured
    // from the edges of the whole display.
    static QRect withoutStruts(QRect area, const Struts& s, int rootWidth, int rootHeight) {
        // Both ranges include their ends. Take two 1920-wide monitors side by side and a top panel
        // spanning 0 to 1919: the right monitor starts at 1920, so 1919 >= 1920 fails and it keeps
        // its full height.
        auto spans = [](long start, long end, int from, int to) { return start <= to && end >= from; };
        if (s.left > 0 && area.left() < s.left && spans(s.leftStartY, s.leftEndY, area.top(), area.bottom()))
            area.setLeft(int(s.left));
        // QRect's right edge is the last pixel inside. On a display 1920 wide with a right strut
        // of 50, an area ending at 1919 passes 1919 >= 1870 and is cut to end at 1869. The bottom
        // edge works the same way.
        if (s.right > 0 && area.right() >= rootWidth - s.right &&
            spans(s.rightStartY, s.rightEndY, area.top(), area.bottom()))
            area.setRight(int(rootWidth - s.right - 1));
        if (s.top > 0 && area.top() < s.top && spans(s.topStartX, s.topEndX, area.left(), area.right()))
            area.setTop(int(s.top));
        if (s.bottom > 0 && area.bottom() >= rootHeight - s.bottom &&
            spans(s.bottomStartX, s.bottomEndX, area.left(), area.right()))
            area.setBottom(int(rootHeight - s.bottom - 1));
        return area;
    }

    // Panels, docks and the desktop's background window (_NET_WM_WINDOW_TYPE).
    bool isDesktopFurniture(Window window) {
        // The property can list several types, so one match anywhere is enough. A window without
        // the property gives an empty list and counts as an ordinary window.
        const auto types = cardinals(window, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM);
        const Atom dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
        const Atom desktop = atom("_NET_WM_WINDOW_TYPE_DESKTOP");
        return std::any_of(types.begin(), types.end(), [&](unsigned long t) { return t == dock || t == desktop; });
    }

    // Empties the whole queue, because the notifier reports only new data on the socket and not
    // events Xlib has already read. Several changes in one batch give a single signal, which names
    // no window; activeWindow() tells the current one.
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
    // False creates the atom when the server does not know it yet, so asking for a property nobody
    // has set simply finds it missing.
    Atom atom(const char* name) { return XInternAtom(display_, name, False); }

    // Reads a property of 32-bit values. A missing property, another type, another format and a
    // vanished window all give an empty list, so callers need only check the size. The length
    // limit is in 32-bit units: at most 4096 values are read and a longer list is cut there.
    std::vector<unsigned long> cardinals(Window window, Atom property, Atom type) {
        std::vector<unsigned long> values;
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, window, property, 0, 4096, False, type, &actualType, &format, &count, &after,
                               &data) == Success &&
            data && format == 32) {
            // Xlib returns format 32 data as an array of long even where long has 64 bits, so
            // reading it as 32-bit integers would be wrong there.
            auto* longs = reinterpret_cast<unsigned long*>(data);
            values.assign(longs, longs + count);
        }
        if (data) XFree(data);
        return values;
    }

    // Like cardinals(), but for byte strings of up to 16384 bytes (4096 units of four). The type
    // is left open because text properties come as UTF8_STRING or STRING, both with format 8.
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
        // The attributes are not used: the request succeeds only while the check window exists,
        // and that window disappears with the manager that made it.
        return XGetWindowAttributes(display_, check.front(), &attributes) != 0;
    }

    // WM_CLASS is what tells a program's own window from a frame or helper window around or inside
    // it. The strings are not needed here but must still be freed.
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
        // The focus is often on an inner window without a class, so the walk climbs one parent at
        // a time. It ends empty-handed at the root, and PointerRoot is a special value and not a
        // window, so it must be excluded before any request uses it.
        while (focus && focus != PointerRoot && focus != root()) {
            if (hasClass(focus)) return focus;
            Window rootReturn = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display_, focus, &rootReturn, &parent, &children, &count)) return 0;
            // XQueryTree allocates the child list even though only the parent is wanted.
            if (children) XFree(children);
            focus = parent;
        }
        return 0;
    }

    // A window's children, bottom to top.
    std::vector<Window> childrenOf(Window window) {
        std::vector<Window> result;
        Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        // When the window is gone the query fails and the list stays empty, which callers treat as
        // having no children.
        if (XQueryTree(display_, window, &rootReturn, &parent, &children, &count)) result.assign(children, children + count);
        if (children) XFree(children);
        return result;
    }

    // Without a manager: the root's children (bottom to top) or their child that names a program.
    std::vector<unsigned long> topLevelClients() {
        // Keeps the bottom to top order, which windowsFrontToBack() reverses.
        std::vector<unsigned long> result;
        for (const Window topLevel : childrenOf(root())) {
            if (hasClass(topLevel)) {
                result.push_back(topLevel);
                continue;
            }
            for (const Window inner : childrenOf(topLevel)) {
                if (hasClass(inner)) {
                    result.push_back(inner);
                    // One window per top-level window: the first child with a class stands for it.
                    break;
                }
            }
        }
        return result;
    }

    // Gives nothing only if the window is already gone at the first request. If it goes away
    // later, or lacks a property, the fields concerned keep their defaults or stay empty.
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
        // Older programs set only WM_NAME.
        if (result.title.isEmpty()) result.title = text(window, XA_WM_NAME);
        int x = 0, y = 0;
        Window child = 0;
        // The attributes give a position relative to the parent, which may be a manager's frame.
        // Translating the window's own origin gives display coordinates: a client at (1, 25)
        // inside a borderless frame at (100, 100) is reported at (101, 125).
        XTranslateCoordinates(display_, window, root(), 0, 0, &x, &y, &child);
        result.bounds = QRect(x, y, attributes.width, attributes.height);
        return result;
    }

    // Held for a whole query or request on display_, so that steps which belong together, such as
    // serverTime()'s change and wait, are not interleaved with another thread's.
    std::mutex mutex_;
    Display* display_ = nullptr;
    Window timeWindow_ = 0;  // goes with display_
    // Null while not watching; used together with activeAtom_ and notifier_, outside mutex_.
    Display* events_ = nullptr;
    Atom activeAtom_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace

WindowSystem& desktopWindowSystem() {
    // Created on the first call and never deleted, so the reference stays valid even while other
    // static objects are being destroyed at exit.
    static auto* instance = new X11WindowSystem();
    return *instance;
}

}  // namespace murvo
