// The kit's QML, made offscreen and measured: the page frame's fixed geometry, the search
// field's clear button, rows, key caps and the wordmark. Pictures go to the build folder.
#include "KitScene.h"

#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;

namespace {

// Builds kit components from QML in the offscreen window and reads their geometry, visibility and
// properties back through object names. State is changed by writing a QML property or invoking a
// function, and the result is read straight away, so bindings and layout must already have caught
// up when a check runs. Sizes that come from several parts are written as sums to show where they
// come from. Where a test takes a picture, it does so after its checks.
struct KitViewTest : ::testing::Test, KitScene {};

// The column needs 40 + 750 = 790. At 700 it must run past the edge instead of shrinking, and at
// 1100 it must stay at 40 instead of being centred, which would put it at 175.
TEST_F(KitViewTest, PageFrameKeepsTheColumnAtFortyAndSevenHundredFifty) {
    // Both narrower and wider page areas than the column need.
    for (int width : {700, 1100}) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(load(QStringLiteral(R"(
            MainPageScroll {
                width: %1; height: 500
                header: PageHeader { objectName: "header"; width: 750; title: "首頁"; subtitle: "副標題"
                                     PageActionButton { objectName: "action"; titleKey: "新增"; icon: "magnifyingglass" } }
                Rectangle { objectName: "content"; width: 750; height: 200; color: "transparent" }
            })").arg(width)));
        const QRectF header = rectOf(item("headerColumn"));
        EXPECT_EQ(header.x(), 40);
        EXPECT_EQ(header.y(), 36);
        EXPECT_EQ(header.width(), 750);
        EXPECT_EQ(item("mainPageHeader")->height(), 104);
        const QRectF column = rectOf(item("pageColumn"));
        EXPECT_EQ(column.x(), 40);
        // The content starts 12 below the header's 104, at 116.
        EXPECT_EQ(column.y(), 104 + 12);
        EXPECT_EQ(column.width(), 750);
        // Short content: nothing to scroll, so no bounce.
        EXPECT_FALSE(item("pageScroll")->property("interactive").toBool());
        // The action button sits at the header's trailing end.
        EXPECT_NEAR(rectOf(item("action")).right(), 40 + 750, 0.5);
    }
    // Taken after the loop, so the picture shows the 1100 wide page.
    screenshot(QStringLiteral("page-frame"));
}

TEST_F(KitViewTest, TallContentScrollsWithRoomBelow) {
    ASSERT_TRUE(load(QStringLiteral(R"(
        MainPageScroll { width: 900; height: 400
            Rectangle { width: 750; height: 1000 } })")));
    auto* scroll = item("pageScroll");
    EXPECT_TRUE(scroll->property("interactive").toBool());
    // The scrolled height is the content's 1000, the same gap of 12 above it as in the page frame,
    // and 32 of room below: 1044 in a page 400 high.
    EXPECT_EQ(scroll->property("contentHeight").toDouble(), 1000 + 12 + 32);
}

TEST_F(KitViewTest, SearchFieldClearButtonFollowsTheText) {
    ASSERT_TRUE(load(QStringLiteral(R"(SettingsSearchField { objectName: "search"; width: 300; placeholder: "搜尋" })")));
    auto* field = item("search");
    EXPECT_FALSE(item("searchClear")->isVisible());
    EXPECT_TRUE(item("searchPlaceholder")->isVisible());
    // Spaces are text too.
    field->setProperty("text", QStringLiteral("  "));
    EXPECT_TRUE(item("searchClear")->isVisible());
    EXPECT_FALSE(item("searchPlaceholder")->isVisible());
    // Runs the button's own function, so this covers the clearing and not the way a click gets
    // there.
    QMetaObject::invokeMethod(item("searchClear"), "activate");
    // A null and an empty QString compare equal, so either counts as cleared.
    EXPECT_EQ(field->property("text").toString(), QString());
    EXPECT_FALSE(item("searchClear")->isVisible());
}

TEST_F(KitViewTest, ActionButtonShowsHintOnlyWhenGivenAndRuns) {
    ASSERT_TRUE(load(QStringLiteral(R"(
        Row { spacing: 10
            PageActionButton { objectName: "plain"; titleKey: "新增"; icon: "magnifyingglass" }
            PageActionButton { objectName: "hinted"; titleKey: "新增"; shortcutHint: "Ctrl+N"; shortcut: "Ctrl+N" } })")));
    // Both buttons have inner items with the same names, so each lookup is limited to one button.
    EXPECT_FALSE(itemIn(item("plain"), "actionHint")->isVisible());
    EXPECT_TRUE(itemIn(item("hinted"), "actionHint")->isVisible());
    EXPECT_EQ(itemIn(item("plain"), "actionTitle")->property("text").toString(), QStringLiteral("新增"));
    EXPECT_EQ(item("plain")->height(), 32);
    // Without a shortcut the button answers to no key.
    auto shortcutOf = [this](const char* name) { return item(name)->findChild<QObject*>(QStringLiteral("actionShortcut")); };
    // A QML Shortcut is a plain object and not an Item, so it is found with `findChild` instead of
    // the item lookup.
    EXPECT_FALSE(shortcutOf("plain")->property("enabled").toBool());
    EXPECT_TRUE(shortcutOf("hinted")->property("enabled").toBool());
    // The signal is declared in QML and has no C++ member to point to, so the spy takes its
    // signature as text.
    QSignalSpy runs(item("plain"), SIGNAL(activated()));
    // Invoking a signal by name emits it.
    QMetaObject::invokeMethod(item("plain"), "activated");
    EXPECT_EQ(runs.count(), 1);
}

TEST_F(KitViewTest, RowsKeepTheirMinimumHeightAndShowWhatIsGiven) {
    // The row's `value` is bound to `stored`, and `changeTo` is the only way a flip can write it.
    // Setting `refuses` makes that setter do nothing, which stands for a change that is turned
    // down. The raw string passes `\n` on unchanged, so QML turns it into the line breaks of
    // `detail`.
    ASSERT_TRUE(load(QStringLiteral(R"(
        ColumnLayout { width: 600
            SettingsSection { Layout.fillWidth: true; objectName: "section"; title: "一般"
                SettingsCard {
                    SettingsToggleRow { objectName: "toggle"; title: "開機時啟動"
                        property bool stored: false
                        property bool refuses: false
                        value: stored
                        changeTo: on => { if (!refuses) stored = on } }
                    SettingsDivider { objectName: "divider"; inset: 56 }
                    SettingsButtonRow { objectName: "button"; title: "麥克風"; icon: "magnifyingglass"
                        detail: "一\n二\n三\n四"
                        value: "一個非常非常長的麥克風名稱，長到一定放不下，必須從中間省略才能顯示在這裡的文字" }
                }
            }
        })")));
    auto* toggle = item("toggle");
    EXPECT_EQ(toggle->height(), 52);
    EXPECT_FALSE(itemIn(toggle, "rowIcon")->isVisible());
    EXPECT_FALSE(itemIn(toggle, "rowDetail")->isVisible());
    // A flip is handed to the setter and the switch shows the stored value: an accepted change
    // stays, a refused one springs back, and a change made elsewhere shows.
    auto* sw = itemIn(toggle, "rowSwitch");
    // Calls the switch's own function instead of writing `checked`, so the change has to pass
    // through the row's `changeTo`.
    auto flip = [&] { QMetaObject::invokeMethod(sw, "flipByUser"); };
    flip();
    EXPECT_TRUE(toggle->property("stored").toBool());
    EXPECT_TRUE(sw->property("checked").toBool());
    toggle->setProperty("refuses", true);
    // `stored` is true by now, so this flip asks for false. Both values must still be true
    // afterwards.
    flip();
    EXPECT_TRUE(toggle->property("stored").toBool());
    EXPECT_TRUE(sw->property("checked").toBool()) << "a refused change springs back";
    // Writes the stored value directly, past `changeTo`, so the switch must follow even though
    // `refuses` is still set.
    toggle->setProperty("stored", false);
    EXPECT_FALSE(sw->property("checked").toBool());

    auto* button = item("button");
    EXPECT_TRUE(itemIn(button, "rowIcon")->isVisible());
    // The detail has four lines and is cut to two.
    EXPECT_EQ(itemIn(button, "rowDetail")->property("lineCount").toInt(), 2);
    // The value may take up at most 260; the long name must be cut short to fit, which `truncated`
    // confirms.
    EXPECT_LE(itemIn(button, "rowValue")->width(), 260);
    EXPECT_TRUE(itemIn(button, "rowValue")->property("truncated").toBool());
    EXPECT_TRUE(itemIn(button, "rowChevron")->isVisible());
    // Measured from the divider's own left edge, so the card's position on the page doesn't
    // matter.
    EXPECT_EQ(rectOf(itemIn(item("divider"), "dividerLine")).x() - rectOf(item("divider")).x(), 56);

    // A section header without a symbol starts with its title.
    EXPECT_FALSE(item("sectionIcon")->isVisible());
    screenshot(QStringLiteral("rows"));
}

TEST_F(KitViewTest, KeycapRowsOneCapPerPart) {
    ASSERT_TRUE(load(QStringLiteral(R"(
        Column { spacing: 10
            KeycapRowView { objectName: "flat"; parts: ["Ctrl", "Ctrl", "D"] }
            KeycapRowView { objectName: "raised"; raised: true; parts: ["A"] }
            KeycapRowView { objectName: "long"; parts: ["Right Ctrl and a very long key name"] }
            KeycapRowView { objectName: "empty"; parts: [] } })")));
    // The list follows the order of `parts`, so index 2 of the flat row is the cap for "D".
    auto caps = [this](const char* row) { return itemsIn(item(row), "capFace"); };
    // Repeated labels are separate caps.
    ASSERT_EQ(caps("flat").size(), 3);
    // The face is only one part of a cap; its parent has the full size. "D" is a narrow label and
    // gets the minimum, 26 + 12 = 38 wide and 24 high.
    auto* flatD = caps("flat")[2]->parentItem();
    EXPECT_EQ(flatD->width(), 38);
    EXPECT_EQ(flatD->height(), 24);
    auto* raisedA = caps("raised")[0]->parentItem();
    EXPECT_EQ(raisedA->width(), 28);
    EXPECT_EQ(raisedA->height(), 28);
    auto* label = itemIn(caps("long")[0]->parentItem(), "capLabel");
    // The implicit width is what the label needs uncut, so a long name must widen the cap.
    EXPECT_GE(caps("long")[0]->width(), label->property("implicitWidth").toDouble());
    // A row without parts takes up no width, not even padding.
    EXPECT_EQ(item("empty")->width(), 0);
    screenshot(QStringLiteral("keycaps"));
}

// Everything is a share of the height of 18: the logo 1.25 times, 22.5, the spacing 0.4 times,
// 7.2, and the name's font 0.92 times, 16.56.
TEST_F(KitViewTest, WordmarkScalesFromOneHeight) {
    ASSERT_TRUE(load(QStringLiteral(R"(ProductWordmark { objectName: "mark"; markHeight: 18 })")));
    EXPECT_DOUBLE_EQ(item("wordmarkLogo")->height(), 22.5);
    EXPECT_NEAR(item("mark")->property("spacing").toDouble(), 7.2, 1e-9);
    auto* name = item("wordmarkName");
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("Murvo Voice"));
    // A font's pixel size is a whole number, so the tolerance of 0.5 accepts 17 and rejects 16.
    EXPECT_NEAR(name->property("font").value<QFont>().pixelSize(), 16.56, 0.5);
    screenshot(QStringLiteral("wordmark"));
}

}  // namespace
