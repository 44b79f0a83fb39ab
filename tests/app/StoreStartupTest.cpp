/*
 * Checks what happens to the store file at launch, on real files in a temporary data home.
 * makeStoreURL() gives the place of the store and creates its folder, migrateDefaultStore() brings
 * an older default.store there, and openStore() opens it through a checking function and replaces
 * a damaged file by a fresh one. The tests call them in that order, passing on the path that the
 * first one returns. File moves go through a replaceable mover, so that failures can be staged.
 */
#include "app/StoreStartup.h"
#include "platform/Log.h"
#include "platform/fake/FakeClock.h"

#include "TestSupport.h"
#include "support/StoreFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace murvo {
namespace {

using test::makeStoreFile;
using test::readFile;
using test::writeFile;

class StoreStartupTest : public ::testing::Test {
protected:
    test::TempFolder dataHome;
    // Fixed, because names of files set aside contain this time: 2026-12-16 08:34:55 becomes
    // 20261216-083455.
    FakeClock clock{QDateTime(QDate(2026, 12, 16), QTime(8, 34, 55), Qt::UTC)};
    LogCapture log;

    QString legacy() const { return dataHome.path("default.store"); }
    QString store() const { return dataHome.path("ai.murvo.app/murvo.store"); }
    // Builds a new object for each call, so steps within a test share nothing but the files, the
    // clock and the log, much like separate launches. An empty mover leaves StoreStartup to its
    // own way of moving files.
    StoreStartup startup(StoreStartup::FileMover mover = {}) { return StoreStartup(dataHome.path(), clock, mover); }
    static bool exists(const QString& path) { return QFileInfo::exists(path); }
    bool loggedMove() const { return log.contains(QStringLiteral("Moved the older store default.store to murvo.store")); }
};

TEST_F(StoreStartupTest, StoreLivesInAUserOnlyFolderUnderTheDataHome) {
    EXPECT_EQ(startup().makeStoreURL(), store());
    const QFileInfo folder(dataHome.path("ai.murvo.app"));
    EXPECT_TRUE(folder.isDir());
    // The masked bits have to be clear: the group and others may not list the folder, and others
    // may not enter it.
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), QFile::Permissions());
    // A second launch finds it in place.
    EXPECT_EQ(startup().makeStoreURL(), store());
    EXPECT_EQ(startup().legacyStorePath(), legacy());
}

TEST_F(StoreStartupTest, FirstLaunchWithoutAnyStoreMovesNothing) {
    startup().migrateDefaultStore(startup().makeStoreURL());
    EXPECT_FALSE(exists(store()));
    EXPECT_FALSE(loggedMove());
}

TEST_F(StoreStartupTest, OlderStoreMovesWithEveryCompanionAndKeepsCommitsInItsLog) {
    test::makeStoreWithCommitsInWal(legacy(), 3);
    for (const char* suffix : {"", "-wal", "-shm"}) ASSERT_TRUE(exists(legacy() + suffix)) << suffix;
    // The premise: without its log the main file has not even the table.
    ASSERT_TRUE(QFile::copy(legacy(), dataHome.path("main-only.store")));
    // -1 stands for a missing table, as opposed to 0 for an empty one. It shows that the three
    // commits exist only in the "-wal" file at this point.
    ASSERT_EQ(test::countDictationRecords(dataHome.path("main-only.store")), -1);

    startup().migrateDefaultStore(startup().makeStoreURL());

    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_FALSE(exists(legacy() + suffix)) << suffix;
        EXPECT_TRUE(exists(store() + suffix)) << suffix;
    }
    EXPECT_TRUE(loggedMove());
    // SQLite looks for the log under the database's own name plus "-wal". All three records can be
    // read only if the log moved along and was renamed to match.
    EXPECT_EQ(test::countDictationRecords(store()), 3);
}

TEST_F(StoreStartupTest, MissingCompanionsAreSkipped) {
    makeStoreFile(legacy());
    writeFile(legacy() + "-shm", "shared memory");
    startup().migrateDefaultStore(startup().makeStoreURL());
    EXPECT_TRUE(exists(store()));
    // Compared before countDictationRecords() opens the database, since "-shm" belongs to SQLite,
    // which may rewrite or remove it.
    EXPECT_EQ(readFile(store() + "-shm"), "shared memory");
    EXPECT_FALSE(exists(store() + "-wal"));
    EXPECT_FALSE(exists(legacy()));
    EXPECT_TRUE(loggedMove());
    EXPECT_EQ(test::countDictationRecords(store()), 1);
}

TEST_F(StoreStartupTest, StoreAtTheNewPlaceWins) {
    // The two stores get different record counts, 2 here and 5 at the new place, so the count read
    // at the end tells which one survived.
    makeStoreFile(legacy(), true, 2);
    const QString path = startup().makeStoreURL();
    makeStoreFile(path, true, 5);
    startup().migrateDefaultStore(path);
    EXPECT_TRUE(exists(legacy()));
    EXPECT_EQ(test::countDictationRecords(path), 5);
    EXPECT_FALSE(loggedMove());
}

// Migration looks into the old file before touching it. A file that is not a database, is empty,
// or lacks the record table stays byte for byte the same, and nothing is logged.
TEST_F(StoreStartupTest, FileThatHoldsNoDictationRecordsIsLeftAlone) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"not a database", [&] { writeFile(legacy(), QByteArray(4096, 'x')); }},
        {"empty file", [&] { writeFile(legacy(), {}); }},
        {"database without the record table", [&] { makeStoreFile(legacy(), false); }},
    };
    for (const auto& [name, make] : cases) {
        QFile::remove(legacy());
        make();
        const QByteArray before = readFile(legacy());
        log.clear();
        startup().migrateDefaultStore(startup().makeStoreURL());
        EXPECT_EQ(readFile(legacy()), before) << name;
        EXPECT_FALSE(exists(store())) << name;
        EXPECT_TRUE(log.lines().empty()) << name;
    }
}

TEST_F(StoreStartupTest, FailedMoveOfACompanionPutsEverythingBack) {
    makeStoreFile(legacy());
    writeFile(legacy() + "-wal", "log");
    writeFile(legacy() + "-shm", "index");
    QStringList attempts;
    // Moves files for real except the "-wal" one, so the failure comes after the main file has
    // already moved. That is the case that needs undoing.
    auto failOnWal = [&](const QString& from, const QString& to, QString* error) {
        attempts << QFileInfo(from).fileName() + " -> " + QFileInfo(to).fileName();
        if (from.endsWith("-wal")) {
            *error = "No space left on device";
            return false;
        }
        return QFile::rename(from, to);
    };
    startup(failOnWal).migrateDefaultStore(startup().makeStoreURL());

    // The main file goes first and the log second. When the log fails, "-shm" is not tried any
    // more, and the third attempt is the main file going back through the same mover.
    EXPECT_EQ(attempts, (QStringList{"default.store -> murvo.store", "default.store-wal -> murvo.store-wal",
                                     "murvo.store -> default.store"}));
    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_TRUE(exists(legacy() + suffix)) << suffix;
        EXPECT_FALSE(exists(store() + suffix)) << suffix;
    }
    EXPECT_FALSE(loggedMove());
    EXPECT_TRUE(log.contains("No space left on device", "MurvoApp"));
}

TEST_F(StoreStartupTest, StrayCompanionsAtTheNewPlaceAreSetAsideFirst) {
    makeStoreFile(legacy());
    const QString path = startup().makeStoreURL();
    // A log left at the new place would be paired by name with the store that moves in, although
    // it belongs to another database. It therefore has to be out of the way before the move, and
    // it is kept under a dated name instead of being deleted.
    writeFile(path + "-wal", "stray log");
    startup().migrateDefaultStore(path);

    EXPECT_TRUE(loggedMove());
    EXPECT_FALSE(exists(path + "-wal"));
    EXPECT_EQ(readFile(path + ".orphaned-20261216-083455-wal"), "stray log");
    EXPECT_EQ(test::countDictationRecords(path), 1);
}

TEST_F(StoreStartupTest, DamagedStoreIsMovedAsideAndAFreshOneOpened) {
    const QString path = startup().makeStoreURL();
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"not a database", [&] { writeFile(path, QByteArray("this is a text file, not a store\n").repeated(200)); }},
        {"damaged pages",
         [&] {
             makeStoreFile(path, true, 2000);
             // Overwrites bytes 12288 to 28671. The size check above 32768 keeps the write inside
             // the file, and the first 12288 bytes with the SQLite header stay intact, so the
             // damage lies in the pages behind a valid header. The file is closed, and so flushed,
             // when the lambda ends.
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_GT(file.size(), 8 * 4096);
             file.seek(3 * 4096);
             file.write(QByteArray(4 * 4096, '\x5a'));
         }},
    };
    for (const auto& [name, make] : cases) {
        // Gives each case its own dated name. The first one gets .corrupt-20261216-083555 and the
        // second .corrupt-20261216-083655, so the file set aside earlier, which stays in the
        // folder, does not collide with the next.
        clock.setWallTime(clock.wallNow().addSecs(60));
        const QString aside = path + ".corrupt-" + clock.wallNow().toString("yyyyMMdd-HHmmss");
        make();
        writeFile(path + "-wal", "log of the damaged file");
        const QByteArray damaged = readFile(path);
        log.clear();

        const auto result = startup().openStore(path, checkStoreWithSqlite);

        EXPECT_EQ(result.status, StoreOpenResult::Status::Opened) << name << ": " << result.error.toStdString();
        EXPECT_EQ(readFile(aside), damaged) << name;
        EXPECT_EQ(readFile(aside + "-wal"), "log of the damaged file") << name;
        // The log of the damaged file has to leave with it, or SQLite could apply it to the fresh
        // store.
        EXPECT_FALSE(exists(path + "-wal")) << name;
        EXPECT_EQ(checkStoreWithSqlite(path).status, StoreOpenResult::Status::Opened) << name;
        ASSERT_FALSE(log.lines().empty()) << name;
        EXPECT_EQ(log.lines().front().type, QtCriticalMsg) << name;
        EXPECT_TRUE(log.contains(QFileInfo(aside).fileName(), "MurvoApp")) << name;
        // Clears the fresh store so that the next case starts without a file at this path.
        QFile::remove(path);
    }
}

TEST_F(StoreStartupTest, OtherOpenFailuresAreNotTakenForDamage) {
    const QString path = startup().makeStoreURL();

    // A folder in the store's place.
    ASSERT_TRUE(QDir().mkpath(path));
    auto result = startup().openStore(path, checkStoreWithSqlite);
    EXPECT_EQ(result.status, StoreOpenResult::Status::Failed);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(QFileInfo(path).isDir());
    ASSERT_TRUE(QDir(path).removeRecursively());

    // A store another process keeps locked.
    makeStoreFile(path, true, 4);
    // A second connection in this process plays the other one. Its exclusive transaction keeps the
    // checker from reading the store until the COMMIT below.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    result = startup().openStore(path, checkStoreWithSqlite);
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(result.status, StoreOpenResult::Status::Failed);
    EXPECT_TRUE(result.error.contains("locked")) << result.error.toStdString();
    EXPECT_EQ(test::countDictationRecords(path), 4);
    // The full listing shows that no .corrupt- copy was made: a locked store is sound, and moving
    // it aside would make its records vanish from view.
    EXPECT_EQ(QDir(dataHome.path("ai.murvo.app")).entryList(QDir::Files), QStringList{"murvo.store"});
}

TEST_F(StoreStartupTest, StoreDamagedAgainAfterAFreshStartIsAFailure) {
    const QString path = startup().makeStoreURL();
    writeFile(path, "garbage");
    int opens = 0;
    // Reports damage on every open, also after the file has been moved aside. Two calls are
    // expected, the first try and one retry on the fresh path, so that damage which keeps coming
    // back ends in Failed instead of a loop.
    auto alwaysDamaged = [&](const QString&) {
        ++opens;
        return StoreOpenResult{StoreOpenResult::Status::Damaged, "file is not a database"};
    };
    const auto result = startup().openStore(path, alwaysDamaged);
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(result.status, StoreOpenResult::Status::Failed);
}

// Without a successful move there must be no fresh store, because it would take the place of the
// user's only copy. The mover's message reaches the result and the file keeps its bytes.
TEST_F(StoreStartupTest, DamagedStoreThatCannotBeMovedAsideIsAFailure) {
    const QString path = startup().makeStoreURL();
    writeFile(path, "garbage");
    auto refuse = [](const QString&, const QString&, QString* error) {
        *error = "Read-only file system";
        return false;
    };
    const auto result = startup(refuse).openStore(path, checkStoreWithSqlite);
    EXPECT_EQ(result.status, StoreOpenResult::Status::Failed);
    EXPECT_TRUE(result.error.contains("Read-only file system")) << result.error.toStdString();
    EXPECT_EQ(readFile(path), "garbage");
}

}  // namespace
}  // namespace murvo
