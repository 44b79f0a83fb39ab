#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace murvo {

// A database error carrying SQLite's message.
class SqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One value bound to a statement parameter: null, integer, real or text.
using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// One prepared statement; values are always bound, never spliced into the SQL text.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bind(int index, const SqlValue& value);
    SqliteStatement& bindAll(const std::vector<SqlValue>& values);

    // Advances to the next row; false when the statement is done.
    bool step();
    void reset();

    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    std::optional<std::string> optionalText(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// An open database file. Not thread-safe: owners serialise access.
class Sqlite {
public:
    explicit Sqlite(const std::string& path);
    ~Sqlite();
    Sqlite(const Sqlite&) = delete;
    Sqlite& operator=(const Sqlite&) = delete;

    // Runs a script of fixed statements (schema set-up); no outside values go through here.
    void execScript(const char* sql);
    // Runs one statement with bound values and discards any rows.
    void run(std::string_view sql, const std::vector<SqlValue>& values = {});
    SqliteStatement prepare(std::string_view sql) { return SqliteStatement(db_, sql); }

    int userVersion();
    void setUserVersion(int version);

private:
    sqlite3* db_ = nullptr;
};

// Begins a transaction and rolls it back unless commit() was called.
class SqliteTransaction {
public:
    explicit SqliteTransaction(Sqlite& db);
    ~SqliteTransaction();
    void commit();

private:
    Sqlite& db_;
    bool done_ = false;
};

}  // namespace murvo
