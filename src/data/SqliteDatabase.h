#pragma once

#include "data/StoreResult.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace murvo {

class SqliteDatabase;

// One prepared statement. Values are only ever bound as parameters; the SQL text itself
// comes from fixed strings and schema column names, never from data.
class SqliteStatement {
public:
    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isValid() const { return stmt_ != nullptr; }

    // Binds by 1-based position. A null QVariant binds NULL; bools bind 0/1; QByteArray a blob;
    // QDateTime its milliseconds since the epoch; everything else as text, integer or real.
    void bind(int position, const QVariant& value);
    void bindAll(const QVariantList& values, int firstPosition = 1);

    // Runs one step: true with a row to read, false when done; an error leaves `error()` set.
    bool step();
    bool failed() const { return failed_; }
    StoreError error() const;
    void reset();

    int columnCount() const;
    bool isNull(int column) const;
    qint64 int64(int column) const;
    double real(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;
    // The column as a QVariant: null, qint64, double, QString or QByteArray.
    QVariant value(int column) const;

private:
    friend class SqliteDatabase;
    SqliteStatement(sqlite3_stmt* stmt, sqlite3* db) : stmt_(stmt), db_(db) {}

    sqlite3_stmt* stmt_ = nullptr;
    sqlite3* db_ = nullptr;
    bool failed_ = false;
    int lastCode_ = 0;
};

// An open SQLite connection: WAL journal, foreign keys on, a busy time-out so background
// connections wait for the writer instead of failing, and a cache of prepared statements.
// A connection is used by one thread at a time.
class SqliteDatabase {
public:
    enum class Mode { readWriteCreate, readOnly };

    static StoreResult<std::unique_ptr<SqliteDatabase>> open(const QString& path, Mode mode = Mode::readWriteCreate);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    const QString& path() const { return path_; }
    sqlite3* handle() const { return db_; }

    // Runs fixed SQL without parameters (schema steps, pragmas, transaction control).
    StoreStatus exec(const char* sql);

    // A fresh statement for `sql`, or one with an error message when it does not prepare.
    StoreResult<SqliteStatement> prepare(const QString& sql);

    // A cached statement, reset and with bindings cleared, ready to bind. Owned by the
    // connection; null with `error` set when the SQL does not prepare.
    SqliteStatement* cached(const QString& sql, StoreError* error);

    int userVersion();
    StoreStatus setUserVersion(int version);
    qint64 changes() const;
    StoreError lastError() const;

private:
    SqliteDatabase(sqlite3* db, QString path) : db_(db), path_(std::move(path)) {}

    sqlite3* db_ = nullptr;
    QString path_;
    std::unordered_map<QString, std::unique_ptr<SqliteStatement>> cache_;
};

// Begin/commit/rollback on a connection, rolled back on scope exit unless committed.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    const StoreStatus& beginStatus() const { return begin_; }
    StoreStatus commit();

private:
    SqliteDatabase& db_;
    StoreStatus begin_;
    bool open_ = false;
};

}  // namespace murvo
