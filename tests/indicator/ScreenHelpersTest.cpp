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

// A scaled desktop: the window system speaks in desktop pixels, the panels are placed in window
// coordinates, in which Qt keeps each screen's corner and divides the rest by its ratio. Without
// the conversion the capsule of a desktop at twice the scale lands below the bottom of the screen.
TEST(ScreenHelpersTest, DesktopPixelsBecomeWindowCoordinatesOfTheirScreen) {
    // Two monitors of 1280x1600 pixels, the left at twice the scale, the right at 1.5.
    const QRect leftPixels(0, 0, 1280, 1600), rightPixels(1280, 0, 1280, 1600);
    const DesktopScale scale({{leftPixels, 2.0}, {rightPixels, 1.5}});
    struct Case {
        const char* name;
        QRect desktop;
        QRect expected;
    };
    const Case cases[] = {
        {"the left monitor", leftPixels, QRect(0, 0, 640, 800)},
        {"the right monitor keeps its corner", rightPixels, QRect(1280, 0, 853, 1067)},
        {"a work area above a taskbar of 56 pixels", QRect(0, 0, 1280, 1544), QRect(0, 0, 640, 772)},
        {"a window on the right", QRect(1580, 300, 600, 450), QRect(1480, 200, 400, 300)},
        {"a window across the edge, centre left", QRect(700, 100, 800, 200), QRect(350, 50, 400, 100)},
        {"a window off every monitor stays as it is", QRect(3000, 2000, 100, 100), QRect(3000, 2000, 100, 100)},
    };
    for (const Case& c : cases) EXPECT_EQ(scale.toWindowCoordinates(c.desktop), c.expected) << c.name;
    EXPECT_EQ(DesktopScale().toWindowCoordinates(rightPixels), rightPixels) << "no screens: no scaling";

    // The locator answers in window coordinates, the pointer's (Qt's) and the front window's.
    FakeWindowSystem windows;
    windows.screenFrames = {leftPixels, rightPixels};
    windows.workAreaFrames = {QRect(0, 0, 1280, 1544), rightPixels};
    std::optional<QRect> front;
    QPoint pointer(300, 300);
    DesktopScreenLocator locator(windows, [&] { return front; }, [&] { return pointer; }, [&] { return scale; });
    EXPECT_EQ(locator.screenUnderMouse(), QRect(0, 0, 640, 772));
    // The pointer at pixel (2000, 900) is at (1760, 600) for Qt: on the right monitor.
    pointer = QPoint(1760, 600);
    EXPECT_EQ(locator.screenUnderMouse(), QRect(1280, 0, 853, 1067));
    // A front window whose centre is off every monitor has none: the pointer decides. (Scaled by
    // the left screen, its centre would land on the right monitor.)
    front = QRect(2950, 1950, 100, 100);
    EXPECT_EQ(locator.frontWindowScreen(), std::nullopt);
    EXPECT_EQ(locator.workingScreen(), QRect(1280, 0, 853, 1067));
    front = QRect(100, 100, 600, 400);
    EXPECT_EQ(locator.workingScreen(), QRect(0, 0, 640, 772));
    EXPECT_EQ(test::await(locator.frontWindowScreenAsync()), QRect(0, 0, 640, 772));
    const QRect capsule = capsuleFrame(*locator.workingScreen(), QSize(251, 112));
    EXPECT_TRUE(QRect(0, 0, 640, 800).contains(capsule)) << "the capsule leaves its screen";
}

}  // namespace
