// The desktop's idle time against the test X server.
#include "platform/UserIdleProbe.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

// Last: Xlib's macros would clash with the test framework's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace murvo {
namespace {

TEST(UserIdleProbeX11, InputOnTheDesktopStartsTheIdleTimeOver) {
    auto probe = createUserIdleProbe();
    ASSERT_TRUE(probe->secondsSinceLastInput().has_value());
    // Wait until some idle time has built up, then move the pointer.
    double before = 0;
    ASSERT_TRUE(test::spinUntil([&] {
        before = probe->secondsSinceLastInput().value_or(0);
        return before >= 0.3;
    }));
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    XTestFakeRelativeMotionEvent(display, 1, 1, CurrentTime);
    XTestFakeRelativeMotionEvent(display, -1, -1, CurrentTime);
    XFlush(display);
    XCloseDisplay(display);
    EXPECT_TRUE(test::spinUntil([&] { return probe->secondsSinceLastInput().value_or(before) < before; }));
}

}  // namespace
}  // namespace murvo
