// The activity grid's QML over its model: 371 cells, labels, the tooltip on hover and the
// total line. A picture goes to the build folder.
#include "KitScene.h"
#include "platform/fake/FakeClock.h"
#include "ui/main/ActivityGridModel.h"

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;

namespace {

// Feeds an ActivityGridModel from a faked clock and two small sources, hands it to QML as
// gridModel, and checks that the items drawn agree with what the model computed. The context
// property is set in the constructor because the loaded QML assigns gridModel to the view. The
// hover goes in through the model, and the tooltip is read back from the scene.
struct ActivityGridViewTest : ::testing::Test, KitScene {
    ActivityGridViewTest() {
        clock.setWallTime(QDateTime(QDate(2026, 12, 16), QTime(15, 0), QTimeZone::systemTimeZone()));
        grid.setBundle([] { return LocalizationBundle(); });
        grid.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        grid.setSources([](const QDateTime& day) { return day.date().day() % 5; },
                        [](const QDateTime& day) { return qint64(day.date().day() * 10); });
        grid.setTotalCharacters(12345);
        engine.rootContext()->setContextProperty(QStringLiteral("gridModel"), &grid);
    }
    FakeClock clock;
    ActivityGridModel grid{clock};
};

TEST_F(ActivityGridViewTest, DrawsTheYearAndShowsTheHoveredDay) {
    ASSERT_TRUE(load(QStringLiteral(R"(
        Item { width: 750; height: 200
            Loader { x: 10; y: 10; width: 700; source: "qrc:/Murvo/Main/qml/ActivityGridView.qml"
                     onLoaded: { item.width = 700; item.model = gridModel } } })")));
    // The width reaches the model through the QML layout, so the geometry below holds only once
    // the canvas has reported 700.
    ASSERT_TRUE(spinUntil([this] { return item("gridCanvas") && grid.canvasWidth() == 700; }));
    EXPECT_EQ(grid.cellList().size(), 53 * 7);
    EXPECT_NEAR(item("gridCanvas")->height(), grid.canvasHeight(), 0.01);
    EXPECT_EQ(item("gridTotal")->property("text").toString(), QStringLiteral("過去一年共 12,345 字"));
    EXPECT_FALSE(item("gridTooltip")->isVisible());

    // Column 51 starts on Monday 7 December, so row 3 is Thursday the 10th, a past day whose
    // source gives 10 * 10 = 100 characters.
    const QPointF p = grid.cellRect(51, 3).center();
    grid.hover(p.x(), p.y());
    EXPECT_TRUE(item("gridTooltip")->isVisible());
    EXPECT_EQ(item("gridTooltipText")->property("text").toString(), grid.tooltipText());
    EXPECT_EQ(item("gridTooltip")->x(), grid.tooltipPosition().x());
    screenshot(QStringLiteral("activity-grid"));
}

}  // namespace
