/*
 * Drives a PromptPanel through a fake window whose slides are finished by the test, so the moments
 * in the middle of a slide can be checked. show places the card and starts a slide in; the main
 * button, close and dismiss start a slide out, and onDismissed waits for that slide to end. A
 * newer show must win over a slide out that is still running.
 */
#include "FakeFloatingWindow.h"
#include "indicator/PromptPanel.h"

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;

namespace {

class PromptPanelTest : public ::testing::Test {
protected:
    PromptPanelTest() {
        screens.underMouse = QRect(0, 0, 1280, 800);
        panel = std::make_unique<PromptPanel>(
            screens,
            [this](PromptPanel&) {
                auto w = std::make_unique<FakeFloatingWindow>();
                w->fitting = QSize(200, 120);
                // The panel owns the window; this raw pointer is good only while the panel keeps
                // it.
                window = w.get();
                return w;
            },
            [this] { ++sounds; });
        panel->onDismissed = [this] { ++dismissed; };
    }

    FakeScreenLocator screens;
    FakeFloatingWindow* window = nullptr;
    int sounds = 0;
    int dismissed = 0;
    // Declared last, so it is destroyed first, while the screens and counters its callbacks refer
    // to still exist.
    std::unique_ptr<PromptPanel> panel;
};

TEST_F(PromptPanelTest, ShowsAtLeast280WideAbovetheBottomOfThePointerScreen) {
    panel->show("標題", "訊息", "好", [] {});
    const QRect target = promptCardFrame(*screens.underMouse, QSize(200, 120));
    EXPECT_EQ(target.width(), 280);
    // The window is first set 20 below its target and the animation carries it up, so frame()
    // still gives the starting place here.
    EXPECT_EQ(window->frame(), target.translated(0, 20));
    ASSERT_TRUE(window->animation);
    EXPECT_EQ(window->animation->frame, target);
    EXPECT_EQ(window->animation->opacity, 1);
    EXPECT_EQ(sounds, 1);
    EXPECT_FALSE(panel->hasSecondary());
}

TEST_F(PromptPanelTest, SecondButtonNeedsBothLabelAndHandler) {
    panel->show("t", "m", "a", [] {}, QStringLiteral("稍後"), {});
    EXPECT_FALSE(panel->hasSecondary());
    panel->show("t", "m", "a", [] {}, QStringLiteral("稍後"), [] {});
    EXPECT_TRUE(panel->hasSecondary());
}

TEST_F(PromptPanelTest, MainButtonRunsOnceThenSlidesAwayThenReportsDismissal) {
    int actions = 0;
    int closes = 0;
    panel->show("t", "m", "a", [&] { ++actions; });
    window->finishAnimation();
    panel->activateAction();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(dismissed, 0);
    ASSERT_TRUE(window->animation);
    EXPECT_EQ(window->animation->opacity, 0);
    window->finishAnimation();
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(panel->hasHandlers());

    // close counts as a dismissal but runs neither handler: actions keeps its 1 from the first
    // card.
    panel->show("t", "m", "a", [&] { ++actions; }, QStringLiteral("b"), [&] { ++closes; });
    window->finishAnimation();
    panel->close();
    window->finishAnimation();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(dismissed, 2);
}

TEST_F(PromptPanelTest, ACardShownWhileADismissalAnimatesStaysUp) {
    int actions = 0;
    panel->show("first", "m", "a", [] {});
    window->finishAnimation();
    panel->dismiss();
    auto staleDismissal = window->animation;  // the slide-out, still running
    panel->show("second", "m", "a", [&] { ++actions; });
    ASSERT_TRUE(staleDismissal);
    // The old slide-out finishing late must not close the new card.
    staleDismissal->onFinished();
    EXPECT_EQ(dismissed, 0);
    EXPECT_TRUE(panel->hasHandlers());
    EXPECT_EQ(panel->title(), "second");
    window->finishAnimation();
    EXPECT_TRUE(window->visible());
}

TEST_F(PromptPanelTest, WithoutAScreenNothingShowsOrSounds) {
    screens.underMouse.reset();
    panel->show("t", "m", "a", [] {});
    // The window exists even without a screen; only the showing, the slide and the sound are left
    // out.
    EXPECT_FALSE(window->visible());
    EXPECT_FALSE(window->animation);
    EXPECT_EQ(sounds, 0);
}

}  // namespace
