#include "indicator/ScreenHelpers.h"

#include <gtest/gtest.h>

using namespace murvo;

namespace {

const QRect left(0, 0, 1280, 800);
const QRect right(1280, 0, 1920, 1080);

TEST(ScreenHelpersTest, PointerScreen) {
    struct Case {
        const char* name;
        QPoint point;
        int primary;
        std::optional<QRect> expected;
    };
    const Case cases[] = {
        {"inside the left screen", {100, 100}, 1, left},
        {"on the shared edge: the right screen", {1280, 10}, 0, right},
        {"last pixel of the left screen", {1279, 799}, 1, left},
        {"below every screen: the primary", {500, 5000}, 1, right},
        {"outside, no primary: the first", {-5, -5}, -1, left},
    };
    for (const Case& c : cases) EXPECT_EQ(screenContaining({left, right}, c.point, c.primary), c.expected) << c.name;
    EXPECT_EQ(screenContaining({}, {0, 0}, 0), std::nullopt);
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

}  // namespace
