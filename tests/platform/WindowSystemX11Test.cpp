// The desktop's windows on the test desktop: a panel (a dock window with a strut along the
// bottom edge) is never taken for an application window, and the work area leaves its strip
// free, wherever in the window tree the panel sits.
#include "platform/WindowSystem.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

// After gtest and Qt: Xlib defines None, Bool and Status as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

// A panel along the bottom edge: a dock window with a strut, either a child of the root or, as a
// tiling manager keeps its bar (outside the client list, with no work area published), inside a
// frame of the manager's own.
struct Panel {
    Display* display = nullptr;
    Window frame = 0;
    Window window = 0;
    ~Panel() {
        if (!display) return;
        XDestroyWindow(display, frame ? frame : window);
        XCloseDisplay(display);
    }
};

void openPanel(Panel& panel, int thickness, bool inFrame) {
    panel.display = XOpenDisplay(nullptr);
    ASSERT_TRUE(panel.display);
    Display* display = panel.display;
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    Window parent = DefaultRootWindow(display);
    int y = height - thickness;
    if (inFrame) {
        XSetWindowAttributes unmanaged{};
        unmanaged.override_redirect = True;
        panel.frame = XCreateWindow(display, parent, 0, y, width, thickness, 0, CopyFromParent, InputOutput,
                                    CopyFromParent, CWOverrideRedirect, &unmanaged);
        parent = panel.frame;
        y = 0;
    }
    panel.window = XCreateSimpleWindow(display, parent, 0, y, width, thickness, 0, 0, 0);
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, panel.window, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&dock), 1);
    const long strut[12] = {0, 0, 0, thickness, 0, 0, 0, 0, 0, 0, 0, width - 1};
    XChangeProperty(display, panel.window, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
    XClassHint hint{const_cast<char*>("murvo-panel"), const_cast<char*>("MurvoPanel")};
    XSetClassHint(display, panel.window, &hint);
    XMapWindow(display, panel.window);
    if (panel.frame) XMapWindow(display, panel.frame);
    XSync(display, False);
}

TEST(WindowSystemX11Test, PanelsAreNoApplicationWindowsAndTheirStrutsLeaveTheWorkArea) {
    if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "needs the test desktop (scripts/with-test-desktop)";
    WindowSystem& windows = desktopWindowSystem();
    const std::vector<QRect> monitors = windows.screens();
    ASSERT_FALSE(monitors.empty());
    const std::vector<QRect> before = windows.workAreas();
    ASSERT_EQ(before.size(), monitors.size());
    EXPECT_TRUE(monitors.front().contains(before.front())) << "a work area lies inside its monitor";

    for (const bool inFrame : {false, true}) {
        SCOPED_TRACE(inFrame ? "a bar inside the manager's frame" : "a panel on the root");
        constexpr int kPanel = 60;
        Panel panel;
        ASSERT_NO_FATAL_FAILURE(openPanel(panel, kPanel, inFrame));
        const int height = DisplayHeight(panel.display, DefaultScreen(panel.display));

        std::vector<QRect> areas;
        ASSERT_TRUE(test::spinUntil([&] {
            areas = windows.workAreas();
            return !areas.empty() && areas.front().bottom() <= height - kPanel - 1;
        }, 5s)) << "work area bottom " << (areas.empty() ? -1 : areas.front().bottom());
        EXPECT_EQ(areas.front().top(), before.front().top());

        const auto listed = windows.windowsFrontToBack();
        EXPECT_TRUE(std::none_of(listed.begin(), listed.end(), [&](const DesktopWindow& w) {
            return w.id == panel.window || w.id == panel.frame;
        })) << "the panel was listed as an application window";
    }
}

// The program brings its own window forward the way a taskbar does (source 2, with the server's
// time), which managers that prevent focus stealing grant where a plain application's request
// only marks the window as wanting attention.
TEST(WindowSystemX11Test, BringingToFrontAsksTheWayATaskbarDoesAndTheWindowComesForward) {
    if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "needs the test desktop (scripts/with-test-desktop)";
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    const Window root = DefaultRootWindow(display);
    const Window window = XCreateSimpleWindow(display, root, 100, 100, 300, 200, 0, 0, 0xffffff);
    const Window other = XCreateSimpleWindow(display, root, 150, 150, 300, 200, 0, 0, 0xcccccc);
    struct Close {
        Display* d;
        ~Close() { XCloseDisplay(d); }
    } close{display};
    XSelectInput(display, root, SubstructureNotifyMask);
    for (const Window w : {window, other}) XMapWindow(display, w);
    XSync(display, False);
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    const auto activeWindow = [&] {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Window result = 0;
        if (XGetWindowProperty(display, root, active, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
            data && count == 1)
            result = *reinterpret_cast<Window*>(data);
        if (data) XFree(data);
        return result;
    };
    // The other window in front with the keyboard, as the user left it.
    XRaiseWindow(display, other);
    XSetInputFocus(display, other, RevertToParent, CurrentTime);
    XSync(display, False);

    desktopWindowSystem().bringToFront(window);

    bool asked = false;
    long source = -1, time = 0;
    ASSERT_TRUE(test::spinUntil([&] {
        while (!asked && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage && event.xclient.message_type == active && event.xclient.window == window) {
                asked = true;
                source = event.xclient.data.l[0];
                time = event.xclient.data.l[1];
            }
        }
        return asked;
    }, 5s)) << "no _NET_ACTIVE_WINDOW request for the window";
    EXPECT_EQ(source, 2) << "asked as an application, not as the taskbar";
    EXPECT_NE(time, 0) << "without the server's time";
    EXPECT_TRUE(test::spinUntil([&] { return activeWindow() == window; }, 5s)) << "the window did not come forward";
    for (const Window w : {window, other}) XDestroyWindow(display, w);
    XSync(display, False);
}

}  // namespace
