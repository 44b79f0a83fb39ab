// The inline text field and the icon picker in an offscreen window, driven with real key and
// mouse events.
#include "KitScene.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;

namespace {

struct KitControlsTest : ::testing::Test, KitScene {
    QQuickItem* loadField(bool suppress = false) {
        QQuickItem* r = load(QStringLiteral(R"(
            Item { width: 400; height: 200
                property int commits: 0
                InlineTextField { objectName: "field"; x: 20; y: 20; width: 200; text: "舊名稱"
                                  suppressDismiss: %1; onCommitted: parent.commits++ }
                Rectangle { objectName: "elsewhere"; x: 250; y: 100; width: 100; height: 50 } })")
                              .arg(suppress ? QStringLiteral("true") : QStringLiteral("false")));
        spinUntil([this] { return item("inlineInput") && item("inlineInput")->hasActiveFocus(); }, std::chrono::seconds(2));
        return r;
    }
    int commits() { return root->property("commits").toInt(); }
    void click(QPointF at) { QTest::mouseClick(static_cast<QWindow*>(&window), Qt::LeftButton, Qt::KeyboardModifiers(), at.toPoint()); }
};

TEST_F(KitControlsTest, FieldStartsSelectedAndTypingReplacesTheName) {
    ASSERT_TRUE(loadField());
    auto* input = item("inlineInput");
    ASSERT_TRUE(input->hasActiveFocus());
    EXPECT_EQ(input->property("selectedText").toString(), QStringLiteral("舊名稱"));
    for (char c : {'a', 'b'}) QTest::keyClick(static_cast<QWindow*>(&window), c);
    EXPECT_EQ(item("field")->property("text").toString(), QStringLiteral("ab"));
    // An outside change while typing does not reach the field.
    item("field")->setProperty("text", QStringLiteral("外部"));
    EXPECT_EQ(input->property("text").toString(), QStringLiteral("ab"));
}

TEST_F(KitControlsTest, EachWayOfEndingCommitsOnce) {
    const char* ways[] = {"return", "tab", "outside click"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(loadField());
        if (QLatin1String(way) == QLatin1String("return"))
            QTest::keyClick(&window, Qt::Key_Return);
        else if (QLatin1String(way) == QLatin1String("tab"))
            QTest::keyClick(&window, Qt::Key_Tab);
        else
            click(rectOf(item("elsewhere")).center());
        ASSERT_TRUE(spinUntil([this] { return commits() == 1; }, std::chrono::seconds(2)));
        // A second end commits nothing.
        QTest::keyClick(&window, Qt::Key_Return);
        click(rectOf(item("elsewhere")).center());
        drainEvents();
        EXPECT_EQ(commits(), 1);
    }
}

TEST_F(KitControlsTest, ClicksInsideOrWhileSuppressedKeepEditing) {
    ASSERT_TRUE(loadField(true));
    click(rectOf(item("field")).center());
    click(rectOf(item("elsewhere")).center());
    drainEvents();
    EXPECT_EQ(commits(), 0);
    // Return still ends it.
    item("inlineInput")->forceActiveFocus();
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(spinUntil([this] { return commits() == 1; }, std::chrono::seconds(2)));
}

TEST_F(KitControlsTest, FieldRemovedWhileEditingNeverCommits) {
    ASSERT_TRUE(loadField());
    QSignalSpy destroyed(item("field"), &QObject::destroyed);
    delete item("field");
    click(QPointF(300, 120));
    drainEvents();
    EXPECT_EQ(commits(), 0);
}

TEST_F(KitControlsTest, IconPickerHighlightsTheExactCurrentAndReportsItsPopover) {
    ASSERT_TRUE(load(QStringLiteral(R"(
        Item { width: 400; height: 500
            property string chosen
            IconPickerButton { objectName: "picker"; x: 20; y: 20; currentIcon: "folder.fill"
                               onSelected: (name) => parent.chosen = name } })")));
    auto* picker = item("picker");
    EXPECT_FALSE(picker->property("isPopoverOpen").toBool());
    QMetaObject::invokeMethod(picker, "toggle");
    ASSERT_TRUE(spinUntil([&] { return picker->property("isPopoverOpen").toBool(); }, std::chrono::seconds(2)));
    auto cell = [&](const char* name) { return item(("pickerCell_" + std::string(name)).c_str()); };
    ASSERT_TRUE(cell("folder.fill"));
    EXPECT_TRUE(cell("folder.fill")->property("current").toBool());
    EXPECT_FALSE(cell("folder")->property("current").toBool());
    auto* grid = item("pickerGrid");
    EXPECT_EQ(grid->width(), 6 * 32 + 5 * 4);
    EXPECT_EQ(grid->height(), 10 * 32 + 9 * 4);
    screenshot(QStringLiteral("icon-picker"));

    // Choosing the current one still reports it, and closes the grid.
    QMetaObject::invokeMethod(cell("folder.fill"), "activate");
    EXPECT_EQ(root->property("chosen").toString(), QStringLiteral("folder.fill"));
    EXPECT_TRUE(spinUntil([&] { return !picker->property("isPopoverOpen").toBool(); }, std::chrono::seconds(2)));
}

}  // namespace
