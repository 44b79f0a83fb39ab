// The desktop's windows on the test desktop: a panel (a dock window with a strut along the
// bottom edge) is never taken for an application window, and the work area leaves its strip
// free.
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

TEST(WindowSystemX11Test, PanelsAreNoApplicationWindowsAndTheirStrutsLeaveTheWorkArea) {
    if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "needs the test desktop (scripts/with-test-desktop)";
    WindowSystem& windows = desktopWindowSystem();
    const std::vector<QRect> monitors = windows.screens();
    ASSERT_FALSE(monitors.empty());
    const std::vector<QRect> before = windows.workAreas();
    ASSERT_EQ(before.size(), monitors.size());
    EXPECT_TRUE(monitors.front().contains(before.front())) << "a work area lies inside its monitor";

    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    constexpr int kPanel = 60;
    const Window panel = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, height - kPanel, width, kPanel, 0, 0, 0);
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, panel, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&dock), 1);
    const long strut[12] = {0, 0, 0, kPanel, 0, 0, 0, 0, 0, 0, 0, width - 1};
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut), 12);
    XClassHint hint{const_cast<char*>("murvo-panel"), const_cast<char*>("MurvoPanel")};
    XSetClassHint(display, panel, &hint);
    XMapWindow(display, panel);
    XSync(display, False);
    struct Close {
        Display* d;
        Window w;
        ~Close() {
            XDestroyWindow(d, w);
            XCloseDisplay(d);
        }
    } close{display, panel};

    std::vector<QRect> areas;
    ASSERT_TRUE(test::spinUntil([&] {
        areas = windows.workAreas();
        return !areas.empty() && areas.front().bottom() <= height - kPanel - 1;
    }, 5s)) << "work area bottom " << (areas.empty() ? -1 : areas.front().bottom());
    EXPECT_EQ(areas.front().top(), before.front().top());

    const auto listed = windows.windowsFrontToBack();
    EXPECT_TRUE(std::none_of(listed.begin(), listed.end(), [&](const DesktopWindow& w) { return w.id == panel; }))
        << "the panel was listed as an application window";
}

}  // namespace
