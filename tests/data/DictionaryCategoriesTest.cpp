/*
 * Checks the dictionary's category operations against a real store: the records they leave, and
 * what the visible names, deleted names, icons and built-in checks then answer. Plain Rec values
 * go into the store and come back out of it, so whole states can be compared at once. A table test
 * runs the single operations, while later tests run the rename and delete that also move words and
 * save. The tests also read the database directly, because the context alone would not show
 * whether a change was written.
 */
#include "data/DictionaryCategories.h"
#include "data/DictionaryWord.h"
#include "data/UiLocalization.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "ModeStoreFixture.h"

#include <algorithm>
#include <functional>

namespace murvo {
namespace {

// A category record as the tests write and expect it.
struct Rec {
    QString name;
    std::optional<QString> originalName;
    QString icon;
    bool deleted = false;

    // Compares all four fields, so a test also notices a wrong original name or a lost deleted
    // flag.
    friend bool operator==(const Rec&, const Rec&) = default;
    // GoogleTest prints failed comparisons through this operator. A missing original name shows as
    // "-".
    friend std::ostream& operator<<(std::ostream& out, const Rec& r) {
        return out << "{" << r.name.toStdString() << ", " << (r.originalName ? r.originalName->toStdString() : "-") << ", "
                   << r.icon.toStdString() << (r.deleted ? ", deleted}" : "}");
    }
};

// A null `original` means that the record has no original name, which is a different state from
// one that holds its own name.
Rec rec(const char* name, const char* original, const char* icon, bool deleted = false) {
    return {QString::fromUtf8(name), original ? std::optional<QString>(QString::fromUtf8(original)) : std::nullopt,
            QString::fromUtf8(icon), deleted};
}

QStringList texts(std::initializer_list<const char*> items) {
    QStringList list;
    for (const char* item : items) list << QString::fromUtf8(item);
    return list;
}

// The order counts: visibleBuiltInCategories is compared with it as a list, and tests pick entries
// by position, such as 人名 at the front and 專案 at the end.
const QStringList kBuiltIns = texts({"人名", "品牌 / 產品", "客戶 / 廠商", "技術 / 專業", "地點", "專案"});

class DictionaryCategoriesTest : public test::ModeStoreFixture {
protected:
    // Inserts the records as given, without going through the category operations, so a case can
    // start from a state that those operations might not produce.
    void store(const std::vector<Rec>& records) {
        for (const auto& r : records) {
            auto meta = std::make_shared<DictionaryCategoryMeta>(r.name, r.originalName, r.icon);
            meta->setIsDeleted(r.deleted);
            main().insert(meta);
        }
        ASSERT_TRUE(main().save());
    }
    // Sorted by name, so that comparisons don't depend on the order in which the store gives the
    // records.
    std::vector<Rec> records() {
        std::vector<Rec> out;
        for (const auto& m : all<DictionaryCategoryMeta>()) out.push_back({m->name(), m->originalName(), m->icon(), m->isDeleted()});
        std::sort(out.begin(), out.end(), [](const Rec& a, const Rec& b) { return a.name < b.name; });
        return out;
    }
    void addWord(const char* word, std::optional<QString> category) {
        main().insert(std::make_shared<DictionaryWord>(QString::fromUtf8(word), std::move(category), false));
        ASSERT_TRUE(main().save());
    }
    std::optional<QString> categoryOf(const char* word) {
        auto found = main().fetch<DictionaryWord>({DictionaryWord::Key::word == QString::fromUtf8(word)});
        // A word without a category and a word that is not there both answer nullopt. This check
        // makes the second one, and a duplicate word, fail the test.
        EXPECT_TRUE(found && found->size() == 1) << word;
        return found && !found->empty() ? found->front()->category() : std::nullopt;
    }
};

// The dictionary page's rename and delete, made of the primitives in the page's order.
void pageRename(const QString& from, const QString& to, ModelContext& context) {
    renameCategoryMeta(from, to, context);
    // Asked only after the record has moved to its new name. Renaming Work, itself a renamed 專案,
    // to Jobs leaves no record called Work, so the second step is skipped and the chosen icon
    // survives. The name 專案 still counts as built-in after its record has moved, so the second
    // step runs and gives the record its original name and the table icon.
    if (isBuiltInCategory(from, context)) renameCategory(from, to, context);
}
void pageDelete(const QString& name, ModelContext& context) {
    resetCategoryIcon(name, context);
    // A custom category gets no deleted mark. If it has a record, that stays behind with the icon
    // reset to folder.
    if (isBuiltInCategory(name, context)) markCategoryDeleted(name, context);
}

TEST_F(DictionaryCategoriesTest, categoryOperationsOverTheirRecords) {
    const auto S = [](const char* text) { return QString::fromUtf8(text); };
    // One row of the table: the records to start from, the operation, and the expected state.
    // `after` may be in any order, `visible` must be in display order and `deleted` sorted. The
    // pairs in `icons` and `builtIn` are questions with their answers, and an empty list there
    // checks nothing.
    struct Case {
        const char* what;
        std::vector<Rec> before;
        std::function<void(ModelContext&)> act;
        std::vector<Rec> after;
        QStringList visible;
        QStringList deleted;
        std::vector<std::pair<std::optional<QString>, QString>> icons;
        std::vector<std::pair<QString, bool>> builtIn;
    };
    QStringList withoutPlaces = kBuiltIns;
    withoutPlaces.removeAll(S("地點"));
    QStringList workLast = kBuiltIns;
    // 專案 is the last built-in, and a renamed category keeps its place in the list.
    workLast.last() = S("Work");

    // The first row also pins down that names are matched exactly: 人名 with a trailing blank, or
    // 品牌/產品 without the blanks around the slash, is not built-in. In the row that deletes Clients,
    // the record ends with the table icon of its original name, yet asking for the icon of Clients
    // gives folder, so a deleted record no longer decides the icon shown.
    const Case cases[] = {
        {"nothing stored", {}, [](ModelContext&) {}, {}, kBuiltIns, {},
         {{std::nullopt, S("tray")}, {S("Anything"), S("folder")}, {S("地點"), S("map.fill")}, {S("地點 "), S("folder")}},
         {{S("人名"), true}, {S("人名 "), false}, {S("品牌/產品"), false}, {S("Custom"), false}}},
        {"icon on 人名", {}, [&](ModelContext& c) { setCategoryIcon(S("star"), S("人名"), c); },
         {rec("人名", nullptr, "star")}, kBuiltIns, {}, {{S("人名"), S("star")}}, {{S("人名"), true}}},
        {"icon on a custom category, then again", {},
         [&](ModelContext& c) {
             setCategoryIcon(S("star"), S("Foo"), c);
             // The second call has to change the record made by the first one; the row expects a
             // single Foo with the later icon.
             setCategoryIcon(S("bolt"), S("Foo"), c);
         },
         {rec("Foo", nullptr, "bolt")}, kBuiltIns, {}, {{S("Foo"), S("bolt")}}, {{S("Foo"), false}}},
        {"rename 專案 without a record", {}, [&](ModelContext& c) { pageRename(S("專案"), S("Work"), c); },
         {rec("Work", "專案", "folder.fill")}, workLast, {}, {{S("Work"), S("folder.fill")}},
         {{S("Work"), true}, {S("專案"), true}}},
        {"rename 專案 whose record holds a chosen icon", {rec("專案", nullptr, "star")},
         [&](ModelContext& c) { pageRename(S("專案"), S("Work"), c); }, {rec("Work", "專案", "folder.fill")}, workLast, {},
         {{S("Work"), S("folder.fill")}}, {{S("Work"), true}}},
        {"rename a renamed built-in again", {rec("Work", "專案", "star")},
         [&](ModelContext& c) { pageRename(S("Work"), S("Jobs"), c); }, {rec("Jobs", "專案", "star")},
         [&] { auto v = kBuiltIns; v.last() = S("Jobs"); return v; }(), {}, {{S("Jobs"), S("star")}, {S("Work"), S("folder")}},
         {{S("Jobs"), true}, {S("Work"), false}}},
        {"rename a custom category onto one that has a record", {rec("Foo", nullptr, "star"), rec("Bar", nullptr, "bolt")},
         [&](ModelContext& c) { pageRename(S("Foo"), S("Bar"), c); }, {rec("Bar", nullptr, "star")}, kBuiltIns, {},
         {{S("Bar"), S("star")}, {S("Foo"), S("folder")}}, {{S("Bar"), false}}},
        {"rename of a name without record", {rec("Foo", nullptr, "star")},
         [&](ModelContext& c) { renameCategoryMeta(S("Bar"), S("Baz"), c); }, {rec("Foo", nullptr, "star")}, kBuiltIns, {},
         {}, {}},
        {"delete 地點 without a record", {}, [&](ModelContext& c) { pageDelete(S("地點"), c); },
         {rec("地點", "地點", "map.fill", true)}, withoutPlaces, {S("地點")}, {{S("地點"), S("map.fill")}},
         {{S("地點"), true}}},
        {"delete 人名 with its seeded record", {rec("人名", nullptr, "person.fill")},
         [&](ModelContext& c) { pageDelete(S("人名"), c); }, {rec("人名", "人名", "person.fill", true)},
         kBuiltIns.mid(1), {S("人名")}, {{S("人名"), S("person.fill")}}, {{S("人名"), true}}},
        {"delete a renamed built-in", {rec("Clients", "客戶 / 廠商", "star")},
         [&](ModelContext& c) { pageDelete(S("Clients"), c); }, {rec("Clients", "客戶 / 廠商", "building.2.fill", true)},
         texts({"人名", "品牌 / 產品", "技術 / 專業", "地點", "專案"}), {S("Clients")}, {{S("Clients"), S("folder")}},
         {{S("Clients"), true}}},
        {"delete a custom category with an icon", {rec("Foo", nullptr, "star")},
         [&](ModelContext& c) { pageDelete(S("Foo"), c); }, {rec("Foo", nullptr, "folder")}, kBuiltIns, {},
         {{S("Foo"), S("folder")}}, {{S("Foo"), false}}},
        {"reset without a record creates nothing", {},
         [&](ModelContext& c) {
             // Neither a custom name nor a built-in one may gain a record from a reset, so the
             // expected list stays empty.
             resetCategoryIcon(S("Foo"), c);
             resetCategoryIcon(S("人名"), c);
         },
         {}, kBuiltIns, {}, {}, {}},
        {"reset a renamed built-in", {rec("Work", "專案", "star")}, [&](ModelContext& c) { resetCategoryIcon(S("Work"), c); },
         {rec("Work", "專案", "folder.fill")}, workLast, {}, {{S("Work"), S("folder.fill")}}, {}},
        {"a record without original name does not replace a built-in", {rec("Other", nullptr, "star")},
         [](ModelContext&) {}, {rec("Other", nullptr, "star")}, kBuiltIns, {}, {}, {{S("Other"), false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one store, so the records of the previous row have to be gone, on disk
        // too, before the next ones are inserted.
        main().removeAll<DictionaryCategoryMeta>();
        ASSERT_TRUE(main().save());
        store(c.before);
        c.act(main());
        ASSERT_TRUE(main().save());
        EXPECT_EQ(records(), [&] {
            // records() answers in name order, so the expected records are put in the same order
            // first.
            auto sorted = c.after;
            std::sort(sorted.begin(), sorted.end(), [](const Rec& a, const Rec& b) { return a.name < b.name; });
            return sorted;
        }());
        EXPECT_EQ(visibleBuiltInCategories(main()), c.visible);
        QStringList deleted = deletedCategoryNames(main()).values();
        // Sorted because the test relies on no order among the deleted names.
        deleted.sort();
        EXPECT_EQ(deleted, c.deleted);
        for (const auto& [name, icon] : c.icons) EXPECT_EQ(categoryIcon(name, main()), icon) << name.value_or("(none)").toStdString();
        for (const auto& [name, builtIn] : c.builtIn) EXPECT_EQ(isBuiltInCategory(name, main()), builtIn) << name.toStdString();
    }
}

// Looks names up in a bundle made from test translations. Only an exact built-in name is
// translated; a custom name stays as typed even when the interface has a text with the same key.
TEST_F(DictionaryCategoriesTest, onlyBuiltInNamesAreLocalised) {
    UserDefaults defaults(folder.path(QStringLiteral("defaults.json")));
    UiLocalization localization(defaults, QStringLiteral(":/data-test-i18n"));
    // Set before the bundle is taken, so that the bundle holds the English texts.
    defaults.setValue(QStringLiteral("speechLanguage"), QStringLiteral("en"));
    const auto english = localization.bundle();
    struct Case {
        const char* name;
        const char* english;
    };
    const Case cases[] = {
        {"人名", "People (test)"},
        {"品牌 / 產品", "品牌 / 產品"},  // a built-in name the test table lacks shows as itself
        {"人名 ", "人名 "},
        {"品牌/產品", "品牌/產品"},
        {"正式郵件", "正式郵件"},  // a custom category named like another interface text
        {"Work", "Work"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(categoryDisplayName(QString::fromUtf8(c.name), english), QString::fromUtf8(c.english)) << c.name;
        // An empty bundle translates nothing, so here even 人名 shows as itself.
        EXPECT_EQ(categoryDisplayName(QString::fromUtf8(c.name), LocalizationBundle()), QString::fromUtf8(c.name));
    }
}

// Runs the complete page operations, which change the category records and the words and then
// save, so no save() follows them here.
TEST_F(DictionaryCategoriesTest, pageRenameAndDeleteMoveTheWordsAndSave) {
    addWord("Ada", QStringLiteral("人名"));
    addWord("Grace", QStringLiteral("人名"));
    addWord("Taipei", QStringLiteral("地點"));
    addWord("Loose", std::nullopt);
    later();

    EXPECT_TRUE(renameDictionaryCategory(QStringLiteral("人名"), QStringLiteral("People"), main()));
    EXPECT_FALSE(main().hasChanges());
    EXPECT_EQ(categoryOf("Ada"), QStringLiteral("People"));
    // Counted in the database, not in the context, which proves that both words were written.
    EXPECT_EQ(onDisk("SELECT count(*) FROM DictionaryWord WHERE category = 'People'"), 2);
    // No record existed before, so the rename made one, with the old name as its original name and
    // the icon from the table.
    EXPECT_EQ(records(), (std::vector<Rec>{rec("People", "人名", "person.fill")}));
    EXPECT_EQ(visibleBuiltInCategories(main()).front(), QStringLiteral("People"));

    EXPECT_TRUE(deleteDictionaryCategory(QStringLiteral("地點"), main()));
    // Deleting a category keeps its words and only takes the category away from them.
    EXPECT_EQ(categoryOf("Taipei"), std::nullopt);
    EXPECT_EQ(categoryOf("Loose"), std::nullopt);
    // The built-in category stays as a row marked as deleted; without that row it would show up
    // again.
    EXPECT_EQ(onDisk("SELECT count(*) FROM DictionaryCategoryMeta WHERE name = '地點' AND isDeleted = 1"), 1);

    // Nothing to do, and a name that is only blanks.
    EXPECT_TRUE(renameDictionaryCategory(QStringLiteral("People"), QStringLiteral("People"), main()));
    // Renaming a category to its own name counts as success, while a blank name is refused and
    // leaves the words where they were.
    EXPECT_FALSE(renameDictionaryCategory(QStringLiteral("People"), QStringLiteral("  "), main()));
    EXPECT_EQ(categoryOf("Grace"), QStringLiteral("People"));
}

// Makes the save fail while an unrelated edit is pending. The failed operation has to undo its own
// changes, but undoing everything in the context would throw away the other edit too.
TEST_F(DictionaryCategoriesTest, aPageChangeThatCannotBeSavedKeepsNothingOfItAndDiscardsNothingElse) {
    addWord("Ada", QStringLiteral("人名"));
    addWord("Other", std::nullopt);
    // Someone else's edit, pending in the main context.
    auto other = main().fetch<DictionaryWord>({DictionaryWord::Key::word == QStringLiteral("Other")})->front();
    other->setCategory(QStringLiteral("Mine"));
    // Only writes of category records fail. The words could be written, so the checks below show
    // that words and records are saved together or not at all.
    breakWrites("DictionaryCategoryMeta");
    LogCapture log;

    EXPECT_FALSE(renameDictionaryCategory(QStringLiteral("人名"), QStringLiteral("People"), main()));
    EXPECT_FALSE(deleteDictionaryCategory(QStringLiteral("人名"), main()));
    EXPECT_TRUE(log.contains(QStringLiteral("Renaming a category failed"), QStringLiteral("DictionaryCategories")));
    EXPECT_EQ(onDisk("SELECT count(*) FROM DictionaryWord WHERE category = '人名'"), 1);
    EXPECT_EQ(categoryOf("Ada"), QStringLiteral("人名"));
    EXPECT_TRUE(records().empty());
    // The pending edit is still there and still unsaved, and `other` is still the object that
    // holds it.
    EXPECT_EQ(other->category(), QStringLiteral("Mine"));
    EXPECT_TRUE(main().hasChanges());

    // The icon is saved with the main context, so it waits there for the next save.
    EXPECT_FALSE(setCategoryIcon(QStringLiteral("star"), QStringLiteral("人名"), main()));
    mendWrites("DictionaryCategoryMeta");
    ASSERT_TRUE(main().save());
    EXPECT_EQ(onDisk("SELECT count(*) FROM DictionaryCategoryMeta WHERE name = '人名' AND icon = 'star'"), 1);
    // The edit that was pending all along goes to disk with the same save as the icon.
    EXPECT_EQ(onDisk("SELECT count(*) FROM DictionaryWord WHERE category = 'Mine'"), 1);
}

}  // namespace
}  // namespace murvo
