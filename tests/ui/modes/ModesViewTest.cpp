// The modes page and the mode sheet drawn offscreen: the page with modes and empty, the sheet
// showing the editor or a preview for what the sheet state names, and Esc closing it.
#include "KitScene.h"
#include "ModesFixture.h"
#include "ui/modes/AppIconProvider.h"
#include "ui/modes/InstalledApp.h"
#include "ui/modes/ModeEditorModel.h"
#include "ui/modes/ModesPageViewModel.h"
#include "platform/NotificationCenter.h"
#include "ui/main/MainContentModel.h"
#include "ui/main/SidebarTab.h"

#include <QQmlContext>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;

namespace {

class ModesViewTest : public ModesFixture {
protected:
    void SetUp() override {
        ModesFixture::SetUp();
        scene = std::make_unique<KitScene>();
        AppIconProvider::install(scene->engine);
        scene->engine.rootContext()->setContextProperty(QStringLiteral("modesSheet"), sheet.get());
    }
    void TearDown() override {
        InstalledApp::setCached({});
        scene.reset();
        page.reset();
        ModesFixture::TearDown();
    }
    void showPage(int height = 700) {
        page = std::make_unique<ModesPageViewModel>(main(), defaults, sheet.get(), clock, &marker);
        scene->engine.rootContext()->setContextProperty(QStringLiteral("modesPage"), page.get());
        ASSERT_TRUE(scene->load(QStringLiteral(R"(
            Item { width: 900; height: %1
                Loader { anchors.fill: parent; source: "qrc:/Murvo/Modes/qml/ModesView.qml"
                         onLoaded: item.model = modesPage }
                Loader { anchors.fill: parent; source: "qrc:/Murvo/Modes/qml/ModeSheetOverlay.qml"
                         onLoaded: item.sheet = modesSheet } })").arg(height)));
        ASSERT_TRUE(spinUntil([this] { return item("templates") != nullptr; }));
        drainEvents();
    }
    QQuickItem* item(const char* name) const { return scene->item(name); }
    QList<QQuickItem*> items(const char* name) const { return KitScene::itemsIn(scene->window.contentItem(), name); }
    // The first visible item of that name with a size (an open menu's or dialog's).
    QQuickItem* shown(const char* name) const {
        for (auto* found : items(name))
            if (found->isVisible() && found->height() > 0) return found;
        return nullptr;
    }
    QRectF rectOf(const char* name) const { return scene->rectOf(item(name)); }
    // Presses Tab until `target` has the keyboard focus; false when it never comes.
    bool tabTo(QQuickItem* target) {
        for (int i = 0; i < 80 && target; ++i) {
            if (target->hasActiveFocus()) return true;
            QTest::keyClick(&scene->window, Qt::Key_Tab);
            drainEvents();
        }
        return target && target->hasActiveFocus();
    }
    static QString text(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }
    // Types the letters as key presses to whatever has the keyboard focus.
    void type(const char* letters) {
        for (const char* c = letters; *c; ++c) QTest::keyClick(&scene->window, *c);
    }
    // Whether `inner` is `outer` or lies inside it.
    static bool within(QQuickItem* inner, QQuickItem* outer) {
        for (QQuickItem* at = inner; at && outer; at = at->parentItem())
            if (at == outer) return true;
        return false;
    }
    // The nearest ancestor's name of the item with the keyboard focus, for the failure messages.
    std::string focusedName() const {
        for (QQuickItem* at = scene->window.activeFocusItem(); at; at = at->parentItem())
            if (!at->objectName().isEmpty()) return at->objectName().toStdString();
        return "nothing";
    }
    // The part of the window an item shows in: the scrolled view holding it, or the sheet's panel.
    QRectF shownArea(QQuickItem* target) const {
        for (QQuickItem* at = target; at; at = at->parentItem())
            if (at->inherits("QQuickFlickable")) return scene->rectOf(at);
        return rectOf("sheetPanel");
    }
    void openEditorOf(const Ptr<DictationMode>& mode) {
        page->openEditor(idOf(mode));
        ASSERT_TRUE(spinUntil([this] { return item("modeEditor") != nullptr; }));
        ASSERT_TRUE(spinUntil([this] { return rectOf("sheetPanel").right() == 900; }));
        scene->window.requestActivate();
        drainEvents();
    }

    std::unique_ptr<KitScene> scene;
    std::unique_ptr<ModesPageViewModel> page;
};

TEST_F(ModesViewTest, PageShowsTheModesAndTheTemplates) {
    auto work = addMode(QStringLiteral("Work mail"));
    data.addURLBinding(QStringLiteral("mail.example.com"), work, main());
    addMode(QStringLiteral("Chat"), false);
    showPage();
    const auto cards = items("modeCard");
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(text(KitScene::itemsIn(cards[0], "cardName").value(0)), QStringLiteral("Work mail"));
    EXPECT_EQ(text(KitScene::itemsIn(cards[0], "cardSummary").value(0)), QStringLiteral("mail.example.com"));
    EXPECT_LT(cards[1]->x() - cards[0]->x(), 181 + 12);
    EXPECT_EQ(items("presetCard").size(), 5);
    EXPECT_TRUE(item("customModeCard")->isVisible());
    EXPECT_FALSE(item("emptyState")->isVisible());
    EXPECT_TRUE(item("modeSearch")->isVisible());
    EXPECT_TRUE(item("addModeButton")->isVisible());
    EXPECT_FALSE(item("sheetPanel")->isVisible());
    scene->screenshot(QStringLiteral("modes-page"));

    // Changes in the store show at once.
    data.createCustomMode(QStringLiteral("Third"), main());
    drainEvents();
    EXPECT_EQ(items("modeCard").size(), 3);
}

TEST_F(ModesViewTest, DraggingACardOntoAnotherStoresTheNewOrder) {
    for (const char* name : {"1", "2", "3", "4"}) addMode(QString::fromUtf8(name));
    showPage();
    const auto cards = items("modeCard");
    ASSERT_EQ(cards.size(), 4);
    auto centre = [&](QQuickItem* card) { return scene->rectOf(card).center().toPoint(); };
    const QPoint from = centre(cards[0]);
    const QPoint to = centre(cards[2]);
    QTest::mousePress(&scene->window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(&scene->window, from + (to - from) * step / 10);
        drainEvents();
    }
    EXPECT_TRUE(item("floatingCard")->isVisible());
    scene->screenshot(QStringLiteral("modes-dragging"));
    QTest::mouseRelease(&scene->window, Qt::LeftButton, {}, to);
    drainEvents();
    EXPECT_EQ(storedNames(), QStringList({"2", "3", "1", "4"}));
    EXPECT_FALSE(item("floatingCard")->isVisible());
    // A drag is not a click: no editor opened.
    EXPECT_FALSE(sheet->isOpen());
}

// On a page that scrolls, a dragged card keeps the pointer: the page does not scroll away.
TEST_F(ModesViewTest, DraggingACardOnAScrollingPageMovesTheCardNotThePage) {
    for (const char* name : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}) addMode(QString::fromUtf8(name));
    showPage(420);
    ASSERT_GT(item("pageScroll")->property("contentHeight").toDouble(), item("pageScroll")->height());
    const auto cards = items("modeCard");
    ASSERT_EQ(cards.size(), 12);
    auto centre = [&](QQuickItem* card) { return scene->rectOf(card).center().toPoint(); };
    // Straight down: the direction the page would scroll.
    const QPoint from = centre(cards[0]);
    QPoint to = centre(cards[0]);
    for (QQuickItem* card : cards)
        if (centre(card).x() == from.x() && centre(card).y() > from.y()) {
            to = centre(card);
            break;
        }
    ASSERT_NE(to, from);
    QTest::mousePress(&scene->window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(&scene->window, from + (to - from) * step / 10);
        drainEvents();
    }
    EXPECT_TRUE(item("floatingCard")->isVisible());
    EXPECT_EQ(item("pageScroll")->property("contentY").toDouble(), 0);
    QTest::mouseRelease(&scene->window, Qt::LeftButton, {}, to);
    drainEvents();
    EXPECT_EQ(item("pageScroll")->property("contentY").toDouble(), 0);
    EXPECT_NE(storedNames().value(0), QStringLiteral("1"));
    EXPECT_FALSE(sheet->isOpen());
}

TEST_F(ModesViewTest, CardClickEditsAndItsMenuDeletesAfterConfirmation) {
    auto keep = addMode(QStringLiteral("Keep"));
    addMode(QStringLiteral("Drop"));
    showPage();
    auto cards = items("modeCard");
    ASSERT_EQ(cards.size(), 2);
    QTest::mouseClick(&scene->window, Qt::LeftButton, {}, scene->rectOf(cards[0]).center().toPoint());
    drainEvents();
    EXPECT_EQ(sheet->editingModeId(), idOf(keep));
    sheet->close();
    drainEvents();

    // The hover menu button opens the menu without opening the editor.
    QTest::mouseMove(&scene->window, scene->rectOf(cards[1]).center().toPoint());
    ASSERT_TRUE(spinUntil([&] { return KitScene::itemsIn(cards[1], "menuButton").value(0)->opacity() == 1; }));
    QTest::mouseClick(&scene->window, Qt::LeftButton, {},
                      scene->rectOf(KitScene::itemsIn(cards[1], "menuButton").value(0)).center().toPoint());
    ASSERT_TRUE(spinUntil([this] { return shown("menuDelete") != nullptr; }));
    EXPECT_FALSE(sheet->isOpen());
    QTest::keyClick(&scene->window, Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([this] { return shown("menuDelete") == nullptr; }));

    QTest::mouseClick(&scene->window, Qt::RightButton, {}, scene->rectOf(cards[1]).center().toPoint());
    ASSERT_TRUE(spinUntil([this] { return shown("menuDelete") != nullptr; }));
    EXPECT_EQ(text(shown("menuToggleEnabled")), QStringLiteral("停用"));
    QTest::mouseClick(&scene->window, Qt::LeftButton, {}, scene->rectOf(shown("menuDelete")).center().toPoint());
    ASSERT_TRUE(spinUntil([this] { return shown("alertDelete") != nullptr; }));
    EXPECT_EQ(all<DictationMode>().size(), 2u) << "the menu only asks";
    QTest::mouseClick(&scene->window, Qt::LeftButton, {}, scene->rectOf(shown("alertDelete")).center().toPoint());
    drainEvents();
    EXPECT_EQ(storedNames(), QStringList({"Keep"}));
    EXPECT_TRUE(spinUntil([this] { return items("modeCard").size() == 1; }));
}

// The cards, the templates and the custom-mode card answer the keyboard and the accessibility
// bus as they answer a click: Tab reaches each, Space, Return or the bus's press action opens
// what a click opens, and the Menu key or Shift+F10 opens a card's menu.
TEST_F(ModesViewTest, CardsAndTemplatesAnswerTheKeyboardAndTheAccessibilityBus) {
    const struct {
        const char* name;
        std::function<void(QQuickItem*)> press;
    } ways[] = {
        {"accessibility press", [](QQuickItem* control) { EXPECT_TRUE(KitScene::pressAccessibly(control)); }},
        {"Tab then Space", [this](QQuickItem* control) {
             ASSERT_TRUE(tabTo(control));
             QTest::keyClick(&scene->window, Qt::Key_Space);
         }},
        {"Tab then Return", [this](QQuickItem* control) {
             ASSERT_TRUE(tabTo(control));
             QTest::keyClick(&scene->window, Qt::Key_Return);
         }},
    };
    auto keep = addMode(QStringLiteral("Keep"));
    showPage();
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const size_t modes = all<DictationMode>().size();
        way.press(items("modeCard").value(0));
        drainEvents();
        EXPECT_EQ(sheet->editingModeId(), idOf(keep)) << "the card opens the editor";
        sheet->close();
        drainEvents();

        QQuickItem* preset = items("presetCard").value(0);
        ASSERT_TRUE(preset);
        way.press(preset);
        drainEvents();
        EXPECT_FALSE(sheet->previewingPresetId().isEmpty()) << "the template opens its preview";
        sheet->close();
        drainEvents();

        way.press(item("customModeCard"));
        drainEvents();
        EXPECT_TRUE(sheet->editingMode()) << "the custom card starts a new mode";
        EXPECT_EQ(all<DictationMode>().size(), modes + 1);
        sheet->close();
        drainEvents();
    }

    // The menu from the keyboard, on the card or on its menu button that Tab reaches next.
    const struct {
        const char* name;
        std::function<void()> open;
    } menus[] = {
        {"Menu key", [this] { QTest::keyClick(&scene->window, Qt::Key_Menu); }},
        {"Shift+F10", [this] { QTest::keyClick(&scene->window, Qt::Key_F10, Qt::ShiftModifier); }},
        {"menu button", [this] {
             // It shows while the card has the focus, so Tab goes on to it.
             QQuickItem* button = KitScene::itemsIn(items("modeCard").value(0), "menuButton").value(0);
             ASSERT_TRUE(button);
             ASSERT_TRUE(spinUntil([&] { return button->opacity() == 1; }));
             QTest::keyClick(&scene->window, Qt::Key_Tab);
             ASSERT_TRUE(button->hasActiveFocus()) << "Tab goes from the card to its menu button";
             EXPECT_EQ(button->opacity(), 1);
             QTest::keyClick(&scene->window, Qt::Key_Space);
         }},
    };
    for (const auto& m : menus) {
        SCOPED_TRACE(m.name);
        ASSERT_TRUE(tabTo(items("modeCard").value(0)));
        m.open();
        ASSERT_TRUE(spinUntil([this] { return shown("menuEdit") != nullptr; }));
        EXPECT_FALSE(sheet->isOpen());
        QTest::keyClick(&scene->window, Qt::Key_Escape);
        ASSERT_TRUE(spinUntil([this] { return shown("menuEdit") == nullptr; }));
        EXPECT_TRUE(spinUntil([this] { return items("modeCard").value(0)->hasActiveFocus(); })) << "the focus comes back to the card";
    }
    scene->screenshot(QStringLiteral("modes-keyboard-focus"));
}

TEST_F(ModesViewTest, EmptyPageOffersTheTemplates) {
    showPage();
    EXPECT_TRUE(item("emptyState")->isVisible());
    EXPECT_FALSE(item("modeSearch")->isVisible());
    EXPECT_FALSE(item("addModeButton")->isVisible());
    EXPECT_EQ(text(KitScene::itemsIn(item("templates"), "sectionTitle").value(0)), QStringLiteral("從模板快速開始"));
    EXPECT_EQ(items("presetCard").size(), 5);
    scene->screenshot(QStringLiteral("modes-empty"));
}

TEST_F(ModesViewTest, SheetShowsTheEditorAndEscClosesIt) {
    showPage();
    page->addCustomMode();
    ASSERT_TRUE(spinUntil([this] { return item("modeEditor") != nullptr; }));
    // The panel slides in to the trailing edge.
    ASSERT_TRUE(spinUntil([this] { return rectOf("sheetPanel").right() == 900; }));
    EXPECT_TRUE(item("sheetPanel")->isVisible());
    EXPECT_EQ(rectOf("sheetPanel").width(), 380);
    EXPECT_EQ(text(item("sheetTitle")), QStringLiteral("新模式"));
    EXPECT_FALSE(item("deleteButton")->isVisible());
    // The page keeps its empty look while the blank mode is edited.
    EXPECT_TRUE(item("emptyState")->isVisible());

    // Typing goes straight into the mode.
    auto* nameInput = item("nameField")->property("input").value<QQuickItem*>();
    ASSERT_TRUE(nameInput);
    nameInput->setProperty("text", QStringLiteral("Draft"));
    drainEvents();
    EXPECT_EQ(sheet->editingMode()->name(), QStringLiteral("Draft"));
    EXPECT_EQ(text(item("sheetTitle")), QStringLiteral("Draft"));
    EXPECT_TRUE(item("deleteButton")->isVisible());
    scene->screenshot(QStringLiteral("modes-editor"));
    // The editor's switches write the mode, and follow it.
    auto* enabled = KitScene::itemsIn(item("enabledSwitch"), "switchControl").value(0);
    ASSERT_TRUE(enabled);
    EXPECT_TRUE(item("enabledSwitch")->property("checked").toBool());
    QMetaObject::invokeMethod(enabled, "flipByUser");
    drainEvents();
    EXPECT_FALSE(sheet->editingMode()->isEnabled());
    EXPECT_FALSE(item("enabledSwitch")->property("checked").toBool());
    nameInput->setProperty("text", QString());
    drainEvents();

    // Esc closes the sheet even with the focus in a field, and the blank mode goes.
    nameInput->forceActiveFocus();
    scene->window.requestActivate();
    drainEvents();
    QTest::keyClick(&scene->window, Qt::Key_Escape);
    drainEvents();
    EXPECT_FALSE(sheet->isOpen());
    EXPECT_TRUE(all<DictationMode>().empty());
    ASSERT_TRUE(spinUntil([this] { return !item("sheetPanel")->isVisible(); }));
}

TEST_F(ModesViewTest, EditorBindsAnAppFromThePickerAndDeletesAfterConfirmation) {
    InstalledApp::setCached({{QStringLiteral("org.example.Notes"), QStringLiteral("Notes"), QString()},
                             {QStringLiteral("org.example.Mail"), QStringLiteral("Mail"), QString()}});
    auto mode = addMode(QStringLiteral("Writing"));
    showPage();
    page->openEditor(idOf(mode));
    ASSERT_TRUE(spinUntil([this] { return item("modeEditor") != nullptr; }));
    ASSERT_TRUE(spinUntil([this] { return rectOf("sheetPanel").right() == 900; }));

    const QRectF addRect = rectOf("addAppButton");
    QTest::mouseClick(&scene->window, Qt::LeftButton, {}, addRect.center().toPoint());
    drainEvents();
    ASSERT_TRUE(sheet->editor()) << addRect.x() << "," << addRect.y() << " " << addRect.width();
    ASSERT_TRUE(sheet->editor()->showAppPicker());
    ASSERT_TRUE(spinUntil([this] { return item("appPicker") || items("appList").size() > 0; })) << items("appSearch").size();
    ASSERT_TRUE(spinUntil([this] { return items("appRow").size() == 2; }));
    scene->screenshot(QStringLiteral("modes-app-picker"));
    QTest::mouseClick(&scene->window, Qt::LeftButton, {}, rectOf("appRow").center().toPoint());
    drainEvents();
    ASSERT_EQ(mode->appBindings().size(), 1u);
    EXPECT_EQ(mode->appBindings()[0]->bundleID(), QStringLiteral("org.example.Notes"));
    EXPECT_FALSE(sheet->editor()->showAppPicker());
    ASSERT_TRUE(spinUntil([this] { return items("appChip").size() == 1; }));
    EXPECT_TRUE(item("scopeHint")->isVisible());

    // Reopening offers only the unbound application.
    sheet->editor()->setShowAppPicker(true);
    ASSERT_TRUE(spinUntil([this] { return items("appRow").size() == 1; }));
    sheet->editor()->setShowAppPicker(false);

    QTest::mouseClick(&scene->window, Qt::LeftButton, {}, rectOf("deleteButton").center().toPoint());
    ASSERT_TRUE(spinUntil([this] { return item("editorAlertDelete") && item("editorAlertDelete")->isVisible(); }));
    EXPECT_TRUE(all<DictationMode>().size() == 1) << "only the alert's button deletes";
    QTest::mouseClick(&scene->window, Qt::LeftButton, {}, rectOf("editorAlertDelete").center().toPoint());
    drainEvents();
    EXPECT_TRUE(all<DictationMode>().empty());
    EXPECT_FALSE(sheet->isOpen());
}

// Tab and Shift+Tab walk every control of the editor in reading order, the text fields
// included; Tab leaves the multi-line instructions without typing into them, and each stop is
// scrolled out from under the footer.
TEST_F(ModesViewTest, TabWalksTheEditorInReadingOrderAndShowsEachStop) {
    auto mode = addMode(QStringLiteral("Writing"));
    // Short enough that the editor scrolls and its lower controls start under the footer.
    showPage(480);
    openEditorOf(mode);
    ASSERT_FALSE(HasFatalFailure());
    sheet->editor()->setProperty("customInstructions", QStringLiteral("Keep this text"));
    // Both language pickers usable, so they are stops too.
    sheet->editor()->setProperty("followsGlobalLanguage", false);
    sheet->editor()->setProperty("hasOutputLanguage", true);
    drainEvents();
    ASSERT_GT(rectOf("addUrlButton").bottom(), shownArea(item("addUrlButton")).bottom()) << "nothing starts hidden";

    const char* const order[] = {"nameField",       "speechLanguagePicker", "followGlobalSwitch", "outputLanguagePicker",
                                 "translateSwitch", "instructionsField",    "addAppButton",       "urlField",
                                 "addUrlButton",    "enabledSwitch",        "defaultSwitch",      "deleteButton"};
    auto expectFocusIn = [this](const char* name) {
        QQuickItem* focused = scene->window.activeFocusItem();
        ASSERT_TRUE(within(focused, item(name))) << "the focus is on " << focusedName();
        const QRectF shown = shownArea(focused);
        const QRectF at = scene->rectOf(focused);
        EXPECT_TRUE(shown.contains(at)) << at.y() << "+" << at.height() << " outside " << shown.y() << "+" << shown.height();
    };
    item("sheetClose")->forceActiveFocus();
    for (const char* name : order) {
        SCOPED_TRACE(std::string("Tab to ") + name);
        QTest::keyClick(&scene->window, Qt::Key_Tab);
        drainEvents();
        expectFocusIn(name);
    }
    for (int i = int(std::size(order)) - 2; i >= -1; --i) {
        const char* name = i >= 0 ? order[i] : "sheetClose";
        SCOPED_TRACE(std::string("Shift+Tab to ") + name);
        QTest::keyClick(&scene->window, Qt::Key_Backtab, Qt::ShiftModifier);
        drainEvents();
        expectFocusIn(name);
    }
    EXPECT_EQ(sheet->editor()->property("customInstructions").toString(), QStringLiteral("Keep this text"));
    EXPECT_EQ(sheet->editor()->property("name").toString(), QStringLiteral("Writing"));
}

// The modes page's search is a Tab stop between the add button and the cards, and takes what is typed.
TEST_F(ModesViewTest, TabReachesThePageSearchBetweenTheAddButtonAndTheCards) {
    addMode(QStringLiteral("Writing"));
    showPage();
    scene->window.requestActivate();
    item("addModeButton")->forceActiveFocus();
    QTest::keyClick(&scene->window, Qt::Key_Tab);
    drainEvents();
    ASSERT_TRUE(within(scene->window.activeFocusItem(), item("modeSearch"))) << "the focus is on " << focusedName();
    type("Wr");
    drainEvents();
    EXPECT_EQ(page->searchText(), QStringLiteral("Wr"));
    for (const char* name : {"searchClear", "modeCard"}) {
        QTest::keyClick(&scene->window, Qt::Key_Tab);
        drainEvents();
        EXPECT_TRUE(within(scene->window.activeFocusItem(), item(name))) << name << ": the focus is on " << focusedName();
    }
}

// Opened from the keyboard, the app picker's search has the focus at once: what is typed next
// filters the list, Tab goes on to it and Space binds the application; the keyboard then goes
// on from the add button.
TEST_F(ModesViewTest, AppPickerSearchTakesTheKeysTypedRightAfterItOpens) {
    InstalledApp::setCached({{QStringLiteral("org.example.Notes"), QStringLiteral("Notes"), QString()},
                             {QStringLiteral("org.example.Mail"), QStringLiteral("Mail"), QString()}});
    auto mode = addMode(QStringLiteral("Writing"));
    showPage();
    openEditorOf(mode);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(tabTo(item("addAppButton")));
    QTest::keyClick(&scene->window, Qt::Key_Space);
    type("Ma");
    drainEvents();
    ASSERT_TRUE(sheet->editor()->showAppPicker());
    EXPECT_EQ(text(item("appSearch")), QStringLiteral("Ma"));
    ASSERT_TRUE(spinUntil([this] { return items("appRow").size() == 1; }));
    QTest::keyClick(&scene->window, Qt::Key_Tab);
    drainEvents();
    ASSERT_TRUE(items("appRow").value(0)->hasActiveFocus()) << "the focus is on " << focusedName();
    QTest::keyClick(&scene->window, Qt::Key_Space);
    drainEvents();
    ASSERT_EQ(mode->appBindings().size(), 1u);
    EXPECT_EQ(mode->appBindings()[0]->bundleID(), QStringLiteral("org.example.Mail"));

    // Closed by a choice or by Esc, the picker gives the keyboard back to its button, and Esc
    // leaves the sheet open.
    ASSERT_TRUE(spinUntil([this] { return !sheet->editor()->showAppPicker(); }));
    EXPECT_TRUE(spinUntil([this] { return item("addAppButton")->hasActiveFocus(); })) << "the focus is on " << focusedName();
    QTest::keyClick(&scene->window, Qt::Key_Space);
    ASSERT_TRUE(spinUntil([this] { return items("appRow").size() == 1 && item("appSearch")->hasActiveFocus(); }));
    QTest::keyClick(&scene->window, Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([this] { return !sheet->editor()->showAppPicker(); }));
    EXPECT_TRUE(sheet->isOpen());
    EXPECT_TRUE(spinUntil([this] { return item("addAppButton")->hasActiveFocus(); })) << "the focus is on " << focusedName();
}

// A click anywhere in the instructions box, under the text as well, puts the cursor in it: what
// is typed next goes into the mode's instructions, empty or not.
TEST_F(ModesViewTest, ClickAnywhereInTheInstructionsBoxTypesIntoThem) {
    const struct {
        const char* where;
        QPointF (*at)(const QRectF&);
    } points[] = {
        {"lower middle", [](const QRectF& box) { return QPointF(box.center().x(), box.bottom() - 12); }},
        {"bottom left corner", [](const QRectF& box) { return QPointF(box.left() + 4, box.bottom() - 4); }},
        {"right edge, halfway down", [](const QRectF& box) { return QPointF(box.right() - 4, box.center().y()); }},
    };
    auto mode = addMode(QStringLiteral("Writing"));
    showPage();
    openEditorOf(mode);
    ASSERT_FALSE(HasFatalFailure());
    QQuickItem* field = item("instructionsField");
    ASSERT_TRUE(field);
    // The box the user sees, around the field.
    QQuickItem* box = field->parentItem();
    for (const QString& before : {QString(), QStringLiteral("One line")}) {
        for (const auto& point : points) {
            SCOPED_TRACE(std::string(point.where) + (before.isEmpty() ? ", empty" : ", with a line"));
            sheet->editor()->setProperty("customInstructions", before);
            item("sheetClose")->forceActiveFocus();
            drainEvents();
            const QRectF shape = scene->rectOf(box);
            ASSERT_GE(shape.height(), 120);
            ASSERT_TRUE(shownArea(box).contains(shape));
            QTest::mouseClick(&scene->window, Qt::LeftButton, {}, point.at(shape).toPoint());
            drainEvents();
            type("ok");
            drainEvents();
            QString typed = sheet->editor()->property("customInstructions").toString();
            EXPECT_TRUE(typed.contains(QStringLiteral("ok"))) << typed.toStdString();
            EXPECT_EQ(typed.remove(QStringLiteral("ok")), before) << "the text there stays whole";
        }
    }
}

TEST_F(ModesViewTest, SheetShowsATemplatePreview) {
    showPage();
    page->previewPreset(QStringLiteral("formalEmail"));
    ASSERT_TRUE(spinUntil([this] { return item("presetPreview") != nullptr; }));
    ASSERT_TRUE(spinUntil([this] { return rectOf("sheetPanel").right() == 900; }));
    EXPECT_EQ(items("previewUrlChip").size(), 1);
    EXPECT_TRUE(item("previewAppHint")->isVisible());
    EXPECT_FALSE(item("previewUrlHint")->isVisible());
    scene->screenshot(QStringLiteral("modes-preview"));
    // A click inside the panel keeps it; one on the dimmed page closes it and creates nothing.
    QTest::mouseClick(&scene->window, Qt::LeftButton, {}, rectOf("previewInstructions").center().toPoint());
    drainEvents();
    EXPECT_TRUE(sheet->isOpen());
    QTest::mouseClick(&scene->window, Qt::LeftButton, {}, QPoint(100, 600));
    drainEvents();
    EXPECT_FALSE(sheet->isOpen());
    EXPECT_TRUE(all<DictationMode>().empty());

    page->previewPreset(QStringLiteral("formalEmail"));
    ASSERT_TRUE(spinUntil([this] { return item("applyButton") && rectOf("sheetPanel").right() == 900; }));
    QTest::mouseClick(&scene->window, Qt::LeftButton, {}, rectOf("applyButton").center().toPoint());
    drainEvents();
    EXPECT_EQ(items("modeCard").size(), 1);
    EXPECT_FALSE(sheet->isOpen());
}

// The modes page and its sheet as the main window composes them: the sidebar beside the page,
// the sheet over the whole window, at the window's fixed size, in the source language and in
// English (the longest).
class ModesInTheWindowTest : public ModesFixture {
protected:
    static constexpr int kWidth = 1050;
    static constexpr int kHeight = 650;

    void TearDown() override {
        InstalledApp::setCached({});
        scene.reset();
        content.reset();
        ModesFixture::TearDown();
    }
    void showWindow(const char* language) {
        scene.reset();
        content.reset();
        scene = std::make_unique<KitScene>();
        if (language) scene->useInterfaceLanguage(language);
        AppIconProvider::install(scene->engine);
        MainContentModel::Services services;
        services.defaults = &defaults;
        services.center = &center;
        services.account = [] { return AccountSnapshot(); };
        services.build = SidebarViewModel::Build{QStringLiteral("1.0.0"), std::nullopt};
        MainPageSource modes;
        modes.qml = QUrl(QStringLiteral("qrc:/Murvo/Modes/qml/ModesView.qml"));
        modes.makeKept = [this](QObject* parent) -> QObject* { return new ModeSheetState(main(), defaults, &marker, parent); };
        modes.makeModel = [this](QObject* kept, QObject* parent) -> QObject* {
            return new ModesPageViewModel(main(), defaults, static_cast<ModeSheetState*>(kept), clock, &marker, parent);
        };
        services.pages[SidebarTab::modes] = modes;
        services.modeSheetOverlay = QUrl(QStringLiteral("qrc:/Murvo/Modes/qml/ModeSheetOverlay.qml"));
        content = std::make_unique<MainContentModel>(std::move(services));
        content->select(SidebarTab::modes);
        scene->engine.rootContext()->setContextProperty(QStringLiteral("testModel"), content.get());
        scene->window.resize(kWidth, kHeight);
        ASSERT_TRUE(scene->load(QStringLiteral("Loader { width: %1; height: %2; source: \"qrc:/Murvo/Main/qml/MainContentView.qml\"\n"
                                               "  onLoaded: item.model = testModel }")
                                    .arg(kWidth)
                                    .arg(kHeight)));
        ASSERT_TRUE(spinUntil([this] { return item("templates") != nullptr && !items("presetCard").isEmpty(); }));
        drainEvents();
    }
    ModeSheetState* windowSheet() const { return qobject_cast<ModeSheetState*>(content->modeSheet()); }
    QQuickItem* item(const char* name) const { return scene->item(name); }
    QList<QQuickItem*> items(const char* name) const { return KitScene::itemsIn(scene->window.contentItem(), name); }
    QRectF rectOf(QQuickItem* found) const { return scene->rectOf(found); }
    QRectF windowRect() const { return QRectF(0, 0, kWidth, kHeight); }
    // As a pointer does it: it moves there, rests, presses and lets go.
    void click(QPointF at) {
        QTest::mouseMove(&scene->window, at.toPoint());
        drainEvents();
        QTest::mousePress(&scene->window, Qt::LeftButton, {}, at.toPoint());
        drainEvents();
        QTest::mouseRelease(&scene->window, Qt::LeftButton, {}, at.toPoint(), 20);
        drainEvents();
    }
    // Scrolls the sheet's editor to its end, as a user looking for the bindings does.
    void scrollToTheEnd(QQuickItem* target) {
        QQuickItem* flick = target->parentItem();
        while (flick && !flick->inherits("QQuickFlickable")) flick = flick->parentItem();
        ASSERT_TRUE(flick);
        const double end = flick->property("contentHeight").toDouble() - flick->height();
        flick->setProperty("contentY", std::max(0.0, end));
        drainEvents();
        EXPECT_LE(rectOf(target).bottom(), rectOf(item("sheetPanel")).bottom());
    }

    NotificationCenter center;
    std::unique_ptr<KitScene> scene;
    std::unique_ptr<MainContentModel> content;
};

// "+ Add" under the app bindings opens the app picker, never what lies under the sheet; the
// templates under the panel take no click while it is open.
TEST_F(ModesInTheWindowTest, AddingAnAppInTheEditorOpensThePickerNotTheTemplateBelow) {
    InstalledApp::setCached({{QStringLiteral("org.example.Notes"), QStringLiteral("Notes"), QString()},
                             {QStringLiteral("org.example.Mail"), QStringLiteral("Mail"), QString()}});
    // A mode made from a template, as the reports had it: its long instructions put the bindings
    // over the templates of the page below once the editor is scrolled down.
    ASSERT_TRUE(data.createMode(*ModePreset::fromRawValue(QStringLiteral("formalEmail")), main()));
    for (const char* language : {static_cast<const char*>(nullptr), "en"}) {
        SCOPED_TRACE(language ? language : "zh-TW");
        showWindow(language);
        ASSERT_FALSE(HasFatalFailure());
        // The card opens the editor, as a click does.
        click(rectOf(items("modeCard").value(0)).center());
        ASSERT_TRUE(spinUntil([this] { return item("modeEditor") != nullptr; }));
        ASSERT_TRUE(spinUntil([this] { return rectOf(item("sheetPanel")).right() == kWidth; }));
        QQuickItem* add = item("addAppButton");
        ASSERT_TRUE(add);
        scrollToTheEnd(add);
        const QPointF at = rectOf(add).center();
        // The point lies over a template card of the page below (what the click reached before).
        bool overTemplate = false;
        for (QQuickItem* card : items("presetCard")) overTemplate = overTemplate || rectOf(card).contains(at);
        for (QQuickItem* card : items("customModeCard")) overTemplate = overTemplate || rectOf(card).contains(at);
        EXPECT_TRUE(overTemplate) << "the click no longer lands over a template card";
        scene->screenshot(QStringLiteral("modes-window-editor-%1").arg(QLatin1String(language ? language : "zh-TW")));
        click(at);
        ASSERT_TRUE(windowSheet()->editor()) << "the editor stays";
        EXPECT_EQ(windowSheet()->previewingPresetId(), QString()) << "the template below was opened";
        EXPECT_TRUE(windowSheet()->editor()->showAppPicker());
        EXPECT_TRUE(spinUntil([this] { return items("appRow").size() == 2; }));
        scene->screenshot(QStringLiteral("modes-window-picker-%1").arg(QLatin1String(language ? language : "zh-TW")));
        // Choosing an application binds it; the hint that follows wraps inside the panel and
        // leaves the site field and its button whole.
        click(rectOf(items("appRow").value(0)).center());
        ASSERT_TRUE(spinUntil([this] { return items("appChip").size() == 1 && item("scopeHint")->isVisible(); }));
        EXPECT_FALSE(windowSheet()->editor()->showAppPicker());
        const QRectF panel = rectOf(item("sheetPanel"));
        for (const char* part : {"scopeHintText", "addUrlButton", "urlField", "addAppButton"})
            EXPECT_LE(rectOf(item(part)).right(), panel.right() - 12) << part;
        scene->screenshot(QStringLiteral("modes-window-bound-%1").arg(QLatin1String(language ? language : "zh-TW")));
        // The next language starts from the same mode, unbound.
        for (const char* app : {"org.example.Mail", "org.example.Notes"})
            windowSheet()->editor()->removeAppBinding(QString::fromLatin1(app));
        drainEvents();

        // A click anywhere on the panel, over a template or not, stays in the panel.
        for (QQuickItem* card : items("presetCard")) {
            const QRectF r = rectOf(card).intersected(rectOf(item("sheetPanel")));
            if (r.isEmpty()) continue;
            click(r.center());
            EXPECT_EQ(windowSheet()->previewingPresetId(), QString());
            EXPECT_TRUE(windowSheet()->editor());
        }
        windowSheet()->close();
        drainEvents();
    }
}

// Closing the window closes the editor: a new mode left blank goes with it, a named one stays.
TEST_F(ModesInTheWindowTest, ClosingTheWindowDeletesANewModeLeftBlank) {
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "left blank");
        showWindow(nullptr);
        ASSERT_FALSE(HasFatalFailure());
        content->appeared();
        QMetaObject::invokeMethod(items("customModeCard").value(0), "activated");
        ASSERT_TRUE(spinUntil([this] { return windowSheet()->editor() != nullptr; }));
        if (named) windowSheet()->editor()->setProperty("name", QStringLiteral("Named"));
        ASSERT_EQ(all<DictationMode>().size(), 1u);
        content->disappeared();
        drainEvents();
        EXPECT_EQ(all<DictationMode>().size(), named ? 1u : 0u);
    }
}

// A mode not named yet is headed by the interface language's own words for a new mode.
TEST_F(ModesInTheWindowTest, ANewModeIsHeadedInTheInterfaceLanguage) {
    struct Case {
        const char* language;
        QString title;
    };
    for (const Case& c : {Case{nullptr, QStringLiteral("新模式")}, Case{"en", QStringLiteral("New Mode")},
                          Case{"ja", QStringLiteral("新しいモード")}}) {
        SCOPED_TRACE(c.language ? c.language : "zh-TW");
        showWindow(c.language);
        ASSERT_FALSE(HasFatalFailure());
        QMetaObject::invokeMethod(items("customModeCard").value(0), "activated");
        ASSERT_TRUE(spinUntil([this] { return item("modeEditor") != nullptr; }));
        EXPECT_EQ(item("sheetTitle")->property("text").toString(), c.title);
        windowSheet()->close();
        drainEvents();
        ASSERT_TRUE(spinUntil([this] { return !item("sheetPanel")->isVisible(); }));
    }
}

// The template preview fits the window in every interface language: the sheet no wider than
// the window, "Apply Template" whole and inside it, the titles and subtitles of the templates
// readable.
TEST_F(ModesInTheWindowTest, TemplatePreviewFitsTheWindowInEveryLanguage) {
    for (const char* language : {static_cast<const char*>(nullptr), "en", "ja", "ko", "zh-Hans"}) {
        const QString name = QLatin1String(language ? language : "zh-TW");
        SCOPED_TRACE(name.toStdString());
        showWindow(language);
        ASSERT_FALSE(HasFatalFailure());
        for (QQuickItem* card : items("presetCard"))
            for (const char* line : {"presetTitle", "presetSubtitle"}) {
                QQuickItem* text = KitScene::itemsIn(card, line).value(0);
                ASSERT_TRUE(text);
                EXPECT_FALSE(text->property("truncated").toBool()) << line << ": " << text->property("text").toString().toStdString();
                EXPECT_LE(rectOf(text).bottom(), rectOf(card).bottom()) << line;
            }
        scene->screenshot(QStringLiteral("modes-window-%1").arg(name));
        QMetaObject::invokeMethod(items("presetCard").value(0), "activated");
        ASSERT_TRUE(spinUntil([this] { return item("presetPreview") != nullptr; }));
        ASSERT_TRUE(spinUntil([this] { return rectOf(item("sheetPanel")).right() == kWidth; }));
        const QRectF panel = rectOf(item("sheetPanel"));
        EXPECT_LE(panel.width(), kWidth);
        EXPECT_LE(rectOf(item("presetPreview")).width(), panel.width());
        QQuickItem* apply = item("applyButton");
        ASSERT_TRUE(apply);
        EXPECT_TRUE(windowRect().contains(rectOf(apply))) << rectOf(apply).x() << "+" << rectOf(apply).width();
        EXPECT_TRUE(panel.contains(rectOf(apply)));
        EXPECT_GE(apply->width(), apply->implicitWidth());
        EXPECT_TRUE(panel.contains(rectOf(item("applyNote"))));
        scene->screenshot(QStringLiteral("modes-window-preview-%1").arg(name));
        click(rectOf(apply).center());
        EXPECT_TRUE(spinUntil([this] { return items("modeCard").size() >= 1; }));
        windowSheet()->close();
        drainEvents();
        ASSERT_TRUE(spinUntil([this] { return !item("sheetPanel")->isVisible(); }));
    }
}

}  // namespace
