/*
 * Wraps the SQLite C API for the rest of the store: open() configures a connection, and statements
 * prepared on it take values through bind(), run with step() and hand rows back through the column
 * readers. Failures are returned as StoreError values. Statements keep the raw connection handle,
 * so they are to be used only while the database object lives. Transactions are plain BEGIN,
 * COMMIT and ROLLBACK run through exec() on the same connection.
 */
#include "data/SqliteDatabase.h"

#include "data/TextSearch.h"

#include <QDateTime>

#include <sqlite3.h>

namespace murvo {

namespace {

// Call this before anything else runs on the connection, since sqlite3_errmsg() describes the
// latest call. The mask keeps the primary code: an extended 2067 becomes 19. Without a connection
// the text comes from the code alone.
StoreError errorOf(sqlite3* db, int code) {
    return StoreError{code & 0xff, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code))};
}

// murvo_contains(text, needle): the history and dictionary searches. The folded needle is
// kept as auxiliary data so each statement folds it once, not once per row.
void containsFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // NULL on either side counts as no match, so the function yields 0 instead of SQL's usual
    // NULL.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    QString folded;
    const QString* needle = static_cast<const QString*>(sqlite3_get_auxdata(ctx, 1));
    if (!needle) {
        const auto* raw = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
        folded = foldForSearch(QString::fromUtf8(raw, sqlite3_value_bytes(argv[1])));
        // Points at the local copy, not the one handed over below: SQLite may discard auxiliary
        // data at once, even inside sqlite3_set_auxdata().
        needle = &folded;
        sqlite3_set_auxdata(ctx, 1, new QString(folded), [](void* p) { delete static_cast<QString*>(p); });
    }
    // The text pointer is fetched first, because that call may convert the value to UTF-8 and so
    // change the byte count.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    sqlite3_result_int(ctx, searchMatches(QByteArrayView(text, sqlite3_value_bytes(argv[0])), *needle) ? 1 : 0);
}

}  // namespace

// --- SqliteStatement

SqliteStatement::~SqliteStatement() {
    if (stmt_) sqlite3_finalize(stmt_);
}

// Nulling the source keeps the two destructors from finalizing one statement twice.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), db_(other.db_), failed_(other.failed_), lastCode_(other.lastCode_) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        if (stmt_) sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
        db_ = other.db_;
        failed_ = other.failed_;
        lastCode_ = other.lastCode_;
    }
    return *this;
}

void SqliteStatement::bind(int position, const QVariant& value) {
    if (value.typeId() == QMetaType::QByteArray) {
        // An empty blob stays an empty blob (a null QByteArray would otherwise bind NULL).
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT has SQLite copy the bytes during the call, as `bytes` is gone once the
        // block ends.
        sqlite3_bind_blob64(stmt_, position, bytes.isEmpty() ? "" : bytes.constData(),
                            static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(stmt_, position);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(stmt_, position, value.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(stmt_, position, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt_, position, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob64(stmt_, position, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDateTime:
        sqlite3_bind_int64(stmt_, position, value.toDateTime().toMSecsSinceEpoch());
        break;
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        sqlite3_bind_text64(stmt_, position, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                            SQLITE_UTF8);
        break;
    }
    }
}

void SqliteStatement::bindAll(const QVariantList& values, int firstPosition) {
    for (int i = 0; i < values.size(); ++i) bind(firstPosition + i, values[i]);
}

// False means either finished or failed, so a loop over rows has to check failed() afterwards.
bool SqliteStatement::step() {
    lastCode_ = sqlite3_step(stmt_);
    if (lastCode_ == SQLITE_ROW) return true;
    if (lastCode_ != SQLITE_DONE) failed_ = true;
    return false;
}

StoreError SqliteStatement::error() const { return errorOf(db_, lastCode_); }

void SqliteStatement::reset() {
    sqlite3_reset(stmt_);
    // sqlite3_reset() keeps the old bindings, so they are cleared separately; a parameter not
    // bound again then reads as NULL.
    sqlite3_clear_bindings(stmt_);
    failed_ = false;
    lastCode_ = 0;
}

int SqliteStatement::columnCount() const { return sqlite3_column_count(stmt_); }
bool SqliteStatement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
qint64 SqliteStatement::int64(int column) const { return sqlite3_column_int64(stmt_, column); }
double SqliteStatement::real(int column) const { return sqlite3_column_double(stmt_, column); }

QString SqliteStatement::text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return QString::fromUtf8(p, sqlite3_column_bytes(stmt_, column));
}

QByteArray SqliteStatement::blob(int column) const {
    // SQLite returns a null pointer for a zero-length blob, which becomes a null QByteArray;
    // bind() writes that back as an empty blob.
    const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    return QByteArray(p, sqlite3_column_bytes(stmt_, column));
}

// Chosen by the type stored in this row, not the column's declared type. Bools written by bind()
// come back as 0 or 1 and dates as milliseconds.
QVariant SqliteStatement::value(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(int64(column));
    case SQLITE_FLOAT:
        return real(column);
    case SQLITE_BLOB:
        return blob(column);
    default:
        return text(column);
    }
}

// --- SqliteDatabase

StoreResult<std::unique_ptr<SqliteDatabase>> SqliteDatabase::open(const QString& path, Mode mode) {
    sqlite3* db = nullptr;
    const int flags = (mode == Mode::readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                      SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // Read before closing, since the message belongs to the handle; a failed open usually
        // still yields one to close.
        StoreError error = errorOf(db, rc);
        sqlite3_close_v2(db);
        return error;
    }
    // Owned from here on, so each early return below closes the connection.
    std::unique_ptr<SqliteDatabase> database(new SqliteDatabase(db, path));
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_timeout(db, 5000);
    if (mode != Mode::readOnly) {
        // WAL lets background readers run while the main connection writes.
        if (auto status = database->exec("PRAGMA journal_mode=WAL"); !status) return status.error();
        if (auto status = database->exec("PRAGMA synchronous=NORMAL"); !status) return status.error();
    }
    // SQLite keeps this setting per connection, not in the file, so it is set on every open.
    if (auto status = database->exec("PRAGMA foreign_keys=ON"); !status) return status.error();
    sqlite3_create_function_v2(db, "murvo_contains", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, containsFunction,
                               nullptr, nullptr, nullptr);
    return database;
}

SqliteDatabase::~SqliteDatabase() {
    // Cached statements go first: the member would otherwise be destroyed after the connection had
    // been closed.
    cache_.clear();
    sqlite3_close_v2(db_);
}

StoreStatus SqliteDatabase::exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return {};
    StoreError error{rc & 0xff, message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc))};
    sqlite3_free(message);
    return error;
}

StoreResult<SqliteStatement> SqliteDatabase::prepare(const QString& sql) {
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) return errorOf(db_, rc);
    return SqliteStatement(stmt, db_);
}

// One statement exists per SQL text, so asking again for the same text resets a read still in
// progress; nested loops over one query need prepare().
SqliteStatement* SqliteDatabase::cached(const QString& sql, StoreError* error) {
    auto it = cache_.find(sql);
    if (it != cache_.end()) {
        it->second->reset();
        return it->second.get();
    }
    auto prepared = prepare(sql);
    if (!prepared) {
        if (error) *error = prepared.error();
        return nullptr;
    }
    auto owned = std::make_unique<SqliteStatement>(std::move(*prepared));
    auto* raw = owned.get();
    cache_.emplace(sql, std::move(owned));
    return raw;
}

int SqliteDatabase::userVersion() {
    auto stmt = prepare(QStringLiteral("PRAGMA user_version"));
    // -1 marks a failed read; a new database reports 0.
    if (!stmt || !stmt->step()) return -1;
    return static_cast<int>(stmt->int64(0));
}

StoreStatus SqliteDatabase::setUserVersion(int version) {
    // PRAGMA takes no parameters; the value is our own integer.
    return exec(QStringLiteral("PRAGMA user_version=%1").arg(version).toUtf8().constData());
}

qint64 SqliteDatabase::changes() const { return sqlite3_changes64(db_); }

StoreError SqliteDatabase::lastError() const { return errorOf(db_, sqlite3_errcode(db_)); }

// --- SqliteTransaction

SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db) {
    // IMMEDIATE takes the write lock now, so a busy store fails here, before any change.
    begin_ = db_.exec("BEGIN IMMEDIATE");
    // A BEGIN inside a running transaction fails and leaves this false, so the destructor does not
    // roll back the outer one.
    open_ = begin_.ok();
}

SqliteTransaction::~SqliteTransaction() {
    if (open_) db_.exec("ROLLBACK");
}

StoreStatus SqliteTransaction::commit() {
    // A failed begin is returned again here, so a caller that skipped beginStatus() still learns
    // of it.
    if (!open_) return begin_.ok() ? StoreStatus(StoreError{0, QStringLiteral("transaction already ended")}) : begin_;
    auto status = db_.exec("COMMIT");
    // A failed COMMIT, such as a busy one, leaves the transaction open for another try or for the
    // destructor's rollback.
    if (status) open_ = false;
    return status;
}

}  // namespace murvo
