// The history page's QML over its view model, offscreen: the empty page, a filled page with
// its sections and cards, typing in the search field, an expanded card's waveform, and the
// delete-all confirmation.
#include "HistoryViewFixture.h"
#include "KitScene.h"

#include <QAccessible>
#include <QQmlContext>
#include <QKeySequence>
#include <QTest>

#include <cmath>

namespace murvo::test {
namespace {

using namespace std::chrono_literals;

// Adds a QML scene to the base fixture, which brings the records, the view model and the fake
// clock. A test adds its records first, then calls loadPage(), then waits for the cards and reads
// them by object name.
class HistoryViewTest : public HistoryViewFixture {
protected:
    // The base goes first because its view model is handed to the QML engine here.
    void SetUp() override {
        HistoryViewFixture::SetUp();
        scene = std::make_unique<KitScene>();
        // The engine keeps a plain pointer and does not own the view model. The property has to be
        // in place before loadPage(), whose onLoaded handler reads it by this name.
        scene->engine.rootContext()->setContextProperty(QStringLiteral("historyModel"), vm.get());
    }
    void TearDown() override {
        // The scene goes before the base tears down, so no binding is left that could reach the
        // view model afterwards.
        scene.reset();
        HistoryViewFixture::TearDown();
    }

    // Wraps the page in a Loader of fixed size, so geometry checks do not depend on a desktop
    // window, and gives it the model once it has loaded. Returns null when the scene cannot load.
    // Otherwise it waits for the list item and lets queued events run before the test looks at
    // anything.
    QQuickItem* loadPage() {
        QQuickItem* loaded = scene->load(QStringLiteral(R"(
            Loader { objectName: "host"; width: 900; height: 700; source: "qrc:/Murvo/Pages/qml/HistoryView.qml"
                     onLoaded: item.model = historyModel })"));
        if (!loaded) return nullptr;
        spinUntil([this] { return item("historyList") != nullptr; });
        drainEvents();
        return loaded;
    }
    QQuickItem* item(const char* name) const { return scene->item(name); }
    // Searches the whole window, so the result covers every card made so far; KitScene::itemIn
    // narrows a lookup to one card.
    QList<QQuickItem*> items(const char* name) const { return KitScene::itemsIn(scene->window.contentItem(), name); }
    QString text(const char* name) const {
        QQuickItem* found = item(name);
        // The marker makes a failed comparison tell a missing item from one whose text is empty.
        return found ? found->property("text").toString() : QStringLiteral("<none>");
    }
    // Hidden items are left out, so the result is what a user could read, in the order the items
    // are found.
    QStringList texts(const char* name) const {
        QStringList values;
        for (QQuickItem* i : items(name))
            if (i->isVisible()) values << i->property("text").toString();
        return values;
    }

    std::unique_ptr<KitScene> scene;
};

TEST_F(HistoryViewTest, EmptyPageAndNoMatches) {
    ASSERT_TRUE(loadPage());
    EXPECT_EQ(text("pageTitle"), QStringLiteral("歷史紀錄"));
    EXPECT_EQ(text("pageSubtitle"), QStringLiteral("紀錄保存在本機"));
    EXPECT_TRUE(vm->hasLoaded());
    ASSERT_TRUE(item("emptyState"));
    EXPECT_TRUE(item("emptyState")->isVisible());
    EXPECT_EQ(text("emptyTitle"), QStringLiteral("尚無紀錄"));
    EXPECT_EQ(text("emptyDescription"), QStringLiteral("口述紀錄會顯示在這裡"));
    EXPECT_FALSE(item("deleteAllButton")->isVisible());
    EXPECT_EQ(text("retentionTitle"), QStringLiteral("保留 30 天"));
    scene->screenshot(QStringLiteral("history-empty"));
}

TEST_F(HistoryViewTest, FilledPageSearchAndLeaving) {
    // The fixture's today is 10 March 2026, since the record of 9 March is expected under
    // yesterday. The four records therefore fall on three days, two of them today.
    addRecord(QStringLiteral("早上的會議紀錄"), today(9, 15), 12.4);
    addRecord(QStringLiteral("apple pie recipe"), today(8, 0), 12.6);
    addRecord(QStringLiteral("昨天的筆記"), QDateTime(QDate(2026, 3, 9), QTime(22, 0)), 5);
    addRecord(QStringLiteral("old note"), QDateTime(QDate(2026, 2, 1), QTime(7, 5)), 1);
    ASSERT_TRUE(loadPage());
    // The cards appear while events run, so the test waits for all four before it reads their
    // order.
    ASSERT_TRUE(spinUntil([this] { return items("historyCard").size() == 4; }));

    EXPECT_EQ(texts("sectionTitle"), QStringList({"今天", "昨天", "2月1日"}));
    EXPECT_EQ(texts("cardTime"), QStringList({"09:15", "08:00", "22:00", "07:05"}));
    // The length 12.4 shows as 12 whole seconds, and the text has seven characters.
    EXPECT_EQ(texts("cardMeta").first(), QStringLiteral("12秒・7字"));
    QStringList positions;
    for (QQuickItem* card : items("historyCard")) positions << card->property("position").toString();
    // The two cards of today are first and last of their section; the other two stand alone in
    // theirs.
    EXPECT_EQ(positions, QStringList({"first", "last", "only", "only"}));
    // Only cards that are not last in their section draw a divider.
    QList<bool> dividers;
    // Reads hidden dividers too, unlike texts(), so the list has one entry per card and can be
    // matched with the positions above.
    for (QQuickItem* divider : items("cardDivider")) dividers << divider->isVisible();
    EXPECT_EQ(dividers, QList<bool>({true, false, false, false}));
    EXPECT_FALSE(item("emptyState")->isVisible());
    EXPECT_TRUE(item("deleteAllButton")->isVisible());
    scene->screenshot(QStringLiteral("history-filled"));

    // Typing reaches the view model; the list follows once the typing rests.
    QQuickItem* input = item("searchInput");
    ASSERT_TRUE(input);
    // Setting the property stands in for typing. The view model has the text at once, while the
    // filtering hangs on the fake clock and needs the 300 ms advance below, with no real waiting.
    input->setProperty("text", QStringLiteral("apple"));
    EXPECT_EQ(vm->searchText(), QStringLiteral("apple"));
    clock.advance(300ms);
    ASSERT_TRUE(spinUntil([this] { return items("historyCard").size() == 1; }));
    input->setProperty("text", QStringLiteral("nothing like it"));
    clock.advance(300ms);
    // The item is looked up again on each turn and checked for null, because the page may not have
    // made it yet.
    ASSERT_TRUE(spinUntil([this] { return item("emptyState") && item("emptyState")->isVisible(); }));
    EXPECT_EQ(text("emptyTitle"), QStringLiteral("找不到「nothing like it」"));
    EXPECT_EQ(text("emptyDescription"), QStringLiteral("嘗試其他關鍵字"));
    scene->screenshot(QStringLiteral("history-no-match"));

    // Leaving the page clears the search and lists everything again.
    delete scene->root;
    scene->root = nullptr;
    drainEvents();
    EXPECT_EQ(vm->searchText(), QString());
    EXPECT_EQ(vm->recordCount(), 4);
}

TEST_F(HistoryViewTest, ExpandedCardDrawsItsWaveformAndPlays) {
    // The newer record comes first in the list, so this one is row 0 and the record without sound
    // is row 1. Only this one gets a recording.
    addRecord(QStringLiteral("a recording with sound"), today(11, 0), 4.0, risingWav(4.0));
    addRecord(QStringLiteral("no sound kept"), today(10, 0));
    ASSERT_TRUE(loadPage());
    ASSERT_TRUE(spinUntil([this] { return items("historyCard").size() == 2; }));
    EXPECT_FALSE(item("expandedDetails")->isVisible());

    vm->cards().toggleExpanded(0);
    // The search covers the whole window, so exactly one waveform's worth of bars also shows that
    // the collapsed card has made none.
    ASSERT_TRUE(spinUntil([this] { return items("bar").size() == HistoryListModel::waveformBars; }));
    drainEvents();
    QQuickItem* card = items("historyCard").first();
    QQuickItem* waveform = KitScene::itemIn(card, "waveform");
    ASSERT_TRUE(waveform);
    EXPECT_TRUE(waveform->isVisible());
    EXPECT_TRUE(KitScene::itemIn(card, "retranscribeButton")->isVisible());
    EXPECT_TRUE(KitScene::itemIn(card, "deleteButton")->isVisible());
    // Before playback the label gives the full length of the recording.
    EXPECT_EQ(KitScene::itemIn(card, "timeLabel")->property("text").toString(), QStringLiteral("4.0s"));
    // Bars rise with the recording's loudness; each is as wide as the area allows.
    const QList<QQuickItem*> bars = KitScene::itemsIn(card, "bar");
    EXPECT_LT(bars.first()->height(), bars.last()->height());
    // The loudest part, at the end of the rising recording, reaches the full height of 24.
    EXPECT_NEAR(bars.last()->height(), 24, 0.01);
    const double area = KitScene::itemIn(card, "barArea")->width();
    // 150 bars leave 149 gaps of one pixel, and the rest of the area is shared equally. An area
    // 449 wide gives (449 - 149) / 150 = 2 per bar; one 200 wide would give 0.34, so the lower
    // bound of 1 applies.
    EXPECT_NEAR(bars.first()->width(), std::max((area - 149) / 150, 1.0), 1e-6);

    // The play button starts this card's record; the bars fill as it plays.
    QMetaObject::invokeMethod(waveform, "togglePlay");
    // Two of the four seconds pass on the fake clock, so the label changes from the length to the
    // position, 2.0s.
    clock.advance(2s);
    drainEvents();
    EXPECT_TRUE(vm->isPlaying());
    EXPECT_EQ(KitScene::itemIn(card, "playSymbol")->property("name").toString(), QStringLiteral("pause.fill"));
    EXPECT_EQ(KitScene::itemIn(card, "timeLabel")->property("text").toString(), QStringLiteral("2.0s"));
    int played = 0;
    for (QQuickItem* bar : bars) played += bar->property("played").toBool() ? 1 : 0;
    // Half of 150 bars is 75. The tolerance of one allows for the bar right at the playing
    // position.
    EXPECT_NEAR(played, 75, 1);
    scene->screenshot(QStringLiteral("history-expanded"));

    // A record without kept audio offers only deletion. Expanding it leaves the other playing.
    vm->cards().toggleExpanded(1);
    drainEvents();
    EXPECT_TRUE(vm->isPlaying());
    // The older record is the last card.
    QQuickItem* bare = items("historyCard").last();
    EXPECT_FALSE(KitScene::itemIn(bare, "waveform")->isVisible());
    EXPECT_FALSE(KitScene::itemIn(bare, "retranscribeButton")->isVisible());
    EXPECT_TRUE(KitScene::itemIn(bare, "deleteButton")->isVisible());
}

// From the keyboard and the accessibility bus a card's row expands and collapses it, the play
// button plays, and the waveform is a slider: the arrow, page and Home/End keys seek the record
// through the view model, and the bus reads its value.
TEST_F(HistoryViewTest, CardsAndTheWaveformAnswerTheKeyboard) {
    addRecord(QStringLiteral("a recording with sound"), today(11, 0), 4.0, risingWav(4.0));
    ASSERT_TRUE(loadPage());
    ASSERT_TRUE(spinUntil([this] { return items("historyCard").size() == 1; }));
    QQuickItem* card = items("historyCard").first();
    QQuickItem* row = KitScene::itemIn(card, "upperRow");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->activeFocusOnTab());
    // Key events go to the item with focus in the window, so the row needs it before the key is
    // sent.
    row->forceActiveFocus();
    QTest::keyClick(&scene->window, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([this] { return item("expandedDetails")->isVisible(); }));
    // Each step flips the same state by another route: Return expanded the card, this press
    // collapses it, and Space below expands it again. The waits between them keep one toggle from
    // running into the next.
    EXPECT_TRUE(KitScene::pressAccessibly(row));
    ASSERT_TRUE(spinUntil([this] { return !item("expandedDetails")->isVisible(); }));
    QTest::keyClick(&scene->window, Qt::Key_Space);
    ASSERT_TRUE(spinUntil([this] { return items("bar").size() == HistoryListModel::waveformBars; }));

    QQuickItem* play = KitScene::itemIn(card, "playButton");
    EXPECT_TRUE(KitScene::pressAccessibly(play));
    EXPECT_TRUE(vm->isPlaying());
    // The accessible press does not stand in for focus. Without this line Space could still go to
    // the row and collapse the card instead of pausing.
    play->forceActiveFocus();
    QTest::keyClick(&scene->window, Qt::Key_Space);
    drainEvents();
    EXPECT_FALSE(vm->isPlaying());

    QQuickItem* seek = KitScene::itemIn(card, "barArea");
    ASSERT_TRUE(seek);
    EXPECT_TRUE(seek->activeFocusOnTab());
    // Qt owns the returned interface, so the test does not delete it.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(seek);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->role(), QAccessible::Slider);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("播放進度"));
    ASSERT_TRUE(face->valueInterface());
    // The bus counts from 0 to 100, while the view model's progress runs from 0 to 1.
    EXPECT_EQ(face->valueInterface()->maximumValue().toDouble(), 100);

    seek->forceActiveFocus();
    // Each row starts where the one before ended, so their order matters. The first starts from 0
    // because the clock has not moved since play. Arrows move by 0.05 and page keys by 0.20: from
    // 0.10, PageUp gives 0.30 and PageDown returns to 0.10. Left at 0 and Right at 1 stay put,
    // which checks both ends.
    const struct {
        Qt::Key key;
        double progress;
    } steps[] = {
        {Qt::Key_Right, 0.05}, {Qt::Key_Right, 0.10}, {Qt::Key_Up, 0.15},      {Qt::Key_Left, 0.10}, {Qt::Key_PageUp, 0.30},
        {Qt::Key_PageDown, 0.10}, {Qt::Key_Down, 0.05}, {Qt::Key_Down, 0.0}, {Qt::Key_Left, 0.0},   {Qt::Key_End, 1.0},
        {Qt::Key_Right, 1.0},  {Qt::Key_Home, 0.0},
    };
    for (const auto& step : steps) {
        // Names the key in a failure message, as all rows share the checks below.
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        QTest::keyClick(&scene->window, step.key);
        drainEvents();
        EXPECT_NEAR(vm->playbackProgress(), step.progress, 1e-9);
        // The bus value is a whole percentage, so 0.15 reads as 15; rounding removes what binary
        // fractions may leave over.
        EXPECT_NEAR(face->valueInterface()->currentValue().toDouble(), std::round(step.progress * 100), 1e-9);
    }
    // The bus's increase and decrease actions step as the arrows do.
    QAccessibleActionInterface* actions = face->actionInterface();
    ASSERT_TRUE(actions);
    // Home has just put the progress back to 0, so one increase gives 0.05 and the decrease
    // returns to 0.
    actions->doAction(QAccessibleActionInterface::increaseAction());
    drainEvents();
    EXPECT_NEAR(vm->playbackProgress(), 0.05, 1e-9);
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    drainEvents();
    EXPECT_NEAR(vm->playbackProgress(), 0.0, 1e-9);
    scene->screenshot(QStringLiteral("history-seek-focused"));
}

TEST_F(HistoryViewTest, CopyAndRetentionFromThePage) {
    addRecord(QStringLiteral("copy me"), today(11, 0));
    ASSERT_TRUE(loadPage());
    ASSERT_TRUE(spinUntil([this] { return items("historyCard").size() == 1; }));
    QQuickItem* card = items("historyCard").first();
    QQuickItem* copy = KitScene::itemIn(card, "hoverCopy");
    QQuickItem* meta = KitScene::itemIn(card, "cardMeta");
    // Collapsed and not hovered: the metadata shows, the copy button does not.
    EXPECT_EQ(copy->opacity(), 0);
    EXPECT_EQ(meta->opacity(), 1);

    // Hovering swaps them.
    const QPoint inside = scene->rectOf(card).center().toPoint();
    QTest::mouseMove(&scene->window, inside);
    ASSERT_TRUE(spinUntil([&] { return copy->opacity() == 1 && meta->opacity() == 0; }));
    // A point in the window's corner, away from the card, ends the hover.
    QTest::mouseMove(&scene->window, QPoint(5, 5));
    ASSERT_TRUE(spinUntil([&] { return copy->opacity() == 0 && meta->opacity() == 1; }));

    // After a copy the confirmation keeps the button and hides the metadata for two seconds,
    // hovered or not.
    QMetaObject::invokeMethod(copy, "activated");
    EXPECT_EQ(pasteboard.written, QStringList({"copy me"}));
    ASSERT_TRUE(spinUntil([&] { return copy->opacity() == 1 && meta->opacity() == 0; }));
    EXPECT_EQ(KitScene::itemIn(copy, "actionSymbol")->property("name").toString(), QStringLiteral("checkmark"));
    // The confirmation runs on the fake clock, so its two seconds pass at once; the wait after it
    // is for the fade.
    clock.advance(2s);
    ASSERT_TRUE(spinUntil([&] { return copy->opacity() == 0 && meta->opacity() == 1; }));
    EXPECT_EQ(KitScene::itemIn(copy, "actionSymbol")->property("name").toString(), QStringLiteral("doc.on.doc"));

    // Emits the picker's own signal with 90 days, as a choice in its menu would. The stored value
    // must be there at once, and the title follows.
    QMetaObject::invokeMethod(item("retentionPicker"), "chosen", Q_ARG(int, 90));
    EXPECT_EQ(defaults->integerValue(QStringLiteral("retentionDays")), 90);
    ASSERT_TRUE(spinUntil([this] { return text("retentionTitle") == QStringLiteral("保留 90 天"); }));
    // Keeping records longer must not remove the one that is there.
    EXPECT_EQ(vm->recordCount(), 1);
}

TEST_F(HistoryViewTest, ScrollingToTheLastCardLoadsTheNextPage) {
    // The records run back a minute at a time from 11:00 to 09:51, so they all belong to today and
    // have distinct times. Seventy is one full page of 50 and a second one of 20.
    for (int i = 0; i < 70; ++i) addRecord(QStringLiteral("note %1").arg(i), today(11, 0).addSecs(-60 * i));
    ASSERT_TRUE(loadPage());
    EXPECT_EQ(vm->recordCount(), 50);
    // Cards are made as they come into view, not all at once.
    EXPECT_LT(items("historyCard").size(), 50);

    auto* list = item("historyList");
    // The step limit makes a page that never loads more fail at the count below instead of looping
    // forever.
    for (int step = 0; step < 10 && vm->recordCount() < 70; ++step) {
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        drainEvents();
    }
    EXPECT_EQ(vm->recordCount(), 70);
    EXPECT_FALSE(vm->hasMore());
}

TEST_F(HistoryViewTest, DeleteAllAsksFirst) {
    addRecord(QStringLiteral("one"), today(11, 0));
    addRecord(QStringLiteral("two"), today(10, 0));
    ASSERT_TRUE(loadPage());
    ASSERT_TRUE(spinUntil([this] { return items("historyCard").size() == 2; }));
    // Looked up as a plain object, because item() finds only visual items and the test needs just
    // the dialog's properties.
    QObject* confirm = scene->root->findChild<QObject*>(QStringLiteral("deleteAllConfirm"));
    ASSERT_TRUE(confirm);

    QMetaObject::invokeMethod(item("deleteAllButton"), "activated");
    ASSERT_TRUE(spinUntil([&] { return confirm->property("opened").toBool(); }));
    EXPECT_EQ(text("confirmTitle"), QStringLiteral("確定要清除所有歷史紀錄？"));
    QMetaObject::invokeMethod(item("cancelDeleteAll"), "activated");
    // The dialog must be gone from the screen before it is opened a second time.
    ASSERT_TRUE(spinUntil([&] { return !confirm->property("visible").toBool(); }));
    // Counts the stored rows, not the cards, so a deletion that had not reached the list would
    // still be noticed.
    EXPECT_EQ(*main().fetchCount<DictationRecord>(), 2);

    QMetaObject::invokeMethod(item("deleteAllButton"), "activated");
    ASSERT_TRUE(spinUntil([&] { return confirm->property("opened").toBool(); }));
    scene->screenshot(QStringLiteral("history-delete-all"));
    // Only this answer empties the store; the list then gives way to the empty page.
    QMetaObject::invokeMethod(item("confirmDeleteAll"), "activated");
    ASSERT_TRUE(spinUntil([this] { return item("emptyState") && item("emptyState")->isVisible(); }));
    EXPECT_EQ(*main().fetchCount<DictationRecord>(), 0);
    EXPECT_EQ(items("historyCard").size(), 0);
}

}  // namespace
}  // namespace murvo::test
