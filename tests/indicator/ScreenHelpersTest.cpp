#include "indicator/ScreenHelpers.h"
#include "platform/fake/FakeWindowSystem.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace murvo;

namespace {

const QRect left(0, 0, 1280, 800);
const QRect right(1280, 0, 1920, 1080);

TEST(ScreenHelpersTest, WorkAreaOfTheMonitorHoldingAPoint) {
    const QRect leftArea(0, 0, 1280, 772);
    struct Case {
        const char* name;
        QPoint point;
        std::optional<QRect> expected;
    };
    const Case cases[] = {
        {"inside the left monitor", {100, 100}, leftArea},
        {"on the shared edge: the right monitor", {1280, 10}, right},
        {"last pixel of the left monitor, under its taskbar", {1279, 799}, leftArea},
        {"below every monitor", {500, 5000}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(workAreaAt({left, right}, {leftArea, right}, c.point), c.expected) << c.name;
    EXPECT_EQ(workAreaAt({}, {}, {0, 0}), std::nullopt);
}

TEST(ScreenHelpersTest, CapsuleIsCentredEightBelowTheBottomEdgeAndCappedByTheScreen) {
    // Wide screen: the fitting size as it is, centred, bottom edge 8 below the screen's.
    EXPECT_EQ(capsuleFrame(right, QSize(200, 62)), QRect(1280 + 860, 1080 + 8 - 62, 200, 62));
    // Narrow screen: exactly 32 narrower than the screen and centred on it.
    const QRect narrow(0, 100, 300, 500);
    EXPECT_EQ(capsuleFrame(narrow, QSize(400, 62)), QRect(16, 600 + 8 - 62, 268, 62));
}

TEST(ScreenHelpersTest, PromptCardAndAlertFrames) {
    // The card is at least 280 wide and ends 52 above the bottom.
    EXPECT_EQ(promptCardFrame(left, QSize(200, 120)), QRect(500, 800 - 52 - 120, 280, 120));
    EXPECT_EQ(promptCardFrame(left, QSize(300, 120)), QRect(490, 628, 300, 120));
    // The alert ends 8 above the bottom.
    EXPECT_EQ(alertFrame(right, QSize(360, 100)), QRect(1280 + 780, 1080 - 8 - 100, 360, 100));
}

// Two monitors side by side, a taskbar along the bottom of the left one: the panels go inside
// the work area of the front window's monitor, else the pointer's, else the primary's.
TEST(ScreenHelpersTest, PanelsGoInsideTheWorkAreaOfTheFrontWindowsMonitorElseThePointers) {
    FakeWindowSystem windows;
    const QRect leftArea(0, 0, 1280, 772);
    windows.screenFrames = {left, right};
    windows.workAreaFrames = {leftArea, right};
    std::optional<QRect> front;
    QPoint pointer(100, 100);
    DesktopScreenLocator locator(windows, [&] { return front; }, [&] { return pointer; });

    struct Case {
        const char* name;
        std::optional<QRect> front;
        QPoint pointer;
        std::optional<QRect> expected;
    };
    const Case cases[] = {
        {"front window on the right, pointer on the left", QRect(1500, 100, 600, 400), {100, 100}, right},
        {"front window on the left, pointer on the right", QRect(100, 100, 600, 400), {2000, 100}, leftArea},
        {"window mostly right, centre left", QRect(900, 100, 700, 400), {2000, 100}, leftArea},
        {"no front window: the pointer's monitor", std::nullopt, {2000, 500}, right},
        {"front window off every monitor: the pointer's", QRect(5000, 5000, 100, 100), {10, 10}, leftArea},
        {"pointer off every monitor: the primary (first)", std::nullopt, {-50, -50}, leftArea},
    };
    for (const Case& c : cases) {
        front = c.front;
        pointer = c.pointer;
        EXPECT_EQ(locator.workingScreen(), c.expected) << c.name;
        if (c.front && locator.frontWindowScreen()) {
            EXPECT_EQ(test::await(locator.frontWindowScreenAsync()), c.expected) << c.name;
        }
    }
    // The capsule then stands on the taskbar's edge, not over it.
    EXPECT_EQ(capsuleFrame(leftArea, QSize(200, 62)).bottom(), leftArea.bottom() + 8);
}

}  // namespace
