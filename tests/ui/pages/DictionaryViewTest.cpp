// The dictionary page's QML over a real store, in an offscreen window: empty and filled looks,
// the sidebar's order, and renaming and adding driven by real mouse and key events.
#include "KitScene.h"
#include "PagesFixture.h"
#include "data/DictionaryCategories.h"
#include "data/SettingsKeys.h"
#include "platform/NotificationCenter.h"
#include "ui/pages/DictionaryViewModel.h"
#include "ui/pages/DictionaryViewState.h"

#include <QKeySequence>
#include <QTest>

#include <functional>
#include <vector>

namespace murvo::test {
namespace {

// Searches depth first over the visual tree, `parent` itself included, and returns the first
// match. Hidden items are found as well, so a non-null result says only that the item exists; the
// tests ask isVisible() separately. A null parent gives null.
QQuickItem* findNamed(QQuickItem* parent, const QString& name) {
    if (!parent) return nullptr;
    if (parent->objectName() == name) return parent;
    for (QQuickItem* child : parent->childItems())
        if (QQuickItem* found = findNamed(child, name)) return found;
    return nullptr;
}

// The names after `prefix` of the items whose name starts with it, in tree order.
void collect(QQuickItem* parent, const QString& prefix, QStringList& out) {
    if (!parent) return;
    // isVisible() is false as soon as an ancestor is hidden, so rows inside a hidden grid are left
    // out even though the walk still goes through them. With the prefix "wordCard_", an item named
    // "wordCard_Ada" adds "Ada".
    if (parent->objectName().startsWith(prefix) && parent->isVisible()) out << parent->objectName().mid(prefix.size());
    for (QQuickItem* child : parent->childItems()) collect(child, prefix, out);
}

// Joins the store side and the scene side of a test: loadPage() puts a view model over the
// fixture's store into the QML, the helpers find items by object name and send events to the
// window, and the tests then compare the items, the model, the stored words and the recorded
// marks.
class DictionaryViewTest : public DictionaryFixture, public KitScene {
protected:
    void SetUp() override {
        DictionaryFixture::SetUp();
        // The same size as the Loader in loadPage(), so the page fills the window and the computed
        // click points lie inside it.
        window.resize(1000, 720);
    }
    void TearDown() override {
        // The scene goes before the fixture's own teardown, because its bindings read the view
        // model and, through it, the store. Clearing the pointer keeps later code from deleting
        // the item a second time.
        delete root;
        root = nullptr;
        // Deferred deletions are not carried out by ordinary event processing outside the loop
        // that asked for them, so they are flushed by their type here, while the store still
        // exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        drainEvents();
        DictionaryFixture::TearDown();
    }

    // Names may be UTF-8 (category rows carry the category's name).
    QQuickItem* item(const char* name) const { return findNamed(window.contentItem(), QString::fromUtf8(name)); }

    bool loadPage() {
        // A fresh model for each visit, as the main window makes it.
        vm = std::make_unique<DictionaryViewModel>(main(), defaults, clock, marker, center);
        // Has to be set before load(), since onLoaded reads `dictModel` at once. The context keeps
        // a plain pointer; `vm` still owns the model, so it must outlive the scene's use of it.
        engine.rootContext()->setContextProperty(QStringLiteral("dictModel"), vm.get());
        if (!load(QStringLiteral(R"(
            Loader { width: 1000; height: 720; source: "qrc:/Murvo/Pages/qml/DictionaryView.qml"
                     onLoaded: item.model = dictModel })")))
            return false;
        // The page counts as loaded once its "全部" row exists. The result is false both when the
        // QML fails to load and when the row does not turn up in time, so callers assert it.
        return spinUntil([this] { return item("categoryAll") != nullptr; });
    }
    QStringList named(const char* prefix) {
        QStringList out;
        // Gives visible items only, in the order of the visual tree, which need not be the order
        // of their places on screen.
        collect(window.contentItem(), QString::fromUtf8(prefix), out);
        return out;
    }
    QString textOf(QQuickItem* parent, const char* name) {
        QQuickItem* found = itemIn(parent, name);
        // A missing item yields a text that no expectation uses, so the comparison fails with a
        // readable value instead of a null access.
        return found ? found->property("text").toString() : QStringLiteral("<missing>");
    }
    void click(QQuickItem* target) {
        // A fatal assertion in a helper returns from the helper alone: the failure is recorded,
        // but the calling test runs on to its next line. The same holds for drag().
        ASSERT_TRUE(target);
        QTest::mouseClick(static_cast<QWindow*>(&window), Qt::LeftButton, Qt::KeyboardModifiers(),
                          rectOf(target).center().toPoint());
        drainEvents();
    }
    // Presses on `from`, moves to `to` in ten steps and lets go there.
    void drag(QQuickItem* from, QQuickItem* to) {
        ASSERT_TRUE(from && to);
        const QPoint start = rectOf(from).center().toPoint();
        const QPoint end = rectOf(to).center().toPoint();
        QTest::mousePress(static_cast<QWindow*>(&window), Qt::LeftButton, {}, start);
        // Moving in small steps lets the scene see a gradual drag instead of a jump, and draining
        // after each step delivers that position before the next. Going from x 100 to x 400, step
        // 3 is at 190 and step 10 exactly at 400, where the button is let go.
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(static_cast<QWindow*>(&window), start + (end - start) * step / 10);
            drainEvents();
        }
        QTest::mouseRelease(static_cast<QWindow*>(&window), Qt::LeftButton, {}, end);
        drainEvents();
    }
    void type(const char* text) {
        // Sends one key per byte, so it suits ASCII text only; Chinese names have to come from the
        // store or from clicks. The keys go to whichever item has the focus, so callers wait for
        // the field first.
        for (const char* c = text; *c; ++c) QTest::keyClick(static_cast<QWindow*>(&window), *c);
    }
    bool focusedField() {
        auto* focus = window.activeFocusItem();
        // The in-place editors of cards, sidebar rows and the header share this object name, so
        // true means that one of them has the focus, not which one. The add dialog's field has
        // another name and does not count.
        return focus && focus->objectName() == QLatin1String("inlineInput");
    }

    // The built-in categories in the order the sidebar lists them. Categories that come from words
    // or from the user are expected after these.
    const QStringList builtIns = texts({"人名", "品牌 / 產品", "客戶 / 廠商", "技術 / 專業", "地點", "專案"});
};

TEST_F(DictionaryViewTest, LoadsEmptyThenFollowsTheStore) {
    ASSERT_TRUE(loadPage());
    // The page loads its fresh model itself.
    EXPECT_EQ(vm->categories(), builtIns);
    EXPECT_TRUE(item("emptyDictionary")->isVisible());
    EXPECT_FALSE(item("wordGrid")->isVisible());
    EXPECT_EQ(named("categoryRow_"), builtIns);
    EXPECT_EQ(textOf(item("categoryAll"), "tabCount"), u("0"));
    EXPECT_EQ(textOf(item("dictionaryHeader"), "pageTitle"), u("字典"));
    screenshot(QStringLiteral("dictionary-empty"));

    // Stored in neither name nor category order on purpose. The grid must sort without regard to
    // case: a plain comparison of codes would put "Delta" before "banana". The two categories that
    // are not built in follow the built-in ones as "Alpha", "Zoo", though "Zoo" was stored first.
    words({{"banana", u("人名")}, {"Avocado", std::nullopt}, {"cherry", u("Zoo")}, {"Delta", u("Alpha")}});
    ASSERT_TRUE(spinUntil([this] { return item("wordGrid")->isVisible(); }));
    center.post(QString::fromUtf8(notifications::syncDidComplete));
    drainEvents();
    EXPECT_EQ(named("wordCard_"), texts({"Avocado", "banana", "cherry", "Delta"}));
    EXPECT_EQ(named("categoryRow_"), builtIns + texts({"Alpha", "Zoo"}));
    // The four words split up as one without a category ("Avocado"), one in 人名 ("banana") and one
    // each in the two added categories, so the counts below are 4, 1 and 1.
    EXPECT_EQ(textOf(item("categoryAll"), "tabCount"), u("4"));
    EXPECT_EQ(textOf(item("categoryNone"), "tabCount"), u("1"));
    EXPECT_EQ(textOf(item("categoryRow_人名"), "categoryCount"), u("1"));
    EXPECT_EQ(textOf(item("wordArea"), "countText"), u("4"));
    EXPECT_EQ(textOf(item("headerLabel"), "labelText"), u("全部"));
    EXPECT_EQ(textOf(item("sortButton"), "sortLabel"), u("名稱 A → Z"));
    screenshot(QStringLiteral("dictionary-filled"));
    // "全部" can be neither renamed nor given an icon.
    click(itemIn(item("headerLabel"), "labelText"));
    EXPECT_FALSE(vm->editingCategory());
    EXPECT_FALSE(itemIn(item("headerLabel"), "labelIconPickerSlot")->isVisible());

    // A category with no words and a search without match.
    click(item("categoryRow_專案"));
    EXPECT_EQ(vm->filterCategory(), u("專案"));
    EXPECT_TRUE(item("noResults")->isVisible());
    EXPECT_EQ(textOf(item("noResults"), "emptyTitle"), u("分類讓詞彙更好管理"));
    // The click gives the search field the focus that type() relies on. The empty category stays
    // selected, so the title that changes below shows that the search message takes precedence
    // over the category's.
    click(item("searchInput"));
    type("zzz");
    EXPECT_EQ(vm->page()->searchText(), u("zzz"));
    EXPECT_EQ(textOf(item("wordArea"), "searchTitle"), u("搜尋「zzz」"));
    EXPECT_EQ(textOf(item("noResults"), "emptyTitle"), u("找不到「zzz」"));
    EXPECT_EQ(textOf(item("wordArea"), "countText"), u("0"));
    screenshot(QStringLiteral("dictionary-no-results"));
}

TEST_F(DictionaryViewTest, RenamingACategoryInTheHeaderWithKeys) {
    words({{"Ada", u("人名")}, {"Bob", u("人名")}});
    ASSERT_TRUE(loadPage());
    click(item("categoryRow_人名"));
    // Asserted, not just expected, because the header only offers a rename while a category is
    // selected; with "全部" selected the click below would start nothing.
    ASSERT_EQ(vm->filterCategory(), u("人名"));
    EXPECT_EQ(named("wordCard_"), texts({"Ada", "Bob"}));

    click(itemIn(item("headerLabel"), "labelText"));
    ASSERT_TRUE(spinUntil([this] { return focusedField(); }));
    EXPECT_TRUE(vm->page()->isEditingInHeader());
    EXPECT_FALSE(item("countBadge")->isVisible());
    // The edit opens with the whole old name selected, so typing replaces it: the text becomes
    // "Friends", not the old name with "Friends" added.
    EXPECT_EQ(window.activeFocusItem()->property("selectedText").toString(), u("人名"));
    type("Friends");
    EXPECT_EQ(vm->editCategoryText(), u("Friends"));
    EXPECT_LE(item("headerLabel")->width(), 200);
    screenshot(QStringLiteral("dictionary-renaming-in-header"));
    QTest::keyClick(static_cast<QWindow*>(&window), Qt::Key_Return);
    // The renamed category keeps the first place of the built-in one it replaces instead of moving
    // behind the built-in names. The filter follows to the new name too, otherwise the page would
    // go on showing a category that no longer has words.
    ASSERT_TRUE(spinUntil([this] { return vm->categories().first() == u("Friends"); }));
    drainEvents();
    EXPECT_EQ(vm->filterCategory(), u("Friends"));
    EXPECT_FALSE(vm->editingCategory());
    EXPECT_EQ(storedCategory(u("Ada")), u("Friends"));
    EXPECT_EQ(textOf(item("headerLabel"), "labelText"), u("Friends"));
    EXPECT_EQ(named("categoryRow_").first(), u("Friends"));
    EXPECT_TRUE(item("countBadge")->isVisible());

    // A new icon from the header's picker.
    click(itemIn(item("headerLabel"), "labelIconPickerSlot"));
    ASSERT_TRUE(spinUntil([this] { return vm->page()->iconPopoverOpen(); }));
    // Set inside the waiting lambda, which captures it by reference: the picker's cells may come
    // into being only after the popover opens. If the cell never appears, the message lists the
    // cells that do.
    QQuickItem* star = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (star = item("pickerCell_star.fill")) != nullptr; })) << named("pickerCell_").join(u(" ")).toStdString();
    // Calls the cell's own function by name, so the choice does not depend on where the cell lies
    // within the picker.
    QMetaObject::invokeMethod(star, "activate");
    ASSERT_TRUE(spinUntil([this] { return !vm->page()->iconPopoverOpen(); }));
    EXPECT_EQ(categoryIcon(u("Friends"), main()), u("star.fill"));
    EXPECT_EQ(vm->page()->selectedCategoryIcon(), u("star.fill"));
    // The rename and the icon change each leave a mark under the new name, so it stands twice. The
    // filter leaves out marks of other kinds.
    EXPECT_EQ(marker.marks.filter(u("category+")), texts({"category+ Friends", "category+ Friends"}));
}

// A pull that brings a new category while a sidebar row is being renamed: the rename goes on
// with what was typed and ends as the user ends it; then the new category shows.
TEST_F(DictionaryViewTest, ARenameInTheSidebarOutlastsAPull) {
    words({{"Ada", u("人名")}});
    ASSERT_TRUE(loadPage());
    QQuickItem* row = item("categoryRow_人名");
    ASSERT_TRUE(row);
    // F2 acts on the focused row, so the focus is set directly. A click would select the category
    // as well.
    row->forceActiveFocus();
    QTest::keyClick(static_cast<QWindow*>(&window), Qt::Key_F2);
    ASSERT_TRUE(spinUntil([this] { return focusedField(); }));
    type("Fri");

    // Writes through a context of its own, as work in the background does, so the change reaches
    // the page from the store and not through the view model.
    auto pull = container->makeJobContext();
    pull->insert(std::make_shared<DictionaryWord>(u("Mia"), u("Band"), false));
    ASSERT_TRUE(pull->save());
    drainEvents();
    // The count of 2 proves that the pulled word has arrived, which makes the other checks
    // meaningful: the field kept the focus, and the unfinished "Fri" was neither marked nor
    // stored.
    EXPECT_TRUE(focusedField());
    EXPECT_EQ(vm->page()->words().count(), 2);
    EXPECT_TRUE(marker.marks.isEmpty()) << marker.marks.join(u(", ")).toStdString();
    EXPECT_EQ(storedCategory("Ada"), u("人名"));

    // Adds to the "Fri" typed before the pull. Only if the field kept both its text and its cursor
    // does the stored name come out as "Friends".
    type("ends");
    QTest::keyClick(static_cast<QWindow*>(&window), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([this] { return storedCategory("Ada") == u("Friends"); })) << storedCategory("Ada").value_or(u("-")).toStdString();
    ASSERT_TRUE(spinUntil([this] { return named("categoryRow_").contains(u("Band")); }));
    EXPECT_EQ(named("categoryRow_"), texts({"Friends", "品牌 / 產品", "客戶 / 廠商", "技術 / 專業", "地點", "專案", "Band"}));
}

TEST_F(DictionaryViewTest, AddingAWordThroughTheDialogWithKeys) {
    words({{"Ada", u("人名")}});
    ASSERT_TRUE(loadPage());
    // The category selected when the dialog opens decides where the new word goes, and the
    // dialog's title names it.
    click(item("categoryRow_地點"));
    QTest::keyClick(static_cast<QWindow*>(&window), Qt::Key_D, Qt::ControlModifier);
    // The field may not exist until the dialog has opened, so it is looked up on each try and
    // checked for null before its focus is asked.
    ASSERT_TRUE(spinUntil([this] { return item("addWordInput") && item("addWordInput")->hasActiveFocus(); }));
    EXPECT_TRUE(vm->showAddAlert());
    EXPECT_EQ(item("addWordTitle")->property("text").toString(), u("新增單字 › 地點"));
    type("  Taipei ");
    // The model holds the text as typed, spaces included. They are trimmed only on confirming, so
    // the card and the stored word are "Taipei".
    EXPECT_EQ(vm->newWord(), u("  Taipei "));
    screenshot(QStringLiteral("dictionary-add-word"));
    click(item("addWordConfirm"));
    ASSERT_TRUE(spinUntil([this] { return named("wordCard_") == texts({"Taipei"}); }));
    EXPECT_FALSE(vm->showAddAlert());
    EXPECT_EQ(storedCategory(u("Taipei")), u("地點"));
    // One mark for the word and none for the category: putting a word into an existing category
    // does not count as a change to that category.
    EXPECT_EQ(marker.marks, texts({"word+ Taipei"}));

    // Opened again it is empty; Esc closes it like "取消".
    QTest::keyClick(static_cast<QWindow*>(&window), Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([this] { return item("addWordInput")->hasActiveFocus(); }));
    EXPECT_EQ(item("addWordInput")->property("text").toString(), QString());
    type("half");
    QTest::keyClick(static_cast<QWindow*>(&window), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([this] { return !vm->showAddAlert(); }));
    // Closing with Esc drops the half-typed text from the model too, not just from the field, and
    // the grid below shows that no word was added.
    EXPECT_EQ(vm->newWord(), QString());
    EXPECT_EQ(named("wordCard_"), texts({"Taipei"}));

    // Return adds the word, as the button does.
    QTest::keyClick(static_cast<QWindow*>(&window), Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([this] { return item("addWordInput")->hasActiveFocus(); }));
    type("Tainan");
    QTest::keyClick(static_cast<QWindow*>(&window), Qt::Key_Return);
    // named() follows the visual tree, where a card added later may stand behind an older one, so
    // both orders are accepted here; what matters is that exactly these two cards are there.
    ASSERT_TRUE(spinUntil([this] { return named("wordCard_") == texts({"Tainan", "Taipei"}) || named("wordCard_") == texts({"Taipei", "Tainan"}); }))
        << named("wordCard_").join(u(" ")).toStdString();
    EXPECT_FALSE(vm->showAddAlert());
    EXPECT_EQ(storedCategory(u("Tainan")), u("地點"));
}

TEST_F(DictionaryViewTest, RenamingAWordOnItsCardAndAddingACategoryWithKeys) {
    words({{"foo", std::nullopt}});
    ASSERT_TRUE(loadPage());

    click(itemIn(item("wordCard_foo"), "cardWord"));
    ASSERT_TRUE(spinUntil([this] { return focusedField(); }));
    type(" Foo Bar ");
    QTest::keyClick(static_cast<QWindow*>(&window), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([this] { return named("wordCard_") == texts({"Foo Bar"}); }));
    // A renamed word is recorded as a deletion of the old name followed by an addition of the new
    // one, and the spaces around " Foo Bar " are gone from both the card and the mark.
    EXPECT_EQ(marker.marks, texts({"word- foo", "word+ Foo Bar"}));

    click(item("addCategoryButton"));
    ASSERT_TRUE(spinUntil([this] { return focusedField(); }));
    type("Events ");
    QTest::keyClick(static_cast<QWindow*>(&window), Qt::Key_Return);
    // A category exists without any words. "Events " is trimmed like a word and placed behind the
    // built-in names. The row for adding then goes away, and the selection stays on "全部".
    ASSERT_TRUE(spinUntil([this] { return named("categoryRow_").contains(u("Events")); }));
    drainEvents();
    EXPECT_EQ(named("categoryRow_"), builtIns + texts({"Events"}));
    EXPECT_FALSE(vm->page()->isAddingCategory());
    EXPECT_EQ(item("addCategoryRowLoader")->property("active").toBool(), false);
    EXPECT_TRUE(vm->page()->allSelected());

    // The close button shows while the pointer is over a card, and deletes at once.
    QQuickItem* card = item("wordCard_Foo Bar");
    QQuickItem* close = itemIn(card, "cardClose");
    // Away from the cards (the last click may have left the pointer over one, fading out).
    QTest::mouseMove(static_cast<QWindow*>(&window), QPoint(1, 1));
    EXPECT_TRUE(spinUntil([&] { return !close->isVisible(); }));
    QTest::mouseMove(static_cast<QWindow*>(&window), rectOf(card).center().toPoint());
    // The button fades in, so it is clicked only after it has reached full opacity.
    ASSERT_TRUE(spinUntil([&] { return close->isVisible() && close->opacity() == 1; }));
    click(close);
    // "Foo Bar" was the only word, so the page returns to its empty look even though the category
    // "Events" is still there.
    ASSERT_TRUE(spinUntil([this] { return vm->page()->contentState() == u("empty"); }));
    EXPECT_EQ(marker.marks.last(), u("word- Foo Bar"));
}

// Every name that is renamed in place starts its edit from the keyboard on the focused control
// and ends it by Return (the new name) or Esc (the name as it was, nothing stored or marked);
// after Esc the focus is back on the control, so a keyboard user goes on from there.
TEST_F(DictionaryViewTest, InlineEditsStartAndEndFromTheKeyboard) {
    words({{"foo", u("人名")}});
    ASSERT_TRUE(loadPage());
    click(item("categoryRow_人名"));
    ASSERT_EQ(vm->filterCategory(), u("人名"));
    // Both lambdas read the name at the moment of the call, because each Return in the loop
    // changes it. The category selected above holds a single word, so the first card is always the
    // one under test.
    auto category = [this] { return vm->filterCategory().value_or(QString()); };
    auto word = [this] { return named("wordCard_").value(0); };
    // One row for each kind of control: the keys that start its edit, a lookup of the control
    // under its present name, and the name it now shows.
    const struct {
        const char* name;
        // The sidebar row lists F2 alone, because Space on it chooses the category, as the end of
        // this test shows.
        std::vector<Qt::Key> startKeys;
        std::function<QQuickItem*()> control;
        std::function<QString()> current;
    } targets[] = {
        {"word card", {Qt::Key_Return, Qt::Key_F2, Qt::Key_Space},
         [&] { return item(("wordCard_" + word()).toUtf8().constData()); }, word},
        {"category in the header", {Qt::Key_Return, Qt::Key_F2, Qt::Key_Space},
         [&] { return itemIn(item("headerLabel"), "labelControl"); }, category},
        {"category in the sidebar", {Qt::Key_F2},
         [&] { return item(("categoryRow_" + category()).toUtf8().constData()); }, category},
    };
    // Each round types a new name, rounds ended by Esc included. The card is offered n1 and keeps
    // "foo", then takes n2, and so on up to n6; the header goes through n7 to n12 and the sidebar
    // through n13 and n14. A name left over from an earlier round can therefore never pass for the
    // wanted one.
    int renames = 0;
    for (const auto& t : targets) {
        for (const Qt::Key start : t.startKeys) {
            for (const Qt::Key end : {Qt::Key_Escape, Qt::Key_Return}) {
                SCOPED_TRACE(std::string(t.name) + ", start " + QKeySequence(start).toString().toStdString() + ", end " + QKeySequence(end).toString().toStdString());
                const QString before = t.current();
                const QStringList marksBefore = marker.marks;
                QQuickItem* control = t.control();
                ASSERT_TRUE(control);
                EXPECT_TRUE(control->activeFocusOnTab());
                // Sets the focus without the mouse, so that the start key alone opens the edit; a
                // click on a card's word or on the header's label would open it too.
                control->forceActiveFocus();
                QTest::keyClick(static_cast<QWindow*>(&window), start);
                ASSERT_TRUE(spinUntil([this] { return focusedField(); }));
                const QString wanted = QStringLiteral("n%1").arg(++renames);
                type(wanted.toLatin1().constData());
                QTest::keyClick(static_cast<QWindow*>(&window), end);
                ASSERT_TRUE(spinUntil([this] { return !focusedField(); }));
                drainEvents();
                if (end == Qt::Key_Escape) {
                    EXPECT_EQ(t.current(), before);
                    EXPECT_EQ(marker.marks, marksBefore);
                    // The control is looked up again and not taken from `control`, since the item
                    // that stood there before the edit may have been replaced.
                    EXPECT_TRUE(t.control() && t.control()->hasActiveFocus()) << "the focus comes back to the control";
                } else {
                    ASSERT_TRUE(spinUntil([&] { return t.current() == wanted; })) << t.current().toStdString();
                }
            }
        }
    }
    // The sidebar row itself chooses its category from the keyboard.
    QQuickItem* all = item("categoryAll");
    ASSERT_TRUE(all);
    all->forceActiveFocus();
    QTest::keyClick(static_cast<QWindow*>(&window), Qt::Key_Return);
    drainEvents();
    EXPECT_TRUE(vm->page()->allSelected());
    // The category has been renamed several times by now, so its row is found by the name it
    // currently shows.
    QQuickItem* row = item(("categoryRow_" + named("categoryRow_").value(0)).toUtf8().constData());
    ASSERT_TRUE(row);
    row->forceActiveFocus();
    QTest::keyClick(static_cast<QWindow*>(&window), Qt::Key_Space);
    drainEvents();
    EXPECT_EQ(vm->filterCategory(), named("categoryRow_").value(0));
}

TEST_F(DictionaryViewTest, ContextMenusRenameACategoryAndMoveAWord) {
    // "Zed" has an empty text as its category, which is not the same as having none; the menu
    // checks below depend on that difference.
    words({{"Ada", u("人名")}, {"Zed", u("")}});
    ASSERT_TRUE(loadPage());
    auto rightClick = [this](QQuickItem* target) {
        ASSERT_TRUE(target);
        QTest::mouseClick(static_cast<QWindow*>(&window), Qt::RightButton, {}, rectOf(target).center().toPoint());
        drainEvents();
    };

    rightClick(item("categoryRow_人名"));
    auto* rename = item("categoryMenuRename");
    // The entry is looked up once after the right click; should it be missing, the null test makes
    // the wait fail instead of crashing.
    ASSERT_TRUE(spinUntil([&] { return rename && rename->isVisible(); }));
    QMetaObject::invokeMethod(rename, "triggered");
    ASSERT_TRUE(spinUntil([this] { return focusedField(); }));
    EXPECT_EQ(vm->page()->editSource(), u("sidebar"));
    EXPECT_FALSE(itemIn(item("categoryRow_人名"), "categoryCount")->isVisible());
    type("Team");
    // Leaving the field with Tab stores the name just as Return does. Since the edit began from
    // the menu, the category was never selected, and "全部" remains the choice.
    QTest::keyClick(static_cast<QWindow*>(&window), Qt::Key_Tab);
    ASSERT_TRUE(spinUntil([this] { return item("categoryRow_Team") != nullptr; }));
    EXPECT_EQ(storedCategory(u("Ada")), u("Team"));
    EXPECT_TRUE(vm->page()->allSelected());

    // The card's menu marks the word's category; an empty category marks nothing.
    rightClick(item("wordCard_Zed"));
    // Items of a menu that is not open are not in the scene: look in the object tree.
    QQuickItem* card = item("wordCard_Zed");
    // findChild() walks the object tree, in which the entries of a closed menu still hang below
    // their card, whereas item() walks the visual tree.
    auto menuItem = [card](const QString& name) { return card->findChild<QObject*>(name); };
    auto* none = menuItem(u("cardMenuNone"));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->property("checked").toBool());
    auto* team = menuItem(u("cardMenuCategory_Team"));
    ASSERT_TRUE(team);
    EXPECT_FALSE(team->property("checked").toBool());
    QMetaObject::invokeMethod(team, "triggered");
    drainEvents();
    EXPECT_EQ(storedCategory(u("Zed")), u("Team"));
}

TEST_F(DictionaryViewTest, DraggingCardsOntoCategories) {
    words({{"Ada", std::nullopt}, {"Bob", u("人名")}});
    ASSERT_TRUE(loadPage());
    drag(item("wordCard_Ada"), item("categoryRow_地點"));
    EXPECT_EQ(storedCategory(u("Ada")), u("地點"));
    EXPECT_EQ(named("wordCard_"), texts({"Ada", "Bob"}));  // all words: it stays

    // With a category selected, a card dropped on "未分類" leaves the grid.
    click(item("categoryRow_人名"));
    // The grid shows only 人名, so Bob no longer belongs there once the category is gone, and the
    // page falls back to its no-results look. What is stored is no category at all, not an empty
    // text.
    drag(item("wordCard_Bob"), item("categoryNone"));
    EXPECT_EQ(storedCategory(u("Bob")), std::nullopt);
    EXPECT_EQ(named("wordCard_"), QStringList());
    EXPECT_TRUE(item("noResults")->isVisible());
    // "全部" takes no drop.
    click(item("categoryAll"));
    drag(item("wordCard_Ada"), item("categoryAll"));
    EXPECT_EQ(storedCategory(u("Ada")), u("地點"));
    // One mark for each of the two drops that changed a word; the drop on "全部" left neither a new
    // category nor a mark.
    EXPECT_EQ(marker.marks, texts({"word+ Ada", "word+ Bob"}));
}

TEST_F(DictionaryViewTest, DraggingACardOutOfAScrollingGrid) {
    // Forty cards are more than the page can show at once. The numbers are padded to two digits,
    // word00 to word39, so name order equals number order and word03 lies near the top without
    // scrolling.
    for (int i = 0; i < 40; ++i) {
        main().insert(std::make_shared<DictionaryWord>(QStringLiteral("word%1").arg(i, 2, 10, QLatin1Char('0')),
                                                       std::nullopt, false));
    }
    ASSERT_TRUE(main().save());
    ASSERT_TRUE(loadPage());
    // Makes sure the grid really can scroll, since otherwise the drag would have no flick to
    // compete with. The position of 0 at the end shows that the gesture moved the card and not the
    // grid.
    ASSERT_TRUE(item("wordScroll")->property("interactive").toBool());
    drag(item("wordCard_word03"), item("categoryRow_專案"));
    EXPECT_EQ(storedCategory(u("word03")), u("專案"));
    EXPECT_EQ(item("wordScroll")->property("contentY").toDouble(), 0);
}

TEST_F(DictionaryViewTest, SortMenuAndSidebarWidth) {
    words({{"b", std::nullopt}, {"a", std::nullopt}});
    // Stored before the page loads, because the sidebar takes its first width from the defaults.
    defaults.setValue(QString::fromUtf8(keys::dictionarySidebarWidth), 200.0);
    ASSERT_TRUE(loadPage());
    EXPECT_EQ(item("categorySidebar")->width(), 200);
    EXPECT_FALSE(item("sortTint")->isVisible());
    vm->page()->setSortOrder(u("newest"));
    drainEvents();
    EXPECT_EQ(named("wordCard_"), texts({"a", "b"}));
    EXPECT_TRUE(item("sortTint")->isVisible());
    EXPECT_EQ(textOf(item("sortButton"), "sortLabel"), u("最新優先"));

    // Dragging the handle moves the sidebar's edge with the pointer, within 140 … 240.
    auto dragHandle = [this](int by) {
        // Found anew for each drag, since the handle moves along with the sidebar's edge.
        const QPoint start = rectOf(item("sidebarHandle")).center().toPoint();
        QTest::mousePress(static_cast<QWindow*>(&window), Qt::LeftButton, {}, start);
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(static_cast<QWindow*>(&window), start + QPoint(by * step / 10, 0));
            drainEvents();
        }
        QTest::mouseRelease(static_cast<QWindow*>(&window), Qt::LeftButton, {}, start + QPoint(by, 0));
        drainEvents();
    };
    dragHandle(-30);
    EXPECT_NEAR(item("categorySidebar")->width(), 170, 0.5);
    // From 170 this would lead to 70, so the width stops at 140, and that limited value is the one
    // stored. The next drag starts from the real edge: 140 plus 60 gives 200.
    dragHandle(-100);
    EXPECT_EQ(item("categorySidebar")->width(), 140);
    EXPECT_EQ(defaults.doubleValue(QString::fromUtf8(keys::dictionarySidebarWidth)), 140);
    dragHandle(60);
    EXPECT_NEAR(item("categorySidebar")->width(), 200, 0.5);
}

}  // namespace
}  // namespace murvo::test
