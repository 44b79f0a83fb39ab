// The modes page and the mode sheet drawn offscreen: the page with modes and empty, the sheet
// showing the editor or a preview for what the sheet state names, and Esc closing it.
#include "KitScene.h"
#include "ModesFixture.h"
#include "ui/modes/AppIconProvider.h"
#include "ui/modes/InstalledApp.h"
#include "ui/modes/ModeEditorModel.h"
#include "ui/modes/ModesPageViewModel.h"

#include <QQmlContext>
#include <QTest>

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
    static QString text(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }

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

}  // namespace
