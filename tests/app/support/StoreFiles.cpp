/*
 * Builds SQLite databases and plain files for tests and reads them back. The builders go through
 * shared helpers that throw on failure, while the two readers report failure in their result, as
 * -1 or an empty array. State passes from one call to the next only through the files on disk.
 */
#include "StoreFiles.h"

#include <QFile>

#include <sqlite3.h>

#include <stdexcept>

namespace murvo::test {

namespace {

sqlite3* open(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, so it has to be closed here
        // too; closing null does nothing.
        sqlite3_close(db);
        throw std::runtime_error("cannot open test database");
    }
    return db;
}

void exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

// The table and its rows share one transaction, so in the WAL case the table itself also arrives
// with the single commit held in the log.
void addRecords(sqlite3* db, int rows) {
    exec(db, "BEGIN");
    exec(db, "CREATE TABLE ZDICTATIONRECORD (Z_PK INTEGER PRIMARY KEY, ZTEXT TEXT)");
    for (int i = 0; i < rows; ++i) {
        exec(db, "INSERT INTO ZDICTATIONRECORD (ZTEXT) VALUES ('今天的會議改到下午三點')");
    }
    exec(db, "COMMIT");
}

}  // namespace

void makeStoreFile(const QString& path, bool withDictationTable, int rows) {
    sqlite3* db = open(path);
    if (withDictationTable) {
        addRecords(db, rows);
    } else {
        exec(db, "CREATE TABLE ZOTHER (Z_PK INTEGER PRIMARY KEY)");
    }
    sqlite3_close(db);
}

void makeStoreWithCommitsInWal(const QString& path, int rows) {
    const QString scratch = path + QStringLiteral(".scratch");
    sqlite3* db = open(scratch);
    exec(db, "PRAGMA journal_mode=WAL");
    // Keeps SQLite from moving the commit into the main file by itself once the log grows.
    exec(db, "PRAGMA wal_autocheckpoint=0");
    addRecords(db, rows);
    // The copy must come before the close: closing the last connection checkpoints the log and
    // deletes it. QFile::copy does not overwrite, so the target files must not exist yet.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        QFile::copy(scratch + QLatin1String(suffix), path + QLatin1String(suffix));
    }
    sqlite3_close(db);
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(scratch + QLatin1String(suffix));
}

int countDictationRecords(const QString& path) {
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error, and so -1, instead of a new empty
    // database.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    int count = -1;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM ZDICTATIONRECORD", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        count = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        throw std::runtime_error("cannot write test file");
    }
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace murvo::test
