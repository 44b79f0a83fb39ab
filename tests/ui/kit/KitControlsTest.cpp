// The inline text field and the icon picker in an offscreen window, driven with real key and
// mouse events.
#include "KitScene.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace murvo;
using namespace murvo::test;

namespace {

// Loads small QML scenes into one offscreen window, sends them key presses, clicks or
// accessibility presses, then reads text, focus and counters back from the QML items. A signal
// handler in the scene reports to C++ by changing a property of the scene's root, such as `hits`,
// `commits` or `chosen`. Each test therefore loads its scene before it looks up an item or reads
// `root`. Results that may arrive through the event loop are polled with a two-second limit, or
// the events are drained before the check. The inline field tests share one scene, built by
// `loadField`.
struct KitControlsTest : ::testing::Test, KitScene {
    // Puts `suppress` into the QML source as a literal `true` or `false` and returns the scene's
    // root. The result of the focus wait is not passed on, so a test that depends on the focus
    // checks it itself, as FieldStartsSelectedAndTypingReplacesTheName does.
    QQuickItem* loadField(bool suppress = false) {
        QQuickItem* r = load(QStringLiteral(R"(
            Item { width: 400; height: 200
                property int commits: 0
                InlineTextField { objectName: "field"; x: 20; y: 20; width: 200; text: "舊名稱"
                                  suppressDismiss: %1; onCommitted: parent.commits++ }
                Rectangle { objectName: "elsewhere"; x: 250; y: 100; width: 100; height: 50 } })")
                              .arg(suppress ? QStringLiteral("true") : QStringLiteral("false")));
        // The input is looked up again on every poll and tested for null before its focus is read.
        // Keys sent before it has the focus would not reach it.
        spinUntil([this] { return item("inlineInput") && item("inlineInput")->hasActiveFocus(); }, std::chrono::seconds(2));
        return r;
    }
    // The counter belongs to the loaded scene, so a fresh `loadField` starts again from 0.
    int commits() { return root->property("commits").toInt(); }
    // Takes a point in window coordinates and rounds it to a whole pixel. The centre of
    // `elsewhere`, at 250, 100 and 100 × 50 large, is 300, 125.
    void click(QPointF at) { QTest::mouseClick(static_cast<QWindow*>(&window), Qt::LeftButton, Qt::KeyboardModifiers(), at.toPoint()); }
};

// Every kind of pressable control answers the accessibility bus's press action and Space and
// Return while focused, as it answers the mouse; a disabled one answers none of them.
TEST_F(KitControlsTest, PressablesAnswerTheAccessibilityBusAndTheKeyboard) {
    // Each snippet calls its item `control` and adds to the root's `hits` from its own signal,
    // `clicked` for two kinds and `activated` for the other two. That lets one loop treat them all
    // alike.
    const struct {
        const char* name;
        const char* control;  // counts its activations in the scene's `hits`
    } controls[] = {
        {"push button", "PushButton { objectName: 'control'; text: '登出'; onClicked: hits++ }"},
        {"drawn button", "PressableItem { objectName: 'control'; width: 40; height: 20; accessibleName: '登出'; onActivated: hits++ }"},
        {"link", "LinkText { objectName: 'control'; text: '登出'; onClicked: hits++ }"},
        {"settings row", "SettingsButtonRow { objectName: 'control'; title: '登出'; width: 300; onActivated: hits++ }"},
    };
    // The two keyboard ways force the focus first because the window hands keys to its active
    // focus item. The accessibility way leaves the focus alone. Its expectation also runs in the
    // disabled rounds, so `pressAccessibly` has to return true there too and only `hits` shows
    // whether the press took effect.
    const struct {
        const char* name;
        std::function<void(QQuickItem*)> press;
    } ways[] = {
        {"accessibility press", [](QQuickItem* control) { EXPECT_TRUE(pressAccessibly(control)); }},
        {"Space", [this](QQuickItem* control) { control->forceActiveFocus(); QTest::keyClick(&window, Qt::Key_Space); }},
        {"Return", [this](QQuickItem* control) { control->forceActiveFocus(); QTest::keyClick(&window, Qt::Key_Return); }},
    };
    // Four controls, three ways and two states make 24 rounds. Each loads its own scene, so `hits`
    // starts from 0 and no round sees the focus or the count of another.
    for (const auto& c : controls) {
        for (const auto& way : ways) {
            for (const bool enabled : {true, false}) {
                SCOPED_TRACE(std::string(c.name) + ", " + way.name + (enabled ? "" : ", disabled"));
                // The snippets hold Chinese text as UTF-8 bytes, hence `fromUtf8` before they go
                // into the scene.
                ASSERT_TRUE(load(QStringLiteral("Item { width: 400; height: 200; property int hits: 0\n %1 }").arg(QString::fromUtf8(c.control))));
                QQuickItem* control = item("control");
                ASSERT_TRUE(control);
                control->setEnabled(enabled);
                way.press(control);
                // Drained before counting, so that a late second activation would show up as 2.
                drainEvents();
                EXPECT_EQ(root->property("hits").toInt(), enabled ? 1 : 0);
            }
        }
    }
}

// Tab walks the pressable controls in order, skipping a disabled one, and only the focused one
// shows its focus ring.
TEST_F(KitControlsTest, TabWalksThePressablesAndTheRingFollows) {
    ASSERT_TRUE(load(QStringLiteral(R"(
        Row { spacing: 10
            PressableItem { objectName: "first"; width: 40; height: 20; accessibleName: "一" }
            PressableItem { objectName: "off"; width: 40; height: 20; accessibleName: "二"; enabled: false }
            LinkText { objectName: "link"; text: "三" }
            PressableItem { objectName: "last"; width: 40; height: 20; accessibleName: "四" } })")));
    // The focus starts on none of the controls, so the first Tab lands on `first`. `off` is
    // missing because it is disabled, and `first` comes again at the end because Tab wraps round
    // after `last`.
    const char* order[] = {"first", "link", "last", "first"};
    for (const char* name : order) {
        SCOPED_TRACE(name);
        QTest::keyClick(&window, Qt::Key_Tab);
        drainEvents();
        ASSERT_TRUE(item(name)->hasActiveFocus());
        // All four controls are checked after each Tab, the disabled one included, so exactly one
        // ring may be visible. Every control has an inner item called `focusRing`, which is why
        // the search is limited to the control.
        for (const char* other : {"first", "off", "link", "last"}) {
            QQuickItem* ring = itemIn(item(other), "focusRing");
            ASSERT_TRUE(ring) << other;
            // Wrapped in QLatin1String to compare the characters; comparing the bare pointers
            // would compare addresses.
            EXPECT_EQ(ring->isVisible(), QLatin1String(other) == QLatin1String(name)) << other;
        }
    }
    screenshot(QStringLiteral("kit-focus-ring"));
}

// The search field of the list pages is a Tab stop between its neighbours, in both directions:
// the keys then type into it, and its clear button (shown once there is text) follows it.
TEST_F(KitControlsTest, TabReachesTheSearchFieldAndTypingFillsIt) {
    ASSERT_TRUE(load(QStringLiteral(R"(
        Row { spacing: 10
            PressableItem { objectName: "before"; width: 40; height: 20; accessibleName: "一" }
            SettingsSearchField { objectName: "search"; width: 200; placeholder: "搜尋" }
            PressableItem { objectName: "after"; width: 40; height: 20; accessibleName: "二" } })")));
    window.requestActivate();
    // Gives the walk a known start, the stop just before the search field.
    item("before")->forceActiveFocus();
    QTest::keyClick(&window, Qt::Key_Tab);
    drainEvents();
    // The focus lands on the inner input, while the text is read below from the outer `search`
    // item. The test thus covers the link between the two as well.
    ASSERT_TRUE(item("searchInput")->hasActiveFocus());
    for (const char c : {'a', 'b'}) QTest::keyClick(&window, c);
    drainEvents();
    EXPECT_EQ(item("search")->property("text").toString(), QStringLiteral("ab"));
    // The walk goes on from the input with "ab" typed, which is what makes the clear button a
    // stop. Two steps go forward and three go back, ending on `before`. Qt reports Shift+Tab as
    // Key_Backtab with the Shift modifier, so the backward steps send both.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* lands;
    } steps[] = {
        {Qt::Key_Tab, {}, "searchClear"},
        {Qt::Key_Tab, {}, "after"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "searchClear"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "searchInput"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "before"},
    };
    // Each step starts where the last one left the focus, so after one wrong landing the later
    // steps are off as well.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.lands);
        QTest::keyClick(&window, step.key, step.modifiers);
        drainEvents();
        EXPECT_TRUE(item(step.lands)->hasActiveFocus());
    }
    EXPECT_EQ(item("search")->property("text").toString(), QStringLiteral("ab")) << "moving on leaves the text as typed";
}

// A menu entry chosen over the accessibility bus triggers once and closes its menu.
TEST_F(KitControlsTest, MenuEntriesAnswerTheAccessibilityBus) {
    // A Menu is a popup and not an Item, so it can't be looked up like the entry. The root offers
    // `openMenu` and mirrors the menu's visibility in `menuOpen` for the test to use.
    ASSERT_TRUE(load(QStringLiteral(R"(import QtQuick.Controls
        Item { width: 400; height: 300; property int hits: 0; readonly property bool menuOpen: menu.visible
            function openMenu() { menu.open() }
            Menu { id: menu
                MenuEntry { objectName: "entry"; text: "刪除"; onTriggered: hits++ } } })")));
    QMetaObject::invokeMethod(root, "openMenu");
    // The entry may not exist until the menu has opened, so the poll checks for null before asking
    // whether it is visible.
    ASSERT_TRUE(spinUntil([this] { return item("entry") && item("entry")->isVisible(); }, std::chrono::seconds(2)));
    EXPECT_TRUE(pressAccessibly(item("entry")));
    // Read without a further wait: the entry has to have triggered by the time the press returns.
    // Closing may take longer and is polled for.
    EXPECT_EQ(root->property("hits").toInt(), 1);
    ASSERT_TRUE(spinUntil([this] { return !root->property("menuOpen").toBool(); }, std::chrono::seconds(2)));
}

// With the whole name selected, `a` replaces it and `b` is appended, giving "ab". Without the
// selection the old name would still be part of the text.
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

// Every way gets a freshly loaded field, since one that has ended can't show another way of
// ending.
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
        // The poll stops as soon as the count reaches 1, so it can't notice a double commit. The
        // check after the extra Return and click does that.
        ASSERT_TRUE(spinUntil([this] { return commits() == 1; }, std::chrono::seconds(2)));
        // A second end commits nothing.
        QTest::keyClick(&window, Qt::Key_Return);
        click(rectOf(item("elsewhere")).center());
        drainEvents();
        EXPECT_EQ(commits(), 1);
    }
}

// The first click is inside the field. The second is outside and would end the editing if
// `suppressDismiss` were not set, as the outside click in EachWayOfEndingCommitsOnce does.
TEST_F(KitControlsTest, ClicksInsideOrWhileSuppressedKeepEditing) {
    ASSERT_TRUE(loadField(true));
    click(rectOf(item("field")).center());
    click(rectOf(item("elsewhere")).center());
    // There is nothing to wait for when no commit is expected, so the events are drained and the
    // count must still be 0.
    drainEvents();
    EXPECT_EQ(commits(), 0);
    // Return still ends it.
    item("inlineInput")->forceActiveFocus();
    // Return goes to the active focus item, and the clicks may have moved the focus; that is why
    // it was put back on the input first.
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(spinUntil([this] { return commits() == 1; }, std::chrono::seconds(2)));
}

TEST_F(KitControlsTest, FieldRemovedWhileEditingNeverCommits) {
    ASSERT_TRUE(loadField());
    QSignalSpy destroyed(item("field"), &QObject::destroyed);
    // Deleting a QObject takes it out of its parent, so the scene keeps no pointer to it. The
    // counter is on the root, which outlives the field and can still be read.
    delete item("field");
    // The point lies inside `elsewhere`, which spans 250 to 350 across and 100 to 150 down, where
    // a click would commit a field still being edited.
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
    // Cells are named after their symbol, so "folder" is looked up as `pickerCell_folder`. The
    // temporary string lives until the end of the full expression, which covers the lookup.
    auto cell = [&](const char* name) { return item(("pickerCell_" + std::string(name)).c_str()); };
    ASSERT_TRUE(cell("folder.fill"));
    EXPECT_TRUE(cell("folder.fill")->property("current").toBool());
    // `folder` is the beginning of `folder.fill`, so a match by prefix would mark both cells as
    // current.
    EXPECT_FALSE(cell("folder")->property("current").toBool());
    auto* grid = item("pickerGrid");
    // Six columns of 32 with five gaps of 4 make 212, and ten rows with nine gaps make 356. Gaps
    // lie only between cells, so the grid has no outer margin.
    EXPECT_EQ(grid->width(), 6 * 32 + 5 * 4);
    EXPECT_EQ(grid->height(), 10 * 32 + 9 * 4);
    screenshot(QStringLiteral("icon-picker"));

    // Choosing the current one still reports it, and closes the grid.
    QMetaObject::invokeMethod(cell("folder.fill"), "activate");
    // The choice must have been reported when `activate` returns; only the closing is waited for.
    EXPECT_EQ(root->property("chosen").toString(), QStringLiteral("folder.fill"));
    EXPECT_TRUE(spinUntil([&] { return !picker->property("isPopoverOpen").toBool(); }, std::chrono::seconds(2)));
}

// From the keyboard the icon picker opens with the focus on the current symbol, Tab walks the
// symbols, Space or Return chooses one, and the focus comes back to the picker's button.
TEST_F(KitControlsTest, IconPickerChoosesFromTheKeyboard) {
    for (const Qt::Key choose : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(choose == Qt::Key_Space ? "Space" : "Return");
        ASSERT_TRUE(load(QStringLiteral(R"(
            Item { width: 400; height: 500
                property string chosen
                IconPickerButton { objectName: "picker"; x: 20; y: 20; currentIcon: "folder.fill"
                                   onSelected: (name) => parent.chosen = name } })")));
        auto* picker = item("picker");
        picker->forceActiveFocus();
        // Space opens the picker in both rounds; only the key that chooses changes.
        QTest::keyClick(&window, Qt::Key_Space);
        ASSERT_TRUE(spinUntil([&] { return picker->property("isPopoverOpen").toBool(); }, std::chrono::seconds(2)));
        QQuickItem* current = item("pickerCell_folder.fill");
        ASSERT_TRUE(current);
        // An open popover doesn't yet mean that the cell has the focus. A Tab sent too early would
        // start from another item.
        ASSERT_TRUE(spinUntil([&] { return current->hasActiveFocus(); }, std::chrono::seconds(2)));
        QTest::keyClick(&window, Qt::Key_Tab);
        // Taken from the window instead of by name, so the test doesn't depend on which symbol
        // follows `folder.fill`. It only has to be another cell.
        QQuickItem* next = window.activeFocusItem();
        ASSERT_TRUE(next && next != current && next->objectName().startsWith(QLatin1String("pickerCell_")));
        // Cuts off the prefix to get the symbol the picker should report: `pickerCell_folder`
        // gives `folder`.
        const QString wanted = next->objectName().mid(QStringLiteral("pickerCell_").size());
        QTest::keyClick(&window, choose);
        EXPECT_EQ(root->property("chosen").toString(), wanted);
        ASSERT_TRUE(spinUntil([&] { return !picker->property("isPopoverOpen").toBool(); }, std::chrono::seconds(2)));
        EXPECT_TRUE(spinUntil([&] { return picker->hasActiveFocus(); }, std::chrono::seconds(2))) << "the focus comes back";
    }
    // Each symbol has a name in the interface language.
    useInterfaceLanguage("en");
    ASSERT_TRUE(load(QStringLiteral(R"(IconPickerButton { objectName: "picker"; currentIcon: "folder" })")));
    QMetaObject::invokeMethod(item("picker"), "toggle");
    ASSERT_TRUE(spinUntil([this] { return item("pickerCell_folder") != nullptr; }, std::chrono::seconds(2)));
    // Qt returns null for an object without an accessible interface, so the pointer is checked
    // before its texts are read.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item("pickerCell_folder"));
    ASSERT_TRUE(face);
    // Only the beginning of the name is fixed here. The raw symbol name is expected in the
    // description instead.
    EXPECT_TRUE(face->text(QAccessible::Name).startsWith(QLatin1String("Icon "))) << face->text(QAccessible::Name).toStdString();
    EXPECT_EQ(face->text(QAccessible::Description), QStringLiteral("folder"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(item("picker"))->text(QAccessible::Name), QStringLiteral("Choose icon"));
}

}  // namespace
