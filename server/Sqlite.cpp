/*
 * Wraps the SQLite C API so that handles are released by destructors and failures surface as
 * SqliteError. Sqlite owns the connection, SqliteStatement owns one prepared statement on it, and
 * SqliteTransaction rolls back unless commit() succeeded. Statements and transactions must end
 * before their Sqlite does, because they keep using its connection.
 */
#include "Sqlite.h"

namespace murvo {

namespace {

[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    throw SqliteError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

// Only the first statement in `sql` is compiled, as no tail pointer is requested; execScript()
// runs several. A failed prepare leaves nothing to finalize.
SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
        fail(db, "prepare");
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement& SqliteStatement::bind(int index, const SqlValue& value) {
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(value)) {
        rc = sqlite3_bind_null(stmt_, index);
    } else if (auto* i = std::get_if<std::int64_t>(&value)) {
        rc = sqlite3_bind_int64(stmt_, index, *i);
    } else if (auto* d = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(stmt_, index, *d);
    } else {
        const auto& s = std::get<std::string>(value);
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's value may be gone before
        // step() runs.
        rc = sqlite3_bind_text(stmt_, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) fail(db_, "bind");
    return *this;
}

SqliteStatement& SqliteStatement::bindAll(const std::vector<SqlValue>& values) {
    // SQLite numbers parameters from 1, so values[0] goes to parameter 1.
    for (size_t i = 0; i < values.size(); ++i) bind(static_cast<int>(i) + 1, values[i]);
    return *this;
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(db_, "step");
}

void SqliteStatement::reset() {
    sqlite3_reset(stmt_);
    // A reset alone keeps the old bindings, which would carry over into the next run.
    sqlite3_clear_bindings(stmt_);
}

bool SqliteStatement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::int64_t SqliteStatement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

double SqliteStatement::real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string SqliteStatement::text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The byte count is read after the text call, so it measures the UTF-8 form, and it preserves
    // embedded zero bytes. NULL becomes an empty string; optionalText() tells the two apart.
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

std::optional<std::string> SqliteStatement::optionalText(int column) const {
    if (isNull(column)) return std::nullopt;
    return text(column);
}

Sqlite::Sqlite(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually supplies a handle even when opening fails. The message is copied first
        // because closing invalidates it.
        const std::string message = "open " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(message);
    }
    sqlite3_busy_timeout(db_, 5000);
    // Foreign key enforcement belongs to the connection, so it is set on each open.
    execScript("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;");
}

Sqlite::~Sqlite() { sqlite3_close(db_); }

void Sqlite::execScript(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "exec failed";
        sqlite3_free(error);
        throw SqliteError(message);
    }
}

void Sqlite::run(std::string_view sql, const std::vector<SqlValue>& values) {
    auto statement = prepare(sql);
    statement.bindAll(values);
    // Steps to the end so the statement completes; any rows are discarded.
    while (statement.step()) {
    }
}

int Sqlite::userVersion() {
    auto statement = prepare("PRAGMA user_version");
    return statement.step() ? static_cast<int>(statement.integer(0)) : 0;
}

void Sqlite::setUserVersion(int version) {
    // PRAGMA takes no bound parameters; the value is our own integer.
    execScript(("PRAGMA user_version=" + std::to_string(version)).c_str());
}

// IMMEDIATE takes the write lock now, so contention shows here rather than at a later write.
// SQLite does not nest BEGIN, so a second transaction on the same connection throws.
SqliteTransaction::SqliteTransaction(Sqlite& db) : db_(db) { db_.execScript("BEGIN IMMEDIATE"); }

SqliteTransaction::~SqliteTransaction() {
    if (!done_) {
        // An exception leaving a destructor would end the program, so a failed rollback is
        // swallowed.
        try {
            db_.execScript("ROLLBACK");
        } catch (...) {
        }
    }
}

void SqliteTransaction::commit() {
    db_.execScript("COMMIT");
    // Set only after COMMIT succeeds, so if it throws the destructor still rolls back.
    done_ = true;
}

}  // namespace murvo
