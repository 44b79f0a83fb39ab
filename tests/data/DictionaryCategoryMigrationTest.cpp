/*
 * Checks the one-time move of category icons and renames from the settings file into database
 * records. Each test puts old settings, words or records in place, runs the migration and compares
 * the records, the words, the completed flag and the old keys. The flag and the keys matter as
 * much as the records: they decide whether a later launch migrates again and whether it still has
 * the data to do so. A failed save therefore has to leave both as they were.
 */
#include "data/DictionaryCategoryMigration.h"
#include "data/DictionaryCategoryMeta.h"
#include "data/DictionaryWord.h"
#include "data/SettingsKeys.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "ModeStoreFixture.h"

#include <QVariantMap>

#include <algorithm>

namespace murvo {
namespace {

// A category record reduced to its compared values. The update time is left out, and tests that
// care about it read it from the stored record.
struct Rec {
    QString name;
    std::optional<QString> originalName;
    QString icon;
    bool deleted = false;

    friend bool operator==(const Rec&, const Rec&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Rec& r) {
        return out << "{" << r.name.toStdString() << ", " << (r.originalName ? r.originalName->toStdString() : "-") << ", "
                   << r.icon.toStdString() << (r.deleted ? ", deleted}" : "}");
    }
};

Rec rec(const char* name, const char* original, const char* icon, bool deleted = false) {
    return {QString::fromUtf8(name), original ? std::optional<QString>(QString::fromUtf8(original)) : std::nullopt,
            QString::fromUtf8(icon), deleted};
}

// Puts expected and stored records in the same order, so that they can be compared as whole lists.
std::vector<Rec> sorted(std::vector<Rec> records) {
    std::sort(records.begin(), records.end(), [](const Rec& a, const Rec& b) { return a.name < b.name; });
    return records;
}

// Every built-in category seeded with its table icon, except those named.
std::vector<Rec> seeded(std::initializer_list<const char*> except = {}) {
    std::vector<Rec> out;
    // Read from the program's own table, so a new built-in category is expected here without a
    // change to this helper.
    for (const auto& row : builtInCategories()) {
        if (std::none_of(except.begin(), except.end(), [&](const char* n) { return row.name == QString::fromUtf8(n); })) {
            out.push_back({row.name, std::nullopt, row.icon, false});
        }
    }
    return out;
}

// Builds the shape that the old settings have: a map from text to text.
QVariantMap textMap(std::initializer_list<std::pair<const char*, const char*>> entries) {
    QVariantMap map;
    for (const auto& [key, value] : entries) map.insert(QString::fromUtf8(key), QString::fromUtf8(value));
    return map;
}

class DictionaryCategoryMigrationTest : public test::ModeStoreFixture {
protected:
    std::vector<Rec> records() {
        std::vector<Rec> out;
        for (const auto& m : all<DictionaryCategoryMeta>()) out.push_back({m->name(), m->originalName(), m->icon(), m->isDeleted()});
        return sorted(out);
    }
    void addWord(const char* word, std::optional<QString> category) {
        main().insert(std::make_shared<DictionaryWord>(QString::fromUtf8(word), std::move(category), false));
        ASSERT_TRUE(main().save());
    }
    // Answers null when the word is missing or the fetch fails, so a caller whose word may be gone
    // has to check first.
    Ptr<DictionaryWord> word(const char* text) {
        auto found = main().fetch<DictionaryWord>({DictionaryWord::Key::word == QString::fromUtf8(text)});
        return found && !found->empty() ? found->front() : nullptr;
    }
    bool done() { return defaults.boolValue(QString::fromLatin1(keys::dictionaryCategoryMigrationCompleted)); }
    bool hasOldKeys() {
        // True while either key is left, so expecting false demands that both are gone.
        return defaults.hasStoredValue(QString::fromLatin1(keys::dictionaryCategoryIcons)) ||
               defaults.hasStoredValue(QString::fromLatin1(keys::dictionaryCategoryRenamedDefaults));
    }
    void setOld(const QVariant& icons, const QVariant& renames) {
        // An invalid QVariant leaves its key unwritten, which stands for a user who never changed
        // that setting.
        if (icons.isValid()) defaults.setValue(QString::fromLatin1(keys::dictionaryCategoryIcons), icons);
        if (renames.isValid()) defaults.setValue(QString::fromLatin1(keys::dictionaryCategoryRenamedDefaults), renames);
    }

    // The base fixture is constructed first, so its folder can already be used here.
    UserDefaults defaults{folder.path(QStringLiteral("defaults.json"))};
};

// Without old settings the migration only adds the built-in categories, and the words keep theirs.
// The second half gives it old settings after the flag is set, to show that they are no longer
// looked at.
TEST_F(DictionaryCategoryMigrationTest, aFreshInstallSeedsTheBuiltInCategoriesOnce) {
    addWord("Ada", QStringLiteral("人名"));
    LogCapture log;
    DictionaryCategoryMigration::migrate(main(), defaults);
    EXPECT_EQ(records(), sorted(seeded()));
    EXPECT_TRUE(done());
    EXPECT_EQ(word("Ada")->category(), QStringLiteral("人名"));
    EXPECT_TRUE(log.contains(QStringLiteral("Migration complete: 0 icons, 0 renames"),
                             QStringLiteral("DictionaryCategoryMigration")));
    EXPECT_EQ(onDisk("SELECT count(*) FROM DictionaryCategoryMeta"), 6);
    // Defaults, not edits: dated at the epoch so that no edit made elsewhere loses to them.
    for (const auto& record : all<DictionaryCategoryMeta>()) EXPECT_EQ(record->updatedAt().toMSecsSinceEpoch(), 0);

    // Later launches read the flag and nothing else.
    setOld(textMap({{"Foo", "star"}}), QVariant());
    // Removes the messages of the first run, which would otherwise make the last check fail.
    log.clear();
    DictionaryCategoryMigration::migrate(main(), defaults);
    EXPECT_EQ(records(), sorted(seeded()));
    // The keys just written are still there, so the second run stopped before it read or removed
    // them.
    EXPECT_TRUE(hasOldKeys());
    EXPECT_FALSE(log.contains(QStringLiteral("Migration")));
}

// Runs the migration over different old settings, each time with the same six words, and checks
// which records come out and which words move.
TEST_F(DictionaryCategoryMigrationTest, olderSettingsBecomeRecordsAndMoveTheWords) {
    struct Case {
        const char* what;
        // Category name to icon name.
        QVariant icons;
        // Old name to new name, where an empty new name means that the category was deleted.
        QVariant renames;
        std::vector<Rec> after;
        // Words after the run: word -> category (nullptr: none); "moved" words get a new updatedAt.
        std::vector<std::tuple<const char*, const char*, bool>> words;
        const char* logLine;
    };
    // In the first row the icon entry makes a record A with folder; renaming 人名 to A then adds the
    // original name to that record and keeps its icon, though the table has another one for 人名. A
    // deleted built-in without an icon entry gets folder, while a renamed one gets its table icon.
    // In the last row a single value that is not text makes the whole icon map count as empty, so
    // the valid entry for A is dropped too and the log reports 0 icons.
    const Case cases[] = {
        {"an icon record takes a rename onto its name", textMap({{"A", "folder"}}), textMap({{"人名", "A"}}),
         sorted([] { auto v = seeded({"人名"}); v.push_back(rec("A", "人名", "folder")); return v; }()),
         {{"Ada", "A", true}, {"Taipei", "地點", false}}, "Migration complete: 1 icons, 1 renames"},
        {"a deleted built-in", QVariant(), textMap({{"地點", ""}}),
         sorted([] { auto v = seeded({"地點"}); v.push_back(rec("地點", "地點", "folder", true)); return v; }()),
         {{"Ada", "人名", false}, {"Taipei", nullptr, true}}, "Migration complete: 0 icons, 1 renames"},
        {"a renamed built-in takes its table icon", QVariant(), textMap({{"專案", "Work"}}),
         sorted([] { auto v = seeded({"專案"}); v.push_back(rec("Work", "專案", "folder.fill")); return v; }()),
         {{"Murvo", "Work", true}, {"Ada", "人名", false}}, "Migration complete: 0 icons, 1 renames"},
        {"a rename of a name outside the table", QVariant(), textMap({{"Custom", "New"}}),
         sorted([] { auto v = seeded(); v.push_back(rec("New", "Custom", "folder")); return v; }()),
         {{"Odd", "New", true}}, "Migration complete: 0 icons, 1 renames"},
        {"an icon of a built-in", textMap({{"人名", "star"}, {"Foo", "bolt"}}), QVariant(),
         sorted([] { auto v = seeded({"人名"}); v.push_back(rec("人名", nullptr, "star")); v.push_back(rec("Foo", nullptr, "bolt")); return v; }()),
         {{"Ada", "人名", false}}, "Migration complete: 2 icons, 0 renames"},
        {"a deleted built-in that also had an icon stays deleted", textMap({{"地點", "pin"}}), textMap({{"地點", ""}}),
         sorted([] { auto v = seeded({"地點"}); v.push_back(rec("地點", "地點", "pin", true)); return v; }()),
         {{"Taipei", nullptr, true}}, "Migration complete: 1 icons, 1 renames"},
        {"dictionaries of another shape count as empty",
         QVariantMap{{QStringLiteral("A"), QStringLiteral("star")}, {QStringLiteral("B"), 5}},
         QVariant(QStringLiteral("人名")), sorted(seeded()), {{"Ada", "人名", false}},
         "Migration complete: 0 icons, 0 renames"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        main().removeAll<DictionaryCategoryMeta>();
        main().removeAll<DictionaryWord>();
        ASSERT_TRUE(main().save());
        // The previous row left the flag set, and with it the migration would return at once.
        defaults.remove(QString::fromLatin1(keys::dictionaryCategoryMigrationCompleted));
        setOld(c.icons, c.renames);
        addWord("Ada", QStringLiteral("人名"));
        addWord("Taipei", QStringLiteral("地點"));
        addWord("Murvo", QStringLiteral("專案"));
        addWord("Odd", QStringLiteral("Custom"));
        addWord("Blank", QStringLiteral(""));
        addWord("Loose", std::nullopt);
        later();
        // Lies between the creation of the words and the migration, with the clock moved on both
        // sides, so a word's updatedAt tells whether the migration touched it.
        const QDateTime before = clock.wallNow();
        later();
        LogCapture log;

        DictionaryCategoryMigration::migrate(main(), defaults);
        EXPECT_EQ(records(), c.after);
        for (const auto& [text, category, moved] : c.words) {
            // Checked for null before use, so a word that the migration lost is reported by name.
            auto w = word(text);
            ASSERT_TRUE(w) << text;
            EXPECT_EQ(w->category(), category ? std::optional<QString>(QString::fromUtf8(category)) : std::nullopt) << text;
            // Words that keep their category must keep their time as well; a new time would make
            // an untouched word look edited.
            EXPECT_EQ(w->updatedAt() > before, moved) << text;
        }
        // An optional without a value does not equal QString(), so this also fails if the empty
        // category was turned into none.
        EXPECT_EQ(word("Blank")->category(), QString());  // an empty category is never changed
        EXPECT_LT(word("Blank")->updatedAt(), before);
        EXPECT_TRUE(done());
        // The old keys go only once their content is in the store, here even when they had the
        // wrong shape and gave nothing.
        EXPECT_FALSE(hasOldKeys());
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.logLine), QStringLiteral("DictionaryCategoryMigration")));
        EXPECT_FALSE(main().hasChanges());

        // Run twice: the second run changes nothing.
        DictionaryCategoryMigration::migrate(main(), defaults);
        // The flag stops the second run, so nothing is seeded twice.
        EXPECT_EQ(records(), c.after);
    }
}

// Makes the first run fail at the save and then repeats it on a working store. The flag must stay
// unset and the old keys must stay in place, or the icons and renames would be lost.
TEST_F(DictionaryCategoryMigrationTest, aFailedSaveKeepsTheOldDataForTheNextLaunch) {
    addWord("Murvo", QStringLiteral("專案"));
    setOld(textMap({{"Foo", "star"}}), textMap({{"專案", "Work"}}));
    breakWrites("DictionaryCategoryMeta");
    LogCapture log;

    DictionaryCategoryMigration::migrate(main(), defaults);
    EXPECT_FALSE(done());
    EXPECT_TRUE(hasOldKeys());
    EXPECT_TRUE(records().empty());
    // The word was to move to Work. It is back at its old category in the context too, so a later
    // save can't write half of the migration.
    EXPECT_EQ(word("Murvo")->category(), QStringLiteral("專案"));
    EXPECT_FALSE(main().hasChanges());
    EXPECT_TRUE(log.contains(QStringLiteral("will run again"), QStringLiteral("DictionaryCategoryMigration")));

    // The next launch, with a store that takes writes, migrates the same data.
    mendWrites("DictionaryCategoryMeta");
    // The same context is used again, so this also shows that the failed run left nothing behind
    // that disturbs the next one.
    DictionaryCategoryMigration::migrate(main(), defaults);
    EXPECT_TRUE(done());
    EXPECT_FALSE(hasOldKeys());
    EXPECT_EQ(word("Murvo")->category(), QStringLiteral("Work"));
    // Five seeded categories, the custom Foo with its icon, and 專案 under its new name make seven
    // records.
    auto expected = seeded({"專案"});
    expected.push_back(rec("Foo", nullptr, "star"));
    expected.push_back(rec("Work", "專案", "folder.fill"));
    EXPECT_EQ(records(), sorted(expected));
}

// Seeding has to look at original names as well as current ones. Going by current names alone, it
// would add 專案 next to the Work record that already stands for it.
TEST_F(DictionaryCategoryMigrationTest, seedingLeavesCategoryRecordsTheStoreAlreadyHas) {
    // A store whose settings file was lost: the flag is gone, the records are not.
    for (const auto& r : {rec("人名", "人名", "person.fill", true), rec("Work", "專案", "star")}) {
        auto meta = std::make_shared<DictionaryCategoryMeta>(r.name, r.originalName, r.icon);
        // The constructor takes no deleted flag, so it is set before the record goes into the
        // store.
        meta->setIsDeleted(r.deleted);
        main().insert(meta);
    }
    ASSERT_TRUE(main().save());
    DictionaryCategoryMigration::migrate(main(), defaults);
    // Only the four categories without a record are added. The deleted 人名 stays deleted, and Work
    // keeps its chosen star.
    auto expected = seeded({"人名", "專案"});
    expected.push_back(rec("人名", "人名", "person.fill", true));
    expected.push_back(rec("Work", "專案", "star"));
    EXPECT_EQ(records(), sorted(expected));
    EXPECT_TRUE(done());
}

}  // namespace
}  // namespace murvo
