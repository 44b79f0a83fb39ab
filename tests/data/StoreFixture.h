/*
 * Gives each test a fresh store file in its own temporary folder, driven by a clock that moves
 * only when told to. The helpers insert through the main context and save at once, so their rows
 * are on disk before the code under test runs. breakWrites makes chosen writes fail in the
 * database itself, and is meant to be called after the rows a test needs are in place.
 */
#pragma once

#include "data/DailyUsageSummary.h"
#include "data/DictationRecord.h"
#include "data/DictionaryWord.h"
#include "data/ModelContainer.h"
#include "data/SqliteDatabase.h"
#include "platform/fake/FakeClock.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace murvo::test {

// A store in a temporary folder on virtual time.
class StoreFixture : public ::testing::Test {
protected:
    // A derived fixture that overrides this must call it first, because `container` is null until
    // then.
    void SetUp() override {
        auto opened = ModelContainer::open(folder.path(QStringLiteral("murvo.store")), clock);
        ASSERT_TRUE(opened) << opened.error().message.toStdString();
        container = std::move(*opened);
    }

    ModelContext& main() { return container->mainContext(); }

    // A failed fetch looks the same as an empty table here.
    template <typename T>
    std::vector<Ptr<T>> all() {
        return main().fetch<T>().valueOr({});
    }

    Ptr<DictationRecord> addRecord(const QString& text, const QDateTime& when, std::optional<QString> email,
                                   double seconds = 1.0) {
        auto record = std::make_shared<DictationRecord>(text, text, seconds);
        record->setTimestamp(when);
        record->setUserEmail(std::move(email));
        main().insert(record);
        EXPECT_TRUE(main().save());
        return record;
    }

    Ptr<DictionaryWord> addWord(const QString& word, std::optional<QString> category, const QDateTime& createdAt) {
        auto entry = std::make_shared<DictionaryWord>(word, std::move(category), false);
        entry->setCreatedAt(createdAt);
        main().insert(entry);
        EXPECT_TRUE(main().save());
        return entry;
    }

    // Makes every later write of `table` fail, through a connection of its own, the way a
    // full disk or a broken file would.
    void breakWrites(const char* table, const char* operation = "INSERT") {
        auto db = SqliteDatabase::open(folder.path(QStringLiteral("murvo.store")));
        ASSERT_TRUE(db);
        // The trigger fires for each affected row, so a statement that touches no row still
        // succeeds. ABORT undoes only the failing statement; rolling back the rest is left to the
        // code under test. The trigger stays in the store file for the remainder of the test.
        const QString sql = QStringLiteral("CREATE TRIGGER broken_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")
                                .arg(QLatin1String(table), QLatin1String(operation));
        ASSERT_TRUE((*db)->exec(sql.toUtf8().constData()));
    }

    // Members are destroyed in reverse order: the container goes first, while the clock it was
    // opened with and the folder holding its file still exist.
    TempFolder folder;
    FakeClock clock{QDateTime(QDate(2026, 3, 15), QTime(10, 0), QTimeZone("Asia/Taipei"))};
    std::unique_ptr<ModelContainer> container;
};

}  // namespace murvo::test
