/*
 * Gives store tests a real database file in a temporary folder, driven by virtual time, plus a
 * sync marker that records the mode changes reported to it. Tests work through the container's
 * main context and use separate connections to look at the file or to change it from outside.
 * Failing writes are produced by triggers in the database itself, so the code under test meets
 * genuine SQLite errors.
 */
#pragma once

#include "data/SyncMarker.h"
#include "data/ModelContainer.h"
#include "data/SqliteDatabase.h"
#include "platform/fake/FakeClock.h"
#include "TestSupport.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace murvo::test {

// Records every mode mark in order.
class RecordingSyncMarker final : public SyncMarker {
public:
    struct Mark {
        enum Kind { dirty, deleted } kind;
        QUuid id;
        friend bool operator==(const Mark&, const Mark&) = default;
    };

    void markModeDirty(const QUuid& id) override { marks.push_back({Mark::dirty, id}); }
    void markModeDeleted(const QUuid& id) override { marks.push_back({Mark::deleted, id}); }
    // Marks for words, categories and preferences are dropped, so `marks` holds mode events only.
    void markWordDirty(const QString&) override {}
    void markWordDeleted(const QString&) override {}
    void markCategoryDirty(const QString&) override {}
    void markCategoryDeleted(const QString&) override {}
    void markPrefsDirty() override {}

    // Repeated marks of one mode stay repeated, in the order they came, and deletions are skipped.
    std::vector<QUuid> dirtyIds() const {
        std::vector<QUuid> ids;
        for (const auto& mark : marks) {
            if (mark.kind == Mark::dirty) ids.push_back(mark.id);
        }
        return ids;
    }

    std::vector<Mark> marks;
};

// A store in a temporary folder, with virtual time as the models' clock.
class ModeStoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the store opens, so that models created from here on read virtual time.
        setDefaultClockForTesting(&clock);
        auto opened = ModelContainer::open(storePath(), clock);
        ASSERT_TRUE(opened) << opened.error().message.toStdString();
        container = std::move(*opened);
    }
    void TearDown() override {
        // The container goes first because it was opened with this clock and may still save
        // pending edits while it closes.
        container.reset();
        setDefaultClockForTesting(nullptr);
    }

    QString storePath() const { return folder.path(QStringLiteral("murvo.store")); }
    ModelContext& main() { return container->mainContext(); }

    // Runs SQL on a connection of its own, as another process would.
    void sql(const char* statement) {
        auto db = SqliteDatabase::open(storePath());
        ASSERT_TRUE(db);
        auto status = (*db)->exec(statement);
        ASSERT_TRUE(status) << status.error().message.toStdString();
    }
    // A number that only what reached the file counts.
    qint64 onDisk(const char* query) {
        auto db = SqliteDatabase::open(storePath());
        // ASSERT macros return without a value and cannot be used in a function that returns one,
        // hence EXPECT.
        EXPECT_TRUE(db);
        auto stmt = (*db)->prepare(QString::fromUtf8(query));
        EXPECT_TRUE(stmt) << query;
        EXPECT_TRUE(stmt->step()) << query;
        return stmt->int64(0);
    }
    // From now on every write to `table` fails, as a full disk or a broken file would.
    void breakWrites(const char* table) {
        // For DictationMode this makes fail_DictationMode_INSERT, fail_DictationMode_UPDATE and
        // fail_DictationMode_DELETE. The triggers live in the file, so they last across
        // connections until mendWrites drops them.
        for (const char* op : {"INSERT", "UPDATE", "DELETE"}) {
            const QString statement = QStringLiteral("CREATE TRIGGER IF NOT EXISTS fail_%1_%2 BEFORE %2 ON \"%1\" "
                                                     "BEGIN SELECT RAISE(ABORT, 'disk is full'); END")
                                          .arg(QLatin1String(table), QLatin1String(op));
            sql(statement.toUtf8().constData());
        }
    }
    void mendWrites(const char* table) {
        for (const char* op : {"INSERT", "UPDATE", "DELETE"}) {
            const QString statement =
                QStringLiteral("DROP TRIGGER IF EXISTS fail_%1_%2").arg(QLatin1String(table), QLatin1String(op));
            sql(statement.toUtf8().constData());
        }
    }

    template <typename T>
    std::vector<Ptr<T>> all() {
        auto result = main().fetch<T>();
        EXPECT_TRUE(result);
        return result.valueOr({});
    }

    void later(std::chrono::seconds by = std::chrono::seconds(60)) { clock.advance(by); }

    // Members are destroyed in reverse order: container, clock, then folder.
    TempFolder folder;
    FakeClock clock;
    std::unique_ptr<ModelContainer> container;
};

}  // namespace murvo::test
