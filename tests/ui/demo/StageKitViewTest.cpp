// The stage kit in QML: a stage clock made by QML runs on the engine's clock; the header enters
// on the stage time; a whole stage (layout, header, action card, choice rows, button, panel
// with a demo window) loads and is screenshotted.
#include "DemoScene.h"

using namespace murvo;
using namespace murvo::test;
using namespace std::chrono_literals;

namespace {

// Loads pieces of QML into the demo scene and checks how they look at chosen moments. Time comes
// from the fixture's clock: a test advances it, drains the events so that bindings and animations
// catch up, and only then reads the items. Items are found by object name, so renaming one in the
// QML breaks the look-ups here.
struct StageKitViewTest : DemoScene {
    // This is the item's own opacity; a faded parent does not lower it.
    double opacityOf(const char* name) const { return item(name)->opacity(); }
};

// The alias on the root lets C++ reach the clock, since a QML id is not visible from outside. The
// header and the demo window both bind to this one clock's t, so a single advance moves them
// together.
const char* stage = R"(
    Item {
        width: 880; height: 640
        property alias clock: stageClock
        StageClock { id: stageClock; loops: true }
        OnboardingStageLayout {
            lead: Column {
                spacing: 16
                OnboardingStageHeader {
                    t: stageClock.t
                    eyebrow: "第 1 步"
                    title: "說一句話，看它變成文字"
                    subtitle: "選你最常用的工具，我們用它來示範。"
                }
                OnboardingActionCard {
                    highlight: 1
                    StageChoiceRow { Layout.fillWidth: true; title: "Claude"; selected: true
                                     leading: Component { OnboardingToolIcon { tool: "claude"; size: 24 } } }
                    StageChoiceRow { Layout.fillWidth: true; title: "Cursor"; detail: "編輯器"
                                     leading: Component { OnboardingToolIcon { tool: "cursor"; size: 24 } } }
                    StageDivider { Layout.fillWidth: true }
                    StagePrimaryButton { title: "繼續"; buttonWidth: 292 }
                }
            }
            stage: OnboardingStagePanel {
                appear: 1
                contentPadding: 28
                OnboardingDemoWindow { anchors.fill: parent; t: stageClock.t; exit: stageClock.exit
                                       script: DemoUi.script("portfolioPrompt", "codex") }
            }
        }
    })";

TEST_F(StageKitViewTest, AStageEntersOnItsClock) {
    ASSERT_TRUE(loadDemo(QString::fromUtf8(stage)));
    QObject* stageClock = root->property("clock").value<QObject*>();
    ASSERT_TRUE(stageClock);
    EXPECT_EQ(stageClock->property("t").toDouble(), 0);
    // At t = 0 the header lines are invisible and low.
    for (const char* line : {"headerEyebrow", "headerTitle", "headerSubtitle"}) EXPECT_EQ(opacityOf(line), 0) << line;
    screenshot(QStringLiteral("stage-t0"));

    // Reading t without draining first could still give the old value.
    clock.advance(500ms);
    drainEvents();
    // Leaves t a thirtieth of a second, about 33 ms, either way.
    EXPECT_NEAR(stageClock->property("t").toDouble(), 0.5, 1.0 / 30);
    // Strictly falling opacities prove that the lines enter one after the other: two lines both
    // finished, or both still at 0, would fail.
    EXPECT_GT(opacityOf("headerEyebrow"), opacityOf("headerTitle"));
    EXPECT_GT(opacityOf("headerTitle"), opacityOf("headerSubtitle"));

    // Brings the stage to 1.6 s in all, when the three lines must be fully in, at exactly 1.
    clock.advance(1s + 100ms);
    drainEvents();
    for (const char* line : {"headerEyebrow", "headerTitle", "headerSubtitle"}) EXPECT_EQ(opacityOf(line), 1) << line;
    EXPECT_TRUE(item("choiceCheck")->isVisible());
    // Both rows own a check mark, but only the Claude row is selected, so the second one exists
    // and is hidden.
    EXPECT_EQ(KitScene::itemsIn(root, "choiceCheck").size(), 2);
    EXPECT_FALSE(KitScene::itemsIn(root, "choiceCheck")[1]->isVisible());
    // A highlight of 1 on the card shows as an opacity of 0.6, not as full strength.
    EXPECT_NEAR(item("actionCardHighlight")->opacity(), 0.6, 1e-9);

    // The portfolio story is typing in the panel's window.
    clock.advance(3s);
    drainEvents();
    // At about 4.6 s the text is still being typed, so only its beginning is compared.
    EXPECT_TRUE(item("composerText")->property("text").toString().startsWith(QStringLiteral("幫我")));
    screenshot(QStringLiteral("stage-running"));
}

TEST_F(StageKitViewTest, UnderReducedMotionTheStageShowsItsFinalFrameAtOnce) {
    // Has to come before the load, so that the stage is created with reduced motion already on.
    reduceMotion.set(true);
    ASSERT_TRUE(loadDemo(QString::fromUtf8(stage)));
    QObject* stageClock = root->property("clock").value<QObject*>();
    // The fixture's clock is never advanced in this test, so t was set straight to the end, and
    // the loops: true of the stage does not start it again.
    EXPECT_EQ(stageClock->property("t").toDouble(), 6.1);
    EXPECT_FALSE(stageClock->property("running").toBool());
    for (const char* line : {"headerEyebrow", "headerTitle", "headerSubtitle"}) EXPECT_EQ(opacityOf(line), 1) << line;
    EXPECT_EQ(item("composerText")->property("text").toString(), QStringLiteral("幫我做一個作品集首頁，使用 Next.js，風格簡潔。"));
    // No timer may be left, or something would still be animating behind the still picture.
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(StageKitViewTest, ChoiceListSlidesOneHighlight) {
    // The handler writes the index back, so a click changes the selection only through it. The
    // choices mix plain strings with an object that adds a detail, and both kinds must make a row.
    ASSERT_TRUE(loadDemo(QStringLiteral(R"(
        StageChoiceList { width: 292; choices: ["Claude", "Cursor", { title: "Codex", detail: "CLI" }]; selectedIndex: 0
                          onChosen: (index) => selectedIndex = index })")));
    const auto rows = KitScene::itemsIn(root, "stageChoiceRow");
    ASSERT_EQ(rows.size(), 3);
    QQuickItem* highlight = item("choiceListHighlight");
    EXPECT_EQ(highlight->y(), 0);
    // Emits the row's signal directly, without a mouse event or a position.
    QMetaObject::invokeMethod(rows[2], "clicked");
    // One highlight travels to the third row; the rows draw none of their own.
    ASSERT_TRUE(spinUntil([&] { return highlight->y() == 2 * 42; }, 2s));
    EXPECT_EQ(KitScene::itemsIn(root, "choiceListHighlight").size(), 1);
    // Each row still has a highlight item of its own, which must stay at 0, or two would be seen
    // during the slide.
    for (QQuickItem* row : rows) EXPECT_EQ(KitScene::itemIn(row, "choiceHighlight")->opacity(), 0);
    EXPECT_TRUE(KitScene::itemIn(rows[2], "choiceCheck")->isVisible());
    EXPECT_FALSE(KitScene::itemIn(rows[0], "choiceCheck")->isVisible());
}

TEST_F(StageKitViewTest, PanelAppearsFromBelow) {
    ASSERT_TRUE(loadDemo(QStringLiteral(R"(
        OnboardingStagePanel { objectName: "panel"; appear: 0; Item { objectName: "inside"; anchors.fill: parent } })")));
    EXPECT_EQ(item("panel")->opacity(), 0);
    // The scaling is on the content inside the panel, while the fade is on the panel itself.
    EXPECT_NEAR(item("stagePanelContent")->scale(), 0.97, 1e-9);
    // The panel is the root of this snippet, so its property can be set here without an alias.
    root->setProperty("appear", 1);
    drainEvents();
    EXPECT_EQ(item("panel")->opacity(), 1);
    EXPECT_NEAR(item("stagePanelContent")->scale(), 1.0, 1e-9);
}

}  // namespace
