/*
 * Exercises the model store against a real SQLite file: defaults, unique values, cascading
 * deletes, rollback, merging between contexts, autosave, failed saves, queries, audio storage and
 * background reading. Tests change objects in the main context or a job context, save, and then
 * check both the live objects and the rows seen by a separate connection. Reopening the container
 * shows what survived in the file. Time stands still unless a test advances the fake clock, so
 * autosave runs only where a test asks for it.
 */
#include "data/AppBinding.h"
#include "data/DailyUsageSummary.h"
#include "data/DictationMode.h"
#include "data/DictationRecord.h"
#include "data/DictionaryCategoryMeta.h"
#include "data/DictionaryWord.h"
#include "data/ModelContainer.h"
#include "data/SqliteDatabase.h"
#include "data/URLBinding.h"
#include "platform/fake/FakeClock.h"
#include "TestSupport.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace murvo {
namespace {

using namespace std::chrono_literals;

class ModelStoreTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }

    void open() {
        auto opened = ModelContainer::open(storePath(), clock);
        ASSERT_TRUE(opened) << opened.error().message.toStdString();
        container = std::move(*opened);
    }
    // What a quit does to the store: the container goes away, then the next launch opens it.
    void reopen() {
        // The old container must be gone before the next one opens the same file; closing it also
        // saves edits that are still pending.
        container.reset();
        open();
    }
    QString storePath() const { return folder.path(QStringLiteral("murvo.store")); }
    ModelContext& main() { return container->mainContext(); }

    // Counts rows with a separate connection, so only what reached the file counts.
    qint64 rowsOnDisk(const char* sql) {
        auto db = SqliteDatabase::open(storePath());
        // EXPECT is used because an ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(db);
        auto stmt = (*db)->prepare(QString::fromUtf8(sql));
        EXPECT_TRUE(stmt);
        EXPECT_TRUE(stmt->step());
        return stmt->int64(0);
    }

    template <typename T>
    std::vector<Ptr<T>> all(ModelContext& context) {
        auto result = context.fetch<T>();
        EXPECT_TRUE(result);
        // A failed fetch is reported above and then yields an empty list, so callers check the
        // size before they index.
        return result.valueOr({});
    }

    // Destroyed in reverse order, so the container closes while its clock and its folder still
    // exist.
    test::TempFolder folder;
    FakeClock clock;
    std::unique_ptr<ModelContainer> container;
};

// The instructions are never empty, so a mode made here does not count as blank even when its name
// is.
Ptr<DictationMode> makeMode(const QString& name, qint64 sortOrder = 0) {
    return std::make_shared<DictationMode>(name, QStringLiteral("instructions"), std::nullopt, std::nullopt, false, sortOrder,
                                           std::nullopt);
}

// The raw transcript is the text plus " raw", so a search for part of the text hits both fields of
// the record.
Ptr<DictationRecord> makeRecord(const QString& text, const QDateTime& when, std::optional<QString> email) {
    auto record = std::make_shared<DictationRecord>(text + QStringLiteral(" raw"), text, 1.5);
    record->setTimestamp(when);
    record->setUserEmail(std::move(email));
    return record;
}

TEST_F(ModelStoreTest, schemaVersionIsStoredAndNewerStoresAreRefused) {
    EXPECT_EQ(rowsOnDisk("PRAGMA user_version"), ModelContainer::schemaVersion());
    // Closes the store first, so the version is raised while no container is using the file.
    container.reset();
    {
        auto db = SqliteDatabase::open(storePath());
        // One above the supported version is the smallest value that must be refused.
        ASSERT_TRUE((*db)->setUserVersion(ModelContainer::schemaVersion() + 1));
    }
    auto newer = ModelContainer::open(storePath(), clock);
    ASSERT_FALSE(newer);
    EXPECT_TRUE(newer.error().message.contains(QStringLiteral("newer")));

    QFile junk(folder.path(QStringLiteral("junk.store")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // A SQLite database starts with a fixed header, which 4096 letters x do not have, so opening
    // must report an error.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_FALSE(ModelContainer::open(junk.fileName(), clock));
}

TEST_F(ModelStoreTest, newObjectsStartWithTheirDefaults) {
    auto mode = makeMode(QStringLiteral("A"));
    EXPECT_TRUE(mode->isEnabled());
    EXPECT_TRUE(mode->appBindings().empty());
    // Both times may be equal, as they are set during the same construction; only the order is
    // promised.
    EXPECT_LE(mode->createdAt(), mode->updatedAt());
    EXPECT_NE(mode->id(), makeMode(QStringLiteral("B"))->id());

    DailyUsageSummary summary(QDateTime::currentDateTime(), std::nullopt);
    EXPECT_EQ(summary.characterCount(), 0);
    EXPECT_EQ(summary.durationSeconds(), 0.0);
    EXPECT_EQ(summary.recordCount(), 0);

    DictionaryCategoryMeta meta(QStringLiteral("人名"), std::nullopt, QStringLiteral("star"));
    EXPECT_FALSE(meta.isDeleted());
    EXPECT_FALSE(meta.originalName().has_value());

    DictionaryWord word(QStringLiteral("Murvo"), std::nullopt, false);
    EXPECT_LE(word.createdAt(), word.updatedAt());

    DictationRecord empty(QString(), QString(), 0);
    EXPECT_EQ(empty.characterCount(), 0);
    // The count is of characters as a reader sees them, not of bytes or code points: two code
    // points that join into one sign, a space and one more character make 3.
    DictationRecord record(QStringLiteral("raw"), QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD \xE4\xB8\xAD"), 2);
    EXPECT_EQ(record.characterCount(), 3);
    // Changing the polished text must renew the count as well; a letter followed by a combining
    // mark counts as 1.
    record.setPolishedText(QString::fromUtf8("e\xCC\x81"));
    EXPECT_EQ(record.characterCount(), 1);
    EXPECT_FALSE(record.audioData().has_value());
    EXPECT_FALSE(record.sttData().has_value());

    ASSERT_EQ(builtInCategories().size(), 6u);
    // The order of the built-in categories is checked along with their names, because position is
    // part of what callers see.
    EXPECT_EQ(builtInCategories().front().name, QStringLiteral("人名"));
    EXPECT_EQ(builtInCategories().back().name, QStringLiteral("專案"));
    EXPECT_EQ(builtInCategories()[1].name, QStringLiteral("品牌 / 產品"));

    // Inserted values survive the trip through the file.
    main().insert(mode);
    ASSERT_TRUE(main().save());
    const QUuid id = mode->id();
    // The fetch below has to build its objects from the file, since the context that held the
    // originals is gone.
    reopen();
    auto modes = all<DictationMode>(main());
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0]->id(), id);
    EXPECT_TRUE(modes[0]->isEnabled());
    EXPECT_FALSE(modes[0]->languageCode().has_value());
}

TEST_F(ModelStoreTest, isBlankTrimsOnlySpacesAndTabs) {
    auto mode = std::make_shared<DictationMode>(QStringLiteral("  "), QStringLiteral("\t"), std::nullopt, std::nullopt, false,
                                                0, std::nullopt);
    EXPECT_TRUE(mode->isBlank());
    // The wide ideographic space is trimmed like an ordinary one, so it is blank alone but not in
    // front of a letter.
    mode->setName(QStringLiteral("\u3000a"));
    EXPECT_FALSE(mode->isBlank());
    mode->setName(QStringLiteral("\u3000"));
    EXPECT_TRUE(mode->isBlank());
    // A line break is not trimmed, so instructions that hold nothing else still count as content.
    mode->setCustomInstructions(QStringLiteral("\n"));
    EXPECT_FALSE(mode->isBlank());
    mode->setCustomInstructions(QString());
    // With the name and the instructions both blank again, the binding alone keeps the mode from
    // being blank. The mode is in no context here, so attaching a binding needs none.
    auto binding = std::make_shared<URLBinding>(QStringLiteral("example.com"));
    binding->setMode(mode);
    EXPECT_FALSE(mode->isBlank());
}

TEST_F(ModelStoreTest, insertingADuplicateUniqueValueUpdatesTheStoredRow) {
    // Word: case-sensitive; a second object with the same text replaces the stored values.
    main().insert(std::make_shared<DictionaryWord>(QStringLiteral("Murvo"), QStringLiteral("品牌 / 產品"), false));
    ASSERT_TRUE(main().save());
    // Inserting a second "Murvo" overwrites the category of the stored row, while "murvo" differs
    // in case and gets its own row, which leaves two rows.
    main().insert(std::make_shared<DictionaryWord>(QStringLiteral("Murvo"), QStringLiteral("專案"), false));
    main().insert(std::make_shared<DictionaryWord>(QStringLiteral("murvo"), std::nullopt, false));
    ASSERT_TRUE(main().save());
    EXPECT_EQ(rowsOnDisk("SELECT count(*) FROM DictionaryWord"), 2);
    auto words = main().fetch<DictionaryWord>({DictionaryWord::Key::word == QStringLiteral("Murvo")});
    ASSERT_EQ(words->size(), 1u);
    EXPECT_EQ(words->front()->category(), QStringLiteral("專案"));

    // Category name, also when both objects arrive in the same save.
    main().insert(std::make_shared<DictionaryCategoryMeta>(QStringLiteral("客戶"), std::nullopt, QStringLiteral("a")));
    // Neither object has a row yet, so the clash is settled within one save. The later insert wins
    // with icon "b" and original name "old".
    main().insert(std::make_shared<DictionaryCategoryMeta>(QStringLiteral("客戶"), QStringLiteral("old"), QStringLiteral("b")));
    ASSERT_TRUE(main().save());
    EXPECT_EQ(rowsOnDisk("SELECT count(*) FROM DictionaryCategoryMeta"), 1);
    auto metas = all<DictionaryCategoryMeta>(main());
    ASSERT_EQ(metas.size(), 1u);
    EXPECT_EQ(metas[0]->icon(), QStringLiteral("b"));
    EXPECT_EQ(metas[0]->originalName(), QStringLiteral("old"));

    // Mode id: a pulled mode carrying a stored id updates that mode.
    auto stored = makeMode(QStringLiteral("Email"));
    main().insert(stored);
    ASSERT_TRUE(main().save());
    auto pulled = makeMode(QStringLiteral("Email (edited)"), 4);
    // The id must be replaced before the insert; with its own fresh id the pulled mode would
    // become a second row.
    pulled->setId(stored->id());
    main().insert(pulled);
    ASSERT_TRUE(main().save());
    EXPECT_EQ(rowsOnDisk("SELECT count(*) FROM DictationMode"), 1);
    EXPECT_EQ(stored->name(), QStringLiteral("Email (edited)"));  // the object already here follows
    // Reading the values again from the file shows that they were written, and not just copied
    // between the two live objects.
    reopen();
    auto modes = all<DictationMode>(main());
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0]->name(), QStringLiteral("Email (edited)"));
    EXPECT_EQ(modes[0]->sortOrder(), 4);
}

TEST_F(ModelStoreTest, bindingsFollowTheirModeAndAreDeletedWithIt) {
    auto mode = makeMode(QStringLiteral("Chat"));
    auto other = makeMode(QStringLiteral("Docs"), 1);
    main().insert(mode);
    main().insert(other);
    for (const char* id : {"org.telegram.desktop", "firefox"}) {
        auto binding = std::make_shared<AppBinding>(QString::fromLatin1(id), QStringLiteral("App"));
        binding->setMode(mode);  // joins the collection and the mode's context
    }
    std::make_shared<URLBinding>(QStringLiteral("chat.example.com"))->setMode(mode);
    // This binding belongs to the other mode and is the one that must remain when Chat is deleted.
    std::make_shared<AppBinding>(QStringLiteral("org.kde.kate"), QStringLiteral("Kate"))->setMode(other);
    EXPECT_EQ(mode->appBindings().size(), 2u);
    EXPECT_EQ(mode->urlBindings().size(), 1u);
    ASSERT_TRUE(main().save());
    EXPECT_EQ(rowsOnDisk("SELECT count(*) FROM AppBinding"), 3);

    // Bindings come back with their mode.
    reopen();
    // Sorting by sortOrder fixes the positions: Chat with 0 comes first and Docs with 1 second.
    auto modes = main().fetch<DictationMode>({std::nullopt, {DictationMode::Key::sortOrder}});
    ASSERT_EQ(modes->size(), 2u);
    auto chat = modes->at(0);
    ASSERT_EQ(chat->appBindings().size(), 2u);
    ASSERT_EQ(chat->urlBindings().size(), 1u);
    EXPECT_EQ(chat->urlBindings()[0]->mode(), chat);

    // Deleting one binding leaves the mode otherwise unchanged.
    const QDateTime updatedAt = chat->updatedAt();
    // The binding leaves the mode's collection at once, before any save, so two become one here
    // while the file still holds three rows.
    main().remove(chat->appBindings()[0]);
    EXPECT_EQ(chat->appBindings().size(), 1u);
    ASSERT_TRUE(main().save());
    EXPECT_EQ(rowsOnDisk("SELECT count(*) FROM AppBinding"), 2);
    // Losing a binding does not count as an edit of the mode, so its time of change stays the same
    // and nothing is left pending.
    EXPECT_EQ(chat->updatedAt(), updatedAt);
    EXPECT_FALSE(main().hasChanges());

    // Deleting the mode deletes its bindings in the same save, and only its own.
    main().remove(chat);
    ASSERT_TRUE(main().save());
    EXPECT_EQ(rowsOnDisk("SELECT count(*) FROM DictationMode"), 1);
    EXPECT_EQ(rowsOnDisk("SELECT count(*) FROM AppBinding"), 1);
    EXPECT_EQ(rowsOnDisk("SELECT count(*) FROM URLBinding"), 0);

    // A bulk delete cascades as well.
    main().removeAll<DictationMode>();
    ASSERT_TRUE(main().save());
    EXPECT_EQ(rowsOnDisk("SELECT count(*) FROM AppBinding"), 0);
    // The fetched pointer keeps the Docs object alive after its row is gone. Either an empty
    // collection or the deleted state is accepted.
    EXPECT_TRUE(modes->at(1)->appBindings().empty() || modes->at(1)->isDeletedFromStore());
}

TEST_F(ModelStoreTest, rollbackDiscardsOnlyTheJobsOwnWork) {
    auto word = std::make_shared<DictionaryWord>(QStringLiteral("Murvo"), std::nullopt, false);
    auto record = makeRecord(QStringLiteral("hello"), QDateTime::currentDateTimeUtc(), std::nullopt);
    auto mode = makeMode(QStringLiteral("Chat"));
    main().insert(word);
    main().insert(record);
    main().insert(mode);
    std::make_shared<AppBinding>(QStringLiteral("firefox"), QStringLiteral("Firefox"))->setMode(mode);
    // Saving gives the objects the persistent identifiers by which the job context looks them up
    // below.
    ASSERT_TRUE(main().save());

    // Someone edits on the main context and has not saved yet.
    word->setCategory(QStringLiteral("專案"));

    // A job folds the record into a summary, then fails and rolls back.
    auto job = container->makeJobContext();
    // A context works on its own copy of an object, found by identifier, so the job's edits do not
    // touch the main context's objects.
    auto jobRecord = job->model<DictationRecord>(record->persistentModelID());
    ASSERT_TRUE(jobRecord);
    auto summary = std::make_shared<DailyUsageSummary>(QDateTime::currentDateTimeUtc(), std::nullopt);
    job->insert(summary);
    summary->setRecordCount(1);
    job->remove(jobRecord);
    auto jobMode = job->model<DictationMode>(mode->persistentModelID());
    jobMode->setName(QStringLiteral("Changed"));
    auto moved = jobMode->appBindings().front();
    // Removing the binding as well checks that a rollback rebuilds the mode's collection, not only
    // its plain fields.
    job->remove(moved);
    EXPECT_TRUE(jobMode->appBindings().empty());
    // A failed count gives -1 through valueOr and so cannot pass for the expected number.
    EXPECT_EQ(job->fetchCount<DictationRecord>().valueOr(-1), 0);  // deleted here, not yet saved

    job->rollback();
    EXPECT_FALSE(job->hasChanges());
    // The objects the job already holds are restored in place: the record is live again, the name
    // is back to Chat and the binding is back in its collection.
    EXPECT_FALSE(jobRecord->isDeletedFromStore());
    EXPECT_EQ(jobMode->name(), QStringLiteral("Chat"));
    EXPECT_EQ(jobMode->appBindings().size(), 1u);
    EXPECT_EQ(job->fetchCount<DictationRecord>().valueOr(-1), 1);
    // The summary was only ever inserted in the job, so after the rollback it is in no result.
    EXPECT_EQ(job->fetchCount<DailyUsageSummary>().valueOr(-1), 0);

    // The main context's edit is untouched and still saves.
    EXPECT_TRUE(main().hasChanges());
    EXPECT_EQ(word->category(), QStringLiteral("專案"));
    ASSERT_TRUE(main().save());
    // The pending category reaches the file only now, which shows that the job's rollback neither
    // dropped it nor saved it early.
    EXPECT_EQ(rowsOnDisk("SELECT count(*) FROM DictionaryWord WHERE category = '專案'"), 1);
    EXPECT_EQ(rowsOnDisk("SELECT count(*) FROM DictationRecord"), 1);
    EXPECT_EQ(rowsOnDisk("SELECT count(*) FROM DailyUsageSummary"), 0);

    // The main context's own rollback restores stored values and drops its new objects.
    word->setWord(QStringLiteral("Other"));
    auto fresh = std::make_shared<DictionaryWord>(QStringLiteral("New"), std::nullopt, false);
    main().insert(fresh);
    main().rollback();
    EXPECT_EQ(word->word(), QStringLiteral("Murvo"));
    // A new object has no stored values to go back to, so the rollback detaches it from the
    // context while the caller's pointer stays valid.
    EXPECT_EQ(fresh->modelContext(), nullptr);
    EXPECT_FALSE(main().hasChanges());
    EXPECT_EQ(all<DictionaryWord>(main()).size(), 1u);
}

TEST_F(ModelStoreTest, aJobsSavedChangesShowInTheMainContext) {
    auto word = std::make_shared<DictionaryWord>(QStringLiteral("Murvo"), std::nullopt, false);
    auto gone = std::make_shared<DictionaryWord>(QStringLiteral("Gone"), std::nullopt, false);
    auto mode = makeMode(QStringLiteral("Chat"));
    main().insert(word);
    main().insert(gone);
    main().insert(mode);
    ASSERT_TRUE(main().save());
    // The job changes the category of the same word, so this pending flag tests that the two edits
    // are merged field by field.
    word->setIsAutoDetected(true);  // pending here

    auto job = container->makeJobContext();
    auto jobWord = job->model<DictionaryWord>(word->persistentModelID());
    jobWord->setCategory(QStringLiteral("人名"));
    job->remove(job->model<DictionaryWord>(gone->persistentModelID()));
    auto binding = std::make_shared<URLBinding>(QStringLiteral("example.com"));
    // Attaching the binding to the job's copy of the mode brings it into the job context, so no
    // separate insert is needed.
    binding->setMode(job->model<DictationMode>(mode->persistentModelID()));
    ASSERT_TRUE(job->save());

    // The main context's existing mode object gains the binding without being fetched again.
    ASSERT_EQ(mode->urlBindings().size(), 1u);
    EXPECT_EQ(mode->urlBindings()[0]->pattern(), QStringLiteral("example.com"));

    EXPECT_EQ(word->category(), QStringLiteral("人名"));
    EXPECT_TRUE(word->isAutoDetected());  // the main context's own pending change is kept
    EXPECT_TRUE(gone->isDeletedFromStore());
    ASSERT_TRUE(main().save());
    // Both edits end up in one row: the category from the job and the flag from the main context.
    EXPECT_EQ(rowsOnDisk("SELECT count(*) FROM DictionaryWord WHERE category = '人名' AND isAutoDetected = 1"), 1);
}

TEST_F(ModelStoreTest, pendingEditsSurviveQuitAndReopen) {
    auto mode = makeMode(QStringLiteral("Chat"));
    main().insert(mode);
    ASSERT_TRUE(main().save());

    // Unsaved work in the main context and in a job context that is still open at quit.
    mode->setName(QStringLiteral("Renamed"));
    main().insert(std::make_shared<DictionaryWord>(QStringLiteral("Murvo"), std::nullopt, false));
    auto job = container->makeJobContext();
    job->insert(std::make_shared<DailyUsageSummary>(QDateTime::currentDateTimeUtc(), QStringLiteral("a@example.com")));

    // The quit signal saves every main-thread context.
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit");
    EXPECT_FALSE(main().hasChanges());
    // The job never called save itself; the quit signal did it, which is how the summary gets into
    // the file.
    EXPECT_FALSE(job->hasChanges());

    // Edits made after it are saved when the container goes away.
    main().insert(std::make_shared<DictionaryWord>(QStringLiteral("Later"), std::nullopt, false));
    // The job context is released before the container it came from.
    job.reset();
    reopen();
    auto modes = all<DictationMode>(main());
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0]->name(), QStringLiteral("Renamed"));
    // "Murvo" was saved by the quit signal and "Later" by closing the container, which makes two.
    EXPECT_EQ(main().fetchCount<DictionaryWord>().valueOr(-1), 2);
    EXPECT_EQ(main().fetchCount<DailyUsageSummary>().valueOr(-1), 1);
}

TEST_F(ModelStoreTest, mainContextSavesByItselfShortlyAfterAChange) {
    // Attached before the first change, so both automatic saves are counted.
    QSignalSpy saved(container.get(), &ModelContainer::didSave);
    main().insert(std::make_shared<DictionaryWord>(QStringLiteral("Murvo"), std::nullopt, false));
    // Half the delay is too early to save. The next step brings the total to one and a half
    // delays, which is past it.
    clock.advance(container->autosaveDelay() / 2);
    EXPECT_EQ(rowsOnDisk("SELECT count(*) FROM DictionaryWord"), 0);
    clock.advance(container->autosaveDelay());
    EXPECT_EQ(rowsOnDisk("SELECT count(*) FROM DictionaryWord"), 1);

    auto word = all<DictionaryWord>(main()).front();
    word->setCategory(QStringLiteral("地點"));
    // An edit of a stored object starts the delay just as an insert does.
    clock.advance(container->autosaveDelay());
    EXPECT_EQ(rowsOnDisk("SELECT count(*) FROM DictionaryWord WHERE category = '地點'"), 1);
    // One signal for the insert and one for the edit; fetching the word in between adds none.
    EXPECT_EQ(saved.count(), 2);
}

TEST_F(ModelStoreTest, aFailedSaveIsReportedAndLosesNothing) {
    auto first = std::make_shared<DictionaryWord>(QStringLiteral("alpha"), std::nullopt, false);
    auto second = std::make_shared<DictionaryWord>(QStringLiteral("beta"), std::nullopt, false);
    main().insert(first);
    main().insert(second);
    ASSERT_TRUE(main().save());

    // Renaming onto another stored word breaks uniqueness: the whole save fails.
    auto third = std::make_shared<DictionaryWord>(QStringLiteral("gamma"), std::nullopt, false);
    main().insert(third);
    // Inserting a duplicate merges into the stored row, but renaming a stored object to a taken
    // word is an error. The new word "gamma" is in the same save and must fail with it.
    second->setWord(QStringLiteral("alpha"));
    auto status = main().save();
    ASSERT_FALSE(status);
    EXPECT_FALSE(status.error().message.isEmpty());
    // Still only alpha and beta: the save is all or nothing, so gamma was not written.
    EXPECT_EQ(rowsOnDisk("SELECT count(*) FROM DictionaryWord"), 2);
    EXPECT_TRUE(main().hasChanges());
    // An identifier must not outlast the failed write that would have given it, so the object
    // still counts as unsaved.
    EXPECT_FALSE(third->persistentModelID().isValid());

    // Fixed by its caller, the same pending work saves.
    second->setWord(QStringLiteral("delta"));
    ASSERT_TRUE(main().save());
    // The row that was "beta" is now "delta", and "gamma" was inserted by the repeated save, which
    // gives three.
    EXPECT_EQ(rowsOnDisk("SELECT count(*) FROM DictionaryWord WHERE word IN ('alpha', 'delta', 'gamma')"), 3);
}

TEST_F(ModelStoreTest, fetchFiltersSortsAndPages) {
    const QDateTime base(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
    const QString me = QStringLiteral("me@example.com");
    struct Row {
        const char* text;
        int minutes;
        std::optional<QString> email;
    };
    // Six rows belong to `me`; the one in capitals and the signed-out one do not. Of those six,
    // minutes 1, 2, 3, 7 and 8 contain "cafe" once case and accents are ignored.
    const Row rows[] = {
        {"Café au lait", 1, me},     {"cafe meeting", 2, me},  {"CAFÉ menu", 3, me},
        {"tea time", 4, me},         {"café elsewhere", 5, QStringLiteral("ME@example.com")},
        {"café signed out", 6, {}},  {"Café latest", 7, me},   {"咖啡 cafe 中文", 8, me},
    };
    for (const auto& row : rows) {
        main().insert(makeRecord(QString::fromUtf8(row.text), base.addSecs(row.minutes * 60), row.email));
    }
    ASSERT_TRUE(main().save());
    using K = DictationRecord::Key;
    const auto mine = DictationRecord::userEmailPredicate(me);
    const auto search = K::polishedText.contains(QStringLiteral("cafe")) || K::rawTranscript.contains(QStringLiteral("cafe"));

    auto texts = [](const std::vector<Ptr<DictationRecord>>& records) {
        QStringList out;
        for (const auto& r : records) out << r->polishedText();
        return out;
    };
    // The arguments are filter, sort order, limit and offset. Newest first, the matches are
    // minutes 8, 7, 3, 2 and 1; skipping one and taking two gives 7 and 3.
    auto page = main().fetch<DictationRecord>({mine && search, {{K::timestamp, SortOrder::reverse}}, 2, 1});
    ASSERT_TRUE(page);
    EXPECT_EQ(texts(*page), (QStringList{QStringLiteral("Café latest"), QStringLiteral("CAFÉ menu")}));
    // Skipping three leaves minutes 2 and 1; a limit larger than the remainder is no error.
    auto rest = main().fetch<DictationRecord>({mine && search, {{K::timestamp, SortOrder::reverse}}, 50, 3});
    EXPECT_EQ(texts(*rest), (QStringList{QStringLiteral("cafe meeting"), QStringLiteral("Café au lait")}));
    EXPECT_EQ(main().fetchCount<DictationRecord>(mine && search).valueOr(-1), 5);

    // E-mail matching is exact: no other letter case, and "nobody" means exactly no e-mail.
    auto signedOut = main().fetch<DictationRecord>({DictationRecord::userEmailPredicate(std::nullopt)});
    EXPECT_EQ(texts(*signedOut), QStringList{QStringLiteral("café signed out")});
    EXPECT_EQ(main().fetchCount<DictationRecord>(mine).valueOr(-1), 6);

    // Sorting by text with ties broken by insertion order, and an offset without a limit.
    auto byText = main().fetch<DictationRecord>({K::polishedText.contains(QStringLiteral("tea")), {{K::polishedText}}, {}, 0});
    EXPECT_EQ(texts(*byText), QStringList{QStringLiteral("tea time")});
    // Of eight records in rising time order, skipping six leaves minutes 7 and 8.
    auto tail = main().fetch<DictationRecord>({std::nullopt, {{K::timestamp}}, std::nullopt, 6});
    EXPECT_EQ(texts(*tail), (QStringList{QStringLiteral("Café latest"), QString::fromUtf8("咖啡 cafe 中文")}));
    auto cjk = main().fetchCount<DictationRecord>(K::polishedText.contains(QString::fromUtf8("咖啡")));
    EXPECT_EQ(cjk.valueOr(-1), 1);

    // A value that looks like SQL is only ever a value.
    auto hostile = main().fetchCount<DictationRecord>(K::polishedText.contains(QStringLiteral("') OR 1=1 --")) ||
                                                       K::userEmail == QStringLiteral("x' OR '1'='1"));
    EXPECT_EQ(hostile.valueOr(-1), 0);

    // Objects fetched again are the same objects; deletions made here are left out at once.
    auto again = main().fetch<DictationRecord>({mine && search, {{K::timestamp, SortOrder::reverse}}, 2, 1});
    // Compares pointers, not values: the context hands out the same object for the same row.
    EXPECT_EQ(again->front(), page->front());
    main().remove(page->front());
    // The count falls from five to four before any save, because pending deletions are taken out
    // of the result.
    EXPECT_EQ(main().fetchCount<DictationRecord>(mine && search).valueOr(-1), 4);
    main().removeAll<DictationRecord>(K::userEmail == std::optional<QString>());
    // Eight records less the one removed above and the one without an e-mail leave six.
    EXPECT_EQ(main().fetchCount<DictationRecord>().valueOr(-1), 6);
    ASSERT_TRUE(main().save());
    EXPECT_EQ(rowsOnDisk("SELECT count(*) FROM DictationRecord"), 6);
}

TEST_F(ModelStoreTest, audioIsStoredOutsideTheRecordRows) {
    // The explicit length keeps the zero bytes inside the data; without it the array would end at
    // the first of them.
    QByteArray audio("OggS\0\x01\x02 opus", 13);
    audio.append(QByteArray(200000, '\x7f'));
    const QByteArray stt("RIFF\0\0wav", 9);
    auto kept = makeRecord(QStringLiteral("with audio"), QDateTime::currentDateTimeUtc(), std::nullopt);
    kept->setAudioData(audio);
    kept->setSttData(stt);
    auto plain = makeRecord(QStringLiteral("no audio"), QDateTime::currentDateTimeUtc(), std::nullopt);
    main().insert(kept);
    main().insert(plain);
    ASSERT_TRUE(main().save());

    EXPECT_EQ(rowsOnDisk("SELECT count(*) FROM pragma_table_info('DictationRecord') WHERE name IN ('audioData', 'sttData')"), 0);
    // Two records were saved, but only the one with audio has a row in the side table.
    EXPECT_EQ(rowsOnDisk("SELECT count(*) FROM DictationRecordAudio"), 1);

    reopen();
    using K = DictationRecord::Key;
    auto withAudio = main().fetch<DictationRecord>({K::polishedText == QStringLiteral("with audio")});
    ASSERT_EQ(withAudio->size(), 1u);
    auto record = withAudio->front();
    EXPECT_EQ(record->audioData(), audio);
    EXPECT_EQ(record->sttData(), stt);
    auto without = main().fetch<DictationRecord>({K::polishedText == QStringLiteral("no audio")})->front();
    EXPECT_FALSE(without->audioData().has_value());
    EXPECT_FALSE(without->sttData().has_value());

    // A background reader gets the same bytes through its own connection, by identifier.
    const auto id = record->persistentModelID();
    QByteArray readInBackground;
    std::thread reader([&] {
        // The context is created on the thread that uses it.
        auto background = container->makeBackgroundContext();
        ASSERT_TRUE(background);
        auto copy = (*background)->model<DictationRecord>(id);
        // A failure in here leaves only the lambda; the bytes then stay empty and the comparison
        // after the join fails too.
        ASSERT_TRUE(copy);
        readInBackground = copy->audioData().value_or(QByteArray());
    });
    // Joining first makes the bytes written by the thread visible and final before they are
    // compared.
    reader.join();
    EXPECT_EQ(readInBackground, audio);

    // Clearing the audio and deleting the record leave no bytes behind.
    record->setAudioData(std::nullopt);
    ASSERT_TRUE(main().save());
    // The row stays as long as it still holds the other recording; only the cleared column becomes
    // null.
    EXPECT_EQ(rowsOnDisk("SELECT count(*) FROM DictationRecordAudio WHERE audioData IS NULL AND sttData IS NOT NULL"), 1);
    main().remove(record);
    ASSERT_TRUE(main().save());
    EXPECT_EQ(rowsOnDisk("SELECT count(*) FROM DictationRecordAudio"), 0);
}

TEST_F(ModelStoreTest, backgroundReadersRunWhileTheMainContextWrites) {
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    // Only the reader thread touches this counter, so it need not be atomic like the two shared
    // ones.
    qint64 lastSeen = 0;
    std::thread reader([&] {
        auto background = container->makeBackgroundContext();
        ASSERT_TRUE(background);
        while (!done) {
            auto count = (*background)->fetchCount<DictationRecord>();
            // Records are only added during this test, so a count lower than an earlier one would
            // mean the reader saw an older state. A failed count is a failure too.
            if (!count || *count < lastSeen) ++failures;
            if (count) lastSeen = *count;
            auto page = (*background)->fetch<DictationRecord>({std::nullopt, {{DictationRecord::Key::timestamp, SortOrder::reverse}}, 5, 0});
            if (!page) ++failures;
        }
    });
    for (int i = 0; i < 200; ++i) {
        main().insert(makeRecord(QStringLiteral("r%1").arg(i), QDateTime::currentDateTimeUtc(), std::nullopt));
        // Saving after each insert gives the reader 200 separate commits to run into.
        ASSERT_TRUE(main().save());
    }
    // Must be set before the join, as the reader loops until it sees the flag.
    done = true;
    reader.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(main().fetchCount<DictationRecord>().valueOr(-1), 200);
}

}  // namespace
}  // namespace murvo
