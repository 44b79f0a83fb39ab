// The dictionary page's state over a real store: which words the grid shows and in which
// order, the sidebar's rows, renaming in place, drops, new categories, the add-word dialog
// and the sidebar width.
#include "ui/pages/DictionaryViewState.h"

#include "ModelLanguage.h"
#include "PagesFixture.h"
#include "data/DictionaryCategories.h"
#include "data/DictionaryCategoryMeta.h"
#include "data/SettingsKeys.h"
#include "data/UiLocalization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "ui/pages/DictionaryViewModel.h"

#include <QSignalSpy>

#include <thread>

namespace murvo::test {
namespace {

using namespace std::chrono_literals;

class DictionaryViewStateTest : public DictionaryFixture {
protected:
    void SetUp() override {
        DictionaryFixture::SetUp();
        makeModel();
    }
    void makeModel() {
        vm = std::make_unique<DictionaryViewModel>(main(), defaults, clock, marker, center);
        vm->load();
    }
    DictionaryViewState& page() { return *vm->page(); }

    QStringList shown() { return page().words().words(); }
    qint64 idOf(const char* text) {
        for (const auto& row : page().words().rows())
            if (row.word == u(text)) return row.id;
        ADD_FAILURE() << "no card " << text;
        return 0;
    }
    // "name count [selected] [editing]" per category row.
    QStringList rows() {
        QStringList out;
        for (const auto& row : page().categoryRows().rows()) {
            out << QStringLiteral("%1 %2%3%4")
                       .arg(row.name)
                       .arg(row.count)
                       .arg(row.selected ? QStringLiteral(" selected") : QString())
                       .arg(row.editing ? QStringLiteral(" editing") : QString());
        }
        return out;
    }

    UserDefaults defaults{folder.path(QStringLiteral("defaults.json"))};
};

TEST_F(DictionaryViewStateTest, GridFollowsSearchFilterAndOrder) {
    words({{"banana", u("人名")},
           {"Avocado", std::nullopt},
           {"cherry", u("")},
           {"tab Ab", u("地點")},
           {"New York", u("地點")},
           {"CAB", u("人名")}});
    struct Case {
        const char* search;
        std::optional<QString> filter;
        const char* order;
        QStringList expected;
    };
    const Case cases[] = {
        {"", std::nullopt, "a-z", texts({"Avocado", "banana", "CAB", "cherry", "New York", "tab Ab"})},
        {"", std::nullopt, "z-a", texts({"tab Ab", "New York", "cherry", "CAB", "banana", "Avocado"})},
        {"", std::nullopt, "newest", texts({"CAB", "New York", "tab Ab", "cherry", "Avocado", "banana"})},
        {"", std::nullopt, "oldest", texts({"banana", "Avocado", "cherry", "tab Ab", "New York", "CAB"})},
        // Words without category and words with an empty category.
        {"", u(""), "a-z", texts({"Avocado", "cherry"})},
        {"", u("人名"), "a-z", texts({"banana", "CAB"})},
        {"", u("專案"), "a-z", {}},
        // A search ignores the category and any case.
        {"ab", u("人名"), "a-z", texts({"CAB", "tab Ab"})},
        {" ", u(""), "a-z", texts({"New York", "tab Ab"})},
        {"zzz", std::nullopt, "a-z", {}},
    };
    for (const auto& c : cases) {
        page().setSearchText(u(c.search));
        vm->setFilterCategory(c.filter);
        page().setSortOrder(u(c.order));
        EXPECT_EQ(shown(), c.expected) << c.search << " / " << c.filter.value_or(u("<all>")).toStdString() << " / " << c.order;
        EXPECT_EQ(page().shownCount(), c.expected.size());
        EXPECT_EQ(page().contentState(), c.expected.isEmpty() ? u("noResults") : u("grid"));
    }
    // The counts beside the filters stay whatever the search.
    EXPECT_EQ(page().totalCount(), 6);
    EXPECT_EQ(page().uncategorizedCount(), 2);
}

TEST_F(DictionaryViewStateTest, EmptyDictionaryAndHeaderTexts) {
    EXPECT_EQ(page().contentState(), u("empty"));
    page().setSearchText(u("x"));
    EXPECT_EQ(page().contentState(), u("empty"));
    page().setSearchText({});

    struct Case {
        std::optional<QString> filter;
        const char* title;
        const char* icon;
        const char* dialogTitle;
        bool categorySelected;
    };
    const Case cases[] = {
        {std::nullopt, "全部", "tray.full", "新增單字", false},
        {u(""), "未分類", "tray", "新增單字", false},
        {u("人名"), "人名", "person", "新增單字 › 人名", true},
        {u("活動"), "活動", "folder", "新增單字 › 活動", true},
    };
    for (const auto& c : cases) {
        vm->setFilterCategory(c.filter);
        EXPECT_EQ(page().selectedCategoryTitle(), u(c.title));
        EXPECT_EQ(page().selectedCategoryIcon(), builtInCategoryIcon(u(c.title)).value_or(u(c.icon))) << c.title;
        EXPECT_EQ(page().addWordDialogTitle(), u(c.dialogTitle));
        EXPECT_EQ(page().categorySelected(), c.categorySelected);
    }
}

TEST_F(DictionaryViewStateTest, SortMenu) {
    struct Case {
        const char* raw;
        const char* label;
        const char* arrow;
        bool isDefault;
    };
    const Case cases[] = {
        {"a-z", "名稱 A → Z", "arrow.up", true},
        {"newest", "最新優先", "arrow.down", false},
        {"oldest", "最舊優先", "arrow.up", false},
        {"z-a", "名稱 Z → A", "arrow.down", false},
        {"latest", "名稱 Z → A", "arrow.down", false},  // unknown: the order stays
    };
    for (const auto& c : cases) {
        page().setSortOrder(u(c.raw));
        EXPECT_EQ(page().sortLabel(), u(c.label)) << c.raw;
        EXPECT_EQ(page().sortArrow(), u(c.arrow)) << c.raw;
        EXPECT_EQ(page().sortIsDefault(), c.isDefault) << c.raw;
    }
    QStringList checked;
    for (const QVariant& option : page().sortOptions()) {
        const auto map = option.toMap();
        checked << map.value(QStringLiteral("label")).toString() + (map.value(QStringLiteral("checked")).toBool() ? u(" ✓") : QString());
    }
    EXPECT_EQ(checked, texts({"最新優先", "最舊優先", "名稱 A → Z", "名稱 Z → A ✓"}));
}

TEST_F(DictionaryViewStateTest, SidebarRowsCountsAndSelection) {
    words({{"Ada", u("人名")}, {"Bob", u("人名")}, {"Zeta", u("Zoo")}, {"alpha", u("Alpha")}, {"x", std::nullopt}});
    vm->load();
    EXPECT_EQ(rows(), texts({"人名 2", "品牌 / 產品 0", "客戶 / 廠商 0", "技術 / 專業 0", "地點 0", "專案 0", "Alpha 1",
                             "Zoo 1"}));
    page().selectCategory(u("Zoo"));
    EXPECT_EQ(rows().last(), u("Zoo 1 selected"));
    EXPECT_FALSE(page().allSelected());
    page().selectCategory(u(""));
    EXPECT_TRUE(page().uncategorizedSelected());
    page().selectCategory(QVariant());
    EXPECT_TRUE(page().allSelected());

    // Notifications reload the categories once the page has been shown. The word is written
    // on a background connection, whose save the page is not told of.
    std::thread writer([this] {
        auto background = container->makeBackgroundContext();
        ASSERT_TRUE(background);
        (*background)->insert(std::make_shared<DictionaryWord>(u("Mia"), u("Band"), false));
        ASSERT_TRUE((*background)->save());
    });
    writer.join();
    drainEvents();
    EXPECT_FALSE(vm->categories().contains(u("Band")));
    center.post(QString::fromUtf8(notifications::syncDidComplete));
    EXPECT_TRUE(vm->categories().contains(u("Band")));
}

// A pull saves in a job context of its own and posts nothing: the sidebar follows the save,
// keeping the new category, the selection and the add-category row the user has going. A
// rename in progress holds the list until it ends, so its row is not made anew under the typing.
TEST_F(DictionaryViewStateTest, CategoriesFollowASaveElsewhere) {
    words({{"Zorblax", u("地點")}, {"Ada", u("人名")}});
    page().setIsAddingCategory(true);
    page().setNewCategoryName(u("活動"));
    page().commitNewCategory();
    drainEvents();
    page().selectCategory(u("人名"));
    page().setIsAddingCategory(true);
    page().setNewCategoryName(u("樂"));

    // Another device renamed "地點" to "Venues"; the pull brings its record and its word.
    auto pull = container->makeJobContext();
    auto moved = pull->fetch<DictionaryWord>({DictionaryWord::Key::word == u("Zorblax"), {}, {}, 0});
    ASSERT_TRUE(moved);
    ASSERT_EQ(moved->size(), 1u);
    moved->front()->setCategory(u("Venues"));
    pull->insert(std::make_shared<DictionaryCategoryMeta>(u("Venues"), u("地點"), u("mappin")));
    ASSERT_TRUE(pull->save());
    drainEvents();
    EXPECT_EQ(rows(), texts({"人名 1 selected", "品牌 / 產品 0", "客戶 / 廠商 0", "技術 / 專業 0", "Venues 1", "專案 0",
                             "活動 0"}));
    EXPECT_TRUE(page().isAddingCategory());
    EXPECT_EQ(page().newCategoryName(), u("樂"));

    // Another device deleted "活動" (added here, used by no word) while "人名" is being renamed.
    page().startCategoryEdit(u("人名"), u("sidebar"));
    vm->setEditCategoryText(u("朋"));
    auto removal = container->makeJobContext();
    auto records = removal->fetch<DictionaryCategoryMeta>({DictionaryCategoryMeta::Key::name == u("活動"), {}, {}, 0});
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 1u);
    records->front()->setIsDeleted(true);
    ASSERT_TRUE(removal->save());
    drainEvents();
    EXPECT_EQ(rows().first(), u("人名 1 selected editing"));
    EXPECT_EQ(rows().last(), u("活動 0"));
    EXPECT_EQ(vm->editCategoryText(), u("朋"));

    page().commitPendingCategoryEdit();
    drainEvents();
    EXPECT_EQ(storedCategory("Ada"), u("朋"));
    EXPECT_EQ(vm->filterCategory(), u("朋"));
    EXPECT_EQ(rows(), texts({"朋 1 selected", "品牌 / 產品 0", "客戶 / 廠商 0", "技術 / 專業 0", "Venues 1", "專案 0"}));

    // An edit ended without a change lets a held reload through as well.
    page().startCategoryEdit(u("Venues"), u("sidebar"));
    auto another = container->makeJobContext();
    another->insert(std::make_shared<DictionaryWord>(u("Mia"), u("Band"), false));
    ASSERT_TRUE(another->save());
    drainEvents();
    EXPECT_FALSE(vm->categories().contains(u("Band")));
    page().commitPendingCategoryEdit();
    EXPECT_EQ(rows().last(), u("Band 1"));
}

// A built-in category's name shows in the interface language; renaming starts from what shows.
TEST_F(DictionaryViewStateTest, RenamingABuiltInCategoryStartsFromItsShownName) {
    const ModelLanguage english("en");
    // The interface tables come with murvo_resources; without them every name shows as stored.
    if (categoryDisplayName(u("地點")) != u("Places")) GTEST_SKIP() << "no English interface table linked in";
    words({{"Zorblax", u("地點")}, {"x", u("custom")}});

    struct Case {
        const char* category;
        const char* shown;  // in the field at the start
        const char* typed;
        const char* after;  // Zorblax's category then, "" when the rename is not about it
    };
    const Case cases[] = {
        {"地點", "Places", nullptr, "地點"},  // committed as it started
        {"地點", "Places", " Places\t", "地點"},
        {"地點", "Places", "地點", "地點"},
        {"custom", "custom", nullptr, "地點"},
        {"地點", "Places", "Venues", "Venues"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " / " + (c.typed ? c.typed : "<unchanged>"));
        marker.marks.clear();
        page().startCategoryEdit(u(c.category), u("sidebar"));
        EXPECT_EQ(vm->editCategoryText(), u(c.shown));
        if (c.typed) vm->setEditCategoryText(u(c.typed));
        page().commitPendingCategoryEdit();
        EXPECT_EQ(storedCategory("Zorblax"), u(c.after));
        EXPECT_EQ(marker.marks.isEmpty(), QString::fromUtf8(c.after) == u("地點"));
    }
    EXPECT_FALSE(isBuiltInCategory(u("Places"), main()));
    EXPECT_EQ(rows().at(4), u("Venues 1"));
}

// A category takes no name another one has or shows as, whether renamed or added: the
// page says so and nothing changes, in the store or in the sidebar.
TEST_F(DictionaryViewStateTest, ACategoryNameInUseIsRefused) {
    const ModelLanguage english("en");
    ASSERT_EQ(categoryDisplayName(u("人名")), u("People")) << "the English interface table is not linked in";
    const QString refusal = u("There is already a category with this name.");
    words({{"Zorblax", u("專案")}, {"Taipei", u("地點")}, {"Opera", u("Venues")}});
    page().changeCategoryIcon(u("star"), u("專案"));
    page().setIsAddingCategory(true);
    page().setNewCategoryName(u("Fresh"));
    page().commitNewCategory();
    drainEvents();
    page().selectCategory(u("專案"));
    const QStringList rowsBefore = rows();
    marker.marks.clear();

    struct Case {
        const char* category;  // renamed; null: a category is added
        const char* typed;
    };
    const Case cases[] = {
        {"專案", "Places"},  // a built-in's shown name
        {"專案", "地點"},    // its stored name
        {"Venues", " People "},
        {"專案", "Venues"},
        {"Venues", "Fresh"},  // added, no word yet
        {nullptr, "People"},
        {nullptr, "人名\t"},
        {nullptr, "Venues"},
        {nullptr, "Fresh"},
        {nullptr, "Projects"},  // shown by a built-in that has words
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.category ? c.category : "<new>") + " -> " + c.typed);
        if (c.category) {
            page().startCategoryEdit(u(c.category), u("sidebar"));
            vm->setEditCategoryText(u(c.typed));
            page().commitPendingCategoryEdit();
            EXPECT_FALSE(vm->editingCategory());
        } else {
            page().setIsAddingCategory(true);
            page().setNewCategoryName(u(c.typed));
            page().commitNewCategory();
            EXPECT_FALSE(page().isAddingCategory());
        }
        EXPECT_EQ(page().lastError(), refusal);
        drainEvents();
        EXPECT_EQ(rows(), rowsBefore);
        EXPECT_EQ(storedCategory("Zorblax"), u("專案"));
        EXPECT_EQ(storedCategory("Opera"), u("Venues"));
        EXPECT_EQ(categoryIcon(u("專案"), main()), u("star"));
        EXPECT_EQ(vm->filterCategory(), u("專案"));
        EXPECT_TRUE(marker.marks.isEmpty());
    }

    // Names are compared exactly: another case is another name, and the message goes.
    page().setIsAddingCategory(true);
    page().setNewCategoryName(u("people"));
    page().commitNewCategory();
    EXPECT_TRUE(page().lastError().isEmpty());
    EXPECT_TRUE(vm->categories().contains(u("people")));
    page().startCategoryEdit(u("Venues"), u("sidebar"));
    vm->setEditCategoryText(u("places"));
    page().commitPendingCategoryEdit();
    EXPECT_TRUE(page().lastError().isEmpty());
    EXPECT_EQ(storedCategory("Opera"), u("places"));
}

TEST_F(DictionaryViewStateTest, RenamingInPlaceCommitsBeforeMovingOn) {
    words({{"Ada", u("人名")}, {"Taipei", u("地點")}});
    page().selectCategory(u("人名"));

    // Header rename, then the same category from the sidebar: the header's is committed first.
    page().startCategoryEdit(u("人名"), u("contentHeader"));
    EXPECT_TRUE(page().isEditingInHeader());
    EXPECT_EQ(rows().first(), u("人名 1 selected"));  // not editing in the sidebar
    vm->setEditCategoryText(u("朋友"));
    page().startCategoryEdit(u("人名"), u("sidebar"));  // the row still shows the old name
    EXPECT_EQ(storedCategory("Ada"), u("朋友"));
    EXPECT_EQ(vm->filterCategory(), u("朋友"));
    EXPECT_FALSE(page().isEditingInHeader());
    EXPECT_EQ(rows().first(), u("朋友 1 selected editing"));
    EXPECT_EQ(vm->editCategoryText(), u("朋友"));

    // Selecting another filter commits the rename in progress before the selection changes.
    vm->setEditCategoryText(u("  同事 "));
    page().selectCategory(u("地點"));
    EXPECT_EQ(storedCategory("Ada"), u("同事"));
    EXPECT_EQ(vm->filterCategory(), u("地點"));
    EXPECT_FALSE(vm->editingCategory());
    EXPECT_EQ(page().editSource(), QString());
    EXPECT_EQ(rows().first(), u("同事 1"));
    EXPECT_EQ(marker.marks.filter(u("category+")), texts({"category+ 朋友", "category+ 同事"}));

    // Nothing in progress: committing does nothing.
    marker.marks.clear();
    page().commitPendingCategoryEdit();
    EXPECT_TRUE(marker.marks.isEmpty());
}

TEST_F(DictionaryViewStateTest, DroppingWordsOnACategory) {
    words({{"Ada", u("人名")}, {"Bob", u("人名")}, {"Taipei", std::nullopt}});

    // With all words shown a dropped word stays in the grid.
    page().dropWords(texts({"Taipei", "not a word"}), u("地點"));
    drainEvents();
    EXPECT_EQ(storedCategory("Taipei"), u("地點"));
    EXPECT_EQ(shown(), texts({"Ada", "Bob", "Taipei"}));
    EXPECT_EQ(marker.marks, texts({"word+ Taipei"}));

    // With a filter on it leaves at once; after half a second the grid follows the store again.
    page().selectCategory(u("人名"));
    page().dropWords(texts({"Ada"}), u("人名"));  // dropped onto its own category
    EXPECT_EQ(shown(), texts({"Bob"}));
    drainEvents();
    EXPECT_EQ(shown(), texts({"Bob"}));
    clock.advance(499ms);
    EXPECT_EQ(shown(), texts({"Bob"}));
    clock.advance(1ms);
    EXPECT_EQ(shown(), texts({"Ada", "Bob"}));

    // Dropping on "未分類" (no category) removes the category.
    page().dropWords(texts({"Ada", "Bob"}), QVariant());
    EXPECT_EQ(page().contentState(), u("noResults"));
    EXPECT_EQ(storedCategory("Ada"), std::nullopt);
    EXPECT_EQ(storedCategory("Bob"), std::nullopt);
    clock.advance(500ms);
    drainEvents();
    EXPECT_EQ(shown(), QStringList());
    EXPECT_EQ(page().uncategorizedCount(), 2);
}

TEST_F(DictionaryViewStateTest, AddingACategory) {
    words({{"Ada", u("人名")}});
    struct Case {
        const char* typed;
        const char* icon;
        QStringList listedAfter;  // beyond the built-ins
        QStringList marks;
    };
    const Case cases[] = {
        {"   ", "star", {}, {}},
        {"活動 ", "star", texts({"活動"}), texts({"category+ 活動"})},
        {"人名", "star", texts({"活動"}), {}},  // listed already: not even its icon changes
        {"", "folder", texts({"活動"}), {}},
    };
    for (const auto& c : cases) {
        marker.marks.clear();
        page().setIsAddingCategory(true);
        page().setNewCategoryName(u(c.typed));
        page().setNewCategoryIcon(u(c.icon));
        page().commitNewCategory();
        EXPECT_EQ(vm->categories().mid(6), c.listedAfter) << c.typed;
        EXPECT_EQ(marker.marks, c.marks) << c.typed;
        EXPECT_FALSE(page().isAddingCategory());
        EXPECT_EQ(page().newCategoryName(), QString());
        EXPECT_EQ(page().newCategoryIcon(), u("folder"));
    }
    drainEvents();
    EXPECT_EQ(categoryIcon(u("活動"), main()), u("star"));
    EXPECT_EQ(categoryIcon(u("人名"), main()), builtInCategoryIcon(u("人名")));
    EXPECT_EQ(rows().last(), u("活動 0"));
    EXPECT_TRUE(page().allSelected());

    // A reload forgets the unused category; its icon stays in the store.
    center.post(QString::fromUtf8(notifications::authStateDidChange));
    EXPECT_FALSE(vm->categories().contains(u("活動")));
    EXPECT_EQ(categoryIcon(u("活動"), main()), u("star"));
}

TEST_F(DictionaryViewStateTest, ChangingIcons) {
    words({{"Ada", u("人名")}});
    QSignalSpy refreshes(&page(), &DictionaryViewState::iconRefreshTriggerChanged);
    page().changeSelectedCategoryIcon(u("star"));  // all words: nothing to change
    EXPECT_EQ(refreshes.count(), 0);
    page().selectCategory(u("人名"));
    page().changeSelectedCategoryIcon(u("star"));
    EXPECT_EQ(page().selectedCategoryIcon(), u("star"));
    EXPECT_EQ(page().categoryRows().rows().front().icon, u("star"));
    drainEvents();
    EXPECT_EQ(page().words().rows().front().categoryIcon, u("star"));
    EXPECT_EQ(refreshes.count(), 1);
    EXPECT_EQ(marker.marks, texts({"category+ 人名"}));
}

TEST_F(DictionaryViewStateTest, AddWordDialog) {
    struct Case {
        std::optional<QString> filter;
        std::optional<QString> pendingCategory;
        const char* typed;
        const char* expected;  // stored category, "-" for none
    };
    const Case cases[] = {
        {u("人名"), std::nullopt, " Ada ", "人名"},
        {std::nullopt, std::nullopt, "Bob", "-"},
        {u(""), u("地點"), "Taipei", "地點"},  // "未分類" leaves the pending category alone
    };
    for (const auto& c : cases) {
        vm->setFilterCategory(c.filter);
        page().openAddWordDialog();
        EXPECT_TRUE(vm->showAddAlert());
        vm->setNewWordCategory(c.pendingCategory);
        vm->setNewWord(u(c.typed));
        page().confirmAddWord();
        EXPECT_FALSE(vm->showAddAlert());
        EXPECT_EQ(vm->newWord(), QString());
        EXPECT_EQ(vm->newWordCategory(), std::nullopt);
        EXPECT_EQ(storedCategory(DictionaryViewModel::trimmed(u(c.typed)).toUtf8().constData()).value_or(u("-")),
                  u(c.expected));
    }
    drainEvents();
    EXPECT_EQ(page().totalCount(), 3);

    page().openAddWordDialog();
    vm->setNewWord(u("half typed"));
    page().cancelAddWord();
    EXPECT_FALSE(vm->showAddAlert());
    EXPECT_EQ(vm->newWord(), QString());
}

TEST_F(DictionaryViewStateTest, WordCardOperations) {
    words({{"foo", u("專案")}, {"bar", std::nullopt}});
    page().renameWord(idOf("foo"), u(" Foo "));
    page().moveWord(idOf("bar"), u("人名"));
    drainEvents();
    EXPECT_EQ(shown(), texts({"bar", "Foo"}));
    EXPECT_EQ(storedCategory("bar"), u("人名"));

    // Taking another word's text is refused and said.
    page().renameWord(idOf("Foo"), u(" bar"));
    EXPECT_EQ(page().lastError(), u("字典裡已經有這個詞彙"));
    EXPECT_EQ(storedCategory("Foo"), u("專案"));
    page().deleteWord(idOf("bar"));
    EXPECT_TRUE(page().lastError().isEmpty());
    drainEvents();
    EXPECT_EQ(shown(), texts({"Foo"}));
    EXPECT_EQ(page().categoryRows().rows().front().count, 0);
    page().deleteWord(12345);  // gone already: nothing
    EXPECT_EQ(marker.marks, texts({"word- foo", "word+ Foo", "word+ bar", "word- bar"}));

    // A change the store refuses is said too.
    breakWrites("DictionaryWord");
    page().moveWord(idOf("Foo"), u("人名"));
    EXPECT_EQ(page().lastError(), u("變更無法儲存，請再試一次"));
    mendWrites("DictionaryWord");
    page().moveWord(idOf("Foo"), u("人名"));
    EXPECT_TRUE(page().lastError().isEmpty());
    EXPECT_EQ(storedCategory("Foo"), u("人名"));
}

TEST_F(DictionaryViewStateTest, SidebarWidth) {
    EXPECT_EQ(page().sidebarWidth(), 170);
    const QString key = QString::fromUtf8(keys::dictionarySidebarWidth);
    struct Case {
        double dragged;
        double width;
    };
    for (const Case c : {Case{120, 140}, Case{200, 200}, Case{1000, 240}}) {
        page().dragSidebarTo(c.dragged);
        EXPECT_EQ(page().sidebarWidth(), c.width);
        EXPECT_EQ(defaults.doubleValue(key), c.width);
    }
    page().dragSidebarTo(120);
    makeModel();
    EXPECT_EQ(page().sidebarWidth(), 140);
    // A stored width is used unchanged; only a drag clamps it.
    defaults.setValue(key, 300.0);
    makeModel();
    EXPECT_EQ(page().sidebarWidth(), 300);
}

}  // namespace
}  // namespace murvo::test

namespace murvo::test {
namespace {

// A card being renamed or a row being edited must survive a refresh that keeps the same rows:
// only a change of which rows there are, or of their order, resets the list.
TEST(DictionaryListModels, OnlyADifferentSetOrOrderOfRowsResets) {
    using Row = DictionaryWordListModel::Row;
    struct Case {
        const char* what;
        std::vector<Row> next;
        int resets;
        int dataChanges;
    };
    const std::vector<Row> first{{1, u("a"), std::nullopt, u("tray")}, {2, u("b"), u("X"), u("folder")}};
    const Case cases[] = {
        {"the same rows", first, 0, 0},
        {"a renamed word", {{1, u("A"), std::nullopt, u("tray")}, first[1]}, 0, 1},
        {"a new icon", {first[0], {2, u("b"), u("X"), u("star")}}, 0, 1},
        {"another order", {first[1], first[0]}, 1, 0},
        {"one row fewer", {first[0]}, 1, 0},
    };
    for (const auto& c : cases) {
        DictionaryWordListModel words;
        words.setRows(first);
        QSignalSpy resets(&words, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&words, &QAbstractItemModel::dataChanged);
        words.setRows(c.next);
        EXPECT_EQ(resets.count(), c.resets) << c.what;
        EXPECT_EQ(changes.count(), c.dataChanges) << c.what;
        EXPECT_EQ(words.count(), static_cast<int>(c.next.size())) << c.what;
    }

    DictionaryCategoryListModel categories;
    categories.setRows({{u("人名"), u("人名"), u("person"), 1, false, false}});
    QSignalSpy resets(&categories, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&categories, &QAbstractItemModel::dataChanged);
    categories.setRows({{u("人名"), u("人名"), u("person"), 1, true, true}});
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(changes.count(), 1);
    const QModelIndex index = categories.index(0);
    EXPECT_TRUE(categories.data(index, DictionaryCategoryListModel::EditingRole).toBool());
    categories.setRows({{u("朋友"), u("朋友"), u("person"), 1, true, false}});
    EXPECT_EQ(resets.count(), 1);
}

}  // namespace
}  // namespace murvo::test
