/*
 * Runs the dictionary page's view model against a real store and checks each change in three
 * places: the stored rows, the marks left for sync and the view model's own state. Words are
 * identified by their exact text, so a rename is marked as a removal and an addition. A save that
 * fails must leave the rows, the objects in memory and the marks as they were and emit
 * changeFailed once. The fixture's clock only moves when later() is called, which lets the tests
 * compare times exactly.
 */
#include "ui/pages/DictionaryViewModel.h"

#include "ModelLanguage.h"
#include "PagesFixture.h"
#include "data/DictionaryCategories.h"
#include "data/DictionaryCategoryMeta.h"
#include "data/DictionaryWord.h"
#include "data/UiLocalization.h"

#include <QSignalSpy>

#include <algorithm>

namespace murvo::test {
namespace {

class DictionaryViewModelTest : public ModeStoreFixture {
protected:
    // Stores a word directly, past the view model, so it leaves no mark. The later() after the
    // save gives successive words different creation times, which the sort by age depends on.
    Ptr<DictionaryWord> word(const char* text, std::optional<QString> category = std::nullopt) {
        auto w = std::make_shared<DictionaryWord>(u(text), std::move(category), false);
        main().insert(w);
        EXPECT_TRUE(main().save());
        later();
        return w;
    }
    // With an originalName the record belongs to that built-in category, shown under name; without
    // one it is a custom category. A deleted record stays stored and keeps its built-in category
    // out of the list.
    void meta(const char* name, std::optional<QString> originalName, bool deleted = false) {
        auto m = std::make_shared<DictionaryCategoryMeta>(u(name), std::move(originalName), QStringLiteral("folder"));
        m->setIsDeleted(deleted);
        main().insert(m);
        ASSERT_TRUE(main().save());
    }
    // word -> category (empty for none) of every stored word, sorted by word.
    QStringList storedWords() {
        QStringList out;
        for (const auto& w : all<DictionaryWord>()) out << w->word() + QStringLiteral(" -> ") + w->category().value_or(QString());
        // Sorted by character code: capitals come before small letters and both before Chinese, so
        // "Foo" precedes "bar" in the expected lists.
        out.sort();
        return out;
    }

    // Declared before the view model, which is constructed with it. Its marks read "word+ text"
    // for a change and "word- text" for a removal.
    WordSyncMarker marker;
    DictionaryViewModel vm{marker};
};

// MARK: - Words

TEST_F(DictionaryViewModelTest, AddingAWord) {
    struct Case {
        const char* typed;
        std::optional<QString> category;
        QStringList stored;  // after the add
        QString fieldAfter;
    };
    // The cases run on one store, so each expected list holds the words added before it. The
    // second input ends in an ideographic space, which must count as blank too.
    const Case cases[] = {
        {"   ", std::nullopt, {}, u("   ")},
        {"\t\u3000", u("人名"), {}, u("\t\u3000")},
        {"  數據庫  ", std::nullopt, texts({"數據庫 -> "}), QString()},
        {"Ada", u("人名"), texts({"Ada -> 人名", "數據庫 -> "}), QString()},
    };
    for (const auto& c : cases) {
        vm.setNewWord(u(c.typed));
        vm.setNewWordCategory(c.category);
        vm.addWord(main());
        EXPECT_EQ(storedWords(), c.stored) << c.typed;
        EXPECT_EQ(vm.newWord(), c.fieldAfter) << c.typed;
        // The category is cleared together with the field, so it is only checked where the word
        // was taken.
        if (c.fieldAfter.isEmpty()) {
            EXPECT_FALSE(vm.newWordCategory()) << c.typed;
        }
    }
    EXPECT_EQ(marker.marks, texts({"word+ 數據庫", "word+ Ada"}));
}

// The text is the word's identity (compared exactly): adding it again must not replace the
// stored row, only move it when the user chose another category for it.
TEST_F(DictionaryViewModelTest, AddingAWordThatIsStoredKeepsWhatItHad) {
    // Marked as detected automatically, which a word typed by the user is not; had the row been
    // replaced, the flag and the creation time would both show it.
    auto zorblax = std::make_shared<DictionaryWord>(u("Zorblax"), u("Venues"), true);
    main().insert(zorblax);
    ASSERT_TRUE(main().save());
    const QDateTime created = zorblax->createdAt();
    // Moves the clock on, so an update made by mistake would give the row a different time.
    later();
    struct Case {
        const char* typed;
        std::optional<QString> category;
        QStringList stored;
        QStringList marks;
        bool moved;
    };
    // The order matters: the fourth case adds "zorblax" in small letters as a word of its own, and
    // the fifth then expects both.
    const Case cases[] = {
        {"Zorblax", std::nullopt, texts({"Zorblax -> Venues"}), {}, false},
        {" Zorblax\t", u(""), texts({"Zorblax -> Venues"}), {}, false},  // empty: no category chosen
        {"Zorblax", u("Venues"), texts({"Zorblax -> Venues"}), {}, false},
        {"zorblax", std::nullopt, texts({"Zorblax -> Venues", "zorblax -> "}), texts({"word+ zorblax"}), false},
        {"Zorblax", u("人名"), texts({"Zorblax -> 人名", "zorblax -> "}), texts({"word+ Zorblax"}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        marker.marks.clear();
        const QDateTime updatedBefore = zorblax->updatedAt();
        vm.setNewWord(u(c.typed));
        vm.setNewWordCategory(c.category);
        vm.addWord(main());
        EXPECT_EQ(storedWords(), c.stored);
        EXPECT_EQ(marker.marks, c.marks);
        // The word is in the dictionary, as asked: the field empties as after any add.
        EXPECT_EQ(vm.newWord(), QString());
        EXPECT_EQ(vm.newWordCategory(), std::nullopt);
        // Fetched through a new context, so the checks see what was saved and not just the object
        // this test holds.
        auto stored = container->makeJobContext()->fetch<DictionaryWord>({DictionaryWord::Key::word == u("Zorblax"), {}, {}, 0});
        ASSERT_TRUE(stored);
        ASSERT_EQ(stored->size(), 1u);
        EXPECT_EQ(stored->front()->createdAt(), created);
        EXPECT_TRUE(stored->front()->isAutoDetected());
        // Only the move to another category may touch the update time. The clock stands still
        // during the call, so the time must equal the present exactly.
        EXPECT_EQ(stored->front()->updatedAt(), c.moved ? clock.wallNow() : updatedBefore);
        later();
    }
}

TEST_F(DictionaryViewModelTest, AWordThatCannotBeSavedStaysInTheField) {
    // Makes saves of words fail until mendWrites() is called.
    breakWrites("DictionaryWord");
    QSignalSpy failures(&vm, &DictionaryViewModel::changeFailed);
    vm.setNewWord(u("Murvo"));
    vm.setNewWordCategory(u("品牌 / 產品"));
    vm.addWord(main());
    EXPECT_EQ(failures.count(), 1);
    // What was typed stays for another try.
    EXPECT_EQ(vm.newWord(), u("Murvo"));
    EXPECT_EQ(vm.newWordCategory(), u("品牌 / 產品"));
    EXPECT_TRUE(marker.marks.isEmpty());
    // The failed insert must be taken out of the context again, or the next save of something else
    // would store it.
    EXPECT_FALSE(main().hasChanges());

    mendWrites("DictionaryWord");
    // Neither the word nor its category is set again, so this succeeds only if both were really
    // kept.
    vm.addWord(main());
    EXPECT_EQ(storedWords(), texts({"Murvo -> 品牌 / 產品"}));
}

TEST_F(DictionaryViewModelTest, RenamingAWord) {
    auto foo = word("foo", u("專案"));
    word("bar");
    struct Case {
        const char* typed;
        QStringList stored;
        QStringList marks;
        int failures;
    };
    // The same text and a blank are ignored without a failure, while another word's text is
    // refused with one. The successful rename comes last because the cases before it all expect
    // the word to be "foo" still. Its input is trimmed, and a change of case alone counts as a
    // rename.
    const Case cases[] = {
        {"foo", texts({"bar -> ", "foo -> 專案"}), {}, 0},
        {"  \t ", texts({"bar -> ", "foo -> 專案"}), {}, 0},
        {"bar", texts({"bar -> ", "foo -> 專案"}), {}, 1},  // another word's text
        {" Foo ", texts({"Foo -> 專案", "bar -> "}), texts({"word- foo", "word+ Foo"}), 0},
    };
    for (const auto& c : cases) {
        marker.marks.clear();
        QSignalSpy failures(&vm, &DictionaryViewModel::changeFailed);
        vm.renameWord(foo, u(c.typed));
        EXPECT_EQ(storedWords(), c.stored) << c.typed;
        EXPECT_EQ(marker.marks, c.marks) << c.typed;
        EXPECT_EQ(failures.count(), c.failures) << c.typed;
    }
    EXPECT_EQ(foo->word(), u("Foo"));
    EXPECT_EQ(foo->updatedAt(), clock.wallNow());
}

TEST_F(DictionaryViewModelTest, MovingAndDeletingWords) {
    auto ada = word("Ada", u("人名"));
    auto taipei = word("台北");
    vm.moveWord(taipei, u("地點"));
    vm.moveWord(ada, std::nullopt);
    vm.moveWord(ada, std::nullopt);  // no check that anything changed
    EXPECT_EQ(storedWords(), texts({"Ada -> ", "台北 -> 地點"}));
    EXPECT_EQ(taipei->category(), u("地點"));
    EXPECT_EQ(taipei->updatedAt(), clock.wallNow());

    vm.deleteWord(ada, main());
    EXPECT_EQ(storedWords(), texts({"台北 -> 地點"}));
    // The repeated move of "Ada" leaves a second mark, so four changes give four marks. Words
    // stored by word() leave none.
    EXPECT_EQ(marker.marks, texts({"word+ 台北", "word+ Ada", "word+ Ada", "word- Ada"}));
}

TEST_F(DictionaryViewModelTest, AWordEditThatCannotBeSavedIsUndoneAndNotMarked) {
    auto ada = word("Ada", u("人名"));
    auto bob = word("Bob");
    breakWrites("DictionaryWord");
    QSignalSpy failures(&vm, &DictionaryViewModel::changeFailed);
    // A move, a rename and a deletion, each failing by itself; the second and third also show that
    // the failure before them left the context usable.
    vm.moveWord(ada, u("專案"));
    vm.renameWord(ada, u("Adele"));
    vm.deleteWord(bob, main());
    EXPECT_EQ(failures.count(), 3);
    EXPECT_TRUE(marker.marks.isEmpty());
    // The objects themselves must have their old values back, since the page goes on showing them
    // without a new fetch.
    EXPECT_EQ(ada->category(), u("人名"));
    EXPECT_EQ(ada->word(), u("Ada"));
    EXPECT_FALSE(bob->isDeletedFromStore());
    EXPECT_FALSE(main().hasChanges());
    mendWrites("DictionaryWord");
    EXPECT_EQ(storedWords(), texts({"Ada -> 人名", "Bob -> "}));
}

// MARK: - Categories

TEST_F(DictionaryViewModelTest, CategoryListOrder) {
    word("w1", u("b"));
    word("w2", u("B"));
    word("w3", u("a"));
    word("w4", u("人名"));  // a built-in a word uses is listed once
    word("w5", u("專案"));  // a deleted built-in a word still names (as sync may bring)
    word("w6", u(""));      // empty: no category
    // A built-in category that was renamed: its new name must stand where the old one did.
    meta("城市", u("地點"));
    meta("專案", u("專案"), true);
    meta("unused custom", std::nullopt);

    vm.loadCategories(main());
    // The built-in categories come first in their fixed order, without the deleted one, although
    // "w5" still names it. The custom ones in use follow by character code, so "B" stands before
    // "a". The record that no word uses is not listed.
    EXPECT_EQ(vm.categories(), texts({"人名", "品牌 / 產品", "客戶 / 廠商", "技術 / 專業", "城市", "B", "a", "b"}));
}

TEST_F(DictionaryViewModelTest, RenamingABuiltInCategoryKeepsItsPlace) {
    word("台北", u("地點"));
    word("高雄", u("地點"));
    word("Ada", u("人名"));
    // The filter is set to the category about to be renamed, as it has to follow the new name.
    vm.setFilterCategory(u("地點"));
    vm.loadCategories(main());

    vm.commitCategoryRename(u("地點"), u("  城市 "), main());
    EXPECT_EQ(storedWords(), texts({"Ada -> 人名", "台北 -> 城市", "高雄 -> 城市"}));
    EXPECT_EQ(vm.categories(), texts({"人名", "品牌 / 產品", "客戶 / 廠商", "技術 / 專業", "城市", "專案"}));
    QStringList marks = marker.marks;
    // The two words may be marked in either order, so only those two entries are sorted. The
    // category's mark must still come after them.
    std::sort(marks.begin(), marks.begin() + 2);
    EXPECT_EQ(marks, texts({"word+ 台北", "word+ 高雄", "category+ 城市"}));
    EXPECT_EQ(vm.filterCategory(), u("城市"));

    // Renamed again later, it still stands in the built-in's place.
    vm.commitCategoryRename(u("城市"), u("都市"), main());
    // Index 4 is the fifth place, where the built-in category stood under its first name.
    EXPECT_EQ(vm.categories()[4], u("都市"));
    EXPECT_EQ(vm.filterCategory(), u("都市"));
}

TEST_F(DictionaryViewModelTest, RenamesThatChangeNothing) {
    word("x", u("custom"));
    vm.setFilterCategory(u("人名"));
    // The present name and three blank inputs: none may leave a mark or change the word's
    // category.
    for (const char* typed : {"custom", "   ", "\t", ""}) vm.commitCategoryRename(u("custom"), u(typed), main());
    EXPECT_TRUE(marker.marks.isEmpty());
    EXPECT_EQ(storedWords(), texts({"x -> custom"}));

    // Renaming another category leaves the selection.
    vm.commitCategoryRename(u("custom"), u("renamed"), main());
    EXPECT_EQ(vm.filterCategory(), u("人名"));
    EXPECT_TRUE(vm.categories().contains(u("renamed")));
    EXPECT_FALSE(vm.categories().contains(u("custom")));
}

// Taking a name another category has, as stored or as it shows (a built-in one's in the
// interface language), would merge the two and drop the renamed one's record: refused.
TEST_F(DictionaryViewModelTest, RenamingToAnotherCategorysNameIsRefused) {
    // The refusal also compares the names as shown, so the test needs an interface language in
    // which they differ from the stored ones. The check below stops the test if the translation is
    // absent, as the cases that type an English name would then prove nothing.
    const ModelLanguage english("en");
    ASSERT_EQ(categoryDisplayName(u("地點")), u("Places")) << "the English interface table is not linked in";
    word("台北", u("地點"));
    word("Ada", u("人名"));
    word("Zorblax", u("專案"));
    word("Opera", u("Venues"));
    // Records for both renamed categories, so that losing one in a merge would show in records().
    meta("專案", u("專案"));
    meta("Venues", std::nullopt);
    vm.setFilterCategory(u("專案"));
    vm.loadCategories(main());
    // Listed after the load and without a word or a record, so only the view model's own list can
    // tell that the name is taken.
    vm.listCategory(u("Fresh"));
    // "name (original) icon" of every category record, sorted.
    auto records = [&] {
        QStringList out;
        for (const auto& m : all<DictionaryCategoryMeta>())
            out << QStringLiteral("%1 (%2) %3").arg(m->name(), m->originalName().value_or(QString()), m->icon());
        out.sort();
        return out;
    };
    // Taken once, before the cases: a refused rename changes nothing, so each case starts from
    // this same state.
    const QStringList wordsBefore = storedWords();
    const QStringList recordsBefore = records();
    const QStringList categoriesBefore = vm.categories();

    struct Case {
        const char* category;
        const char* typed;
    };
    const Case cases[] = {
        {"專案", "Places"},     // a built-in's shown name
        {"專案", " 地點\t"},   // a built-in's stored name
        {"Venues", "People"},  // a custom category onto a built-in
        {"Venues", "人名"},
        {"專案", "Venues"},     // a built-in onto a custom category
        {"Venues", "Fresh"},   // listed, no word yet
    };
    QSignalSpy failures(&vm, &DictionaryViewModel::changeFailed);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " -> " + c.typed);
        failures.clear();
        vm.commitCategoryRename(u(c.category), u(c.typed), main());
        EXPECT_EQ(failures.count(), 1);
        EXPECT_EQ(storedWords(), wordsBefore);
        EXPECT_EQ(records(), recordsBefore);
        EXPECT_EQ(vm.categories(), categoriesBefore);
        EXPECT_EQ(vm.filterCategory(), u("專案"));
        EXPECT_TRUE(marker.marks.isEmpty());
    }

    // Names are compared exactly, as words are: another case is another name.
    vm.commitCategoryRename(u("Venues"), u("places"), main());
    // "places" differs from the shown name "Places" only in its first letter, and that is enough
    // for the rename to go through.
    EXPECT_TRUE(storedWords().contains(u("Opera -> places")));
}

TEST_F(DictionaryViewModelTest, DeletingCategoriesKeepsTheirWords) {
    word("台北", u("地點"));
    word("x", u("custom"));
    vm.setFilterCategory(u("地點"));
    vm.loadCategories(main());

    vm.deleteCategory(u("地點"), main());
    vm.deleteCategory(u("custom"), main());
    EXPECT_EQ(storedWords(), texts({"x -> ", "台北 -> "}));
    EXPECT_EQ(vm.categories(), texts({"人名", "品牌 / 產品", "客戶 / 廠商", "技術 / 專業", "專案"}));
    // For each deleted category the words that lost it are marked first, then the category itself.
    EXPECT_EQ(marker.marks, texts({"word+ 台北", "category- 地點", "word+ x", "category- custom"}));
    // Deleting leaves the filter as it was, unlike renaming, which carries it along.
    EXPECT_EQ(vm.filterCategory(), u("地點"));

    // A word that names the deleted built-in later does not bring it back.
    word("新竹", u("地點"));
    vm.loadCategories(main());
    EXPECT_FALSE(vm.categories().contains(u("地點")));
}

TEST_F(DictionaryViewModelTest, ACategoryChangeThatCannotBeSavedChangesNothing) {
    word("台北", u("地點"));
    vm.loadCategories(main());
    const QStringList before = vm.categories();
    // Only the saving of words is broken, yet the category's part of the change must be dropped
    // with it, so the list stays the same too.
    breakWrites("DictionaryWord");
    QSignalSpy failures(&vm, &DictionaryViewModel::changeFailed);
    vm.commitCategoryRename(u("地點"), u("城市"), main());
    vm.deleteCategory(u("地點"), main());
    EXPECT_EQ(failures.count(), 2);
    EXPECT_TRUE(marker.marks.isEmpty());
    EXPECT_EQ(vm.categories(), before);
    EXPECT_EQ(storedWords(), texts({"台北 -> 地點"}));
}

// MARK: - Sort order

TEST_F(DictionaryViewModelTest, SortOrders) {
    struct Raw {
        const char* raw;
        std::optional<DictionarySortOrder> order;
    };
    // The stored names are matched exactly: "A-Z" in capitals is unknown and gives no order, as
    // does any word not in the list.
    const Raw raws[] = {{"newest", DictionarySortOrder::newestFirst},
                        {"oldest", DictionarySortOrder::oldestFirst},
                        {"a-z", DictionarySortOrder::nameAZ},
                        {"z-a", DictionarySortOrder::nameZA},
                        {"latest", std::nullopt},
                        {"A-Z", std::nullopt}};
    for (const auto& r : raws) EXPECT_EQ(dictionarySortOrderFromRaw(u(r.raw)), r.order) << r.raw;
    EXPECT_EQ(vm.sortOrder(), DictionarySortOrder::nameAZ);

    // A braced list is evaluated from left to right and word() moves the clock each time, so
    // "banana" is the oldest and "apple" the newest.
    std::vector<Ptr<DictionaryWord>> words{word("banana"), word("Cherry"), word("apple")};
    auto ordered = [&](DictionarySortOrder order) {
        // Sorts a copy, so that each order starts from the same sequence and not from the previous
        // result.
        auto copy = words;
        sortDictionaryWords(copy, order);
        QStringList out;
        for (const auto& w : copy) out << w->word();
        return out;
    };
    EXPECT_EQ(ordered(DictionarySortOrder::newestFirst), texts({"apple", "Cherry", "banana"}));
    EXPECT_EQ(ordered(DictionarySortOrder::oldestFirst), texts({"banana", "Cherry", "apple"}));
    // Names are sorted without regard to case, which puts "Cherry" last. By character code, as in
    // the list of categories, it would come first.
    EXPECT_EQ(ordered(DictionarySortOrder::nameAZ), texts({"apple", "banana", "Cherry"}));
    EXPECT_EQ(ordered(DictionarySortOrder::nameZA), texts({"Cherry", "banana", "apple"}));
}

}  // namespace
}  // namespace murvo::test
