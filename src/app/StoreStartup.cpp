/*
 * Decides where the model store lives, brings an older store to that place and opens it, setting a
 * damaged one aside. The expected order is makeStoreURL, migrateDefaultStore, openStore: opening
 * with checkStoreWithSqlite creates a missing file, and migration gives up once something is at
 * the new path. Moves of a store go through moveTogether, which treats the main file and its
 * companions as one unit, and set-aside names come from unusedName. Failures travel back as a
 * StoreOpenResult or end in the log.
 */
#include "app/StoreStartup.h"

#include "data/UiLocalization.h"

#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <vector>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "MurvoApp")

constexpr char kBundleIdentifier[] = "ai.murvo.app";
constexpr char kStoreFileName[] = "murvo.store";
constexpr char kLegacyStoreFileName[] = "default.store";

// Used when no mover is injected. QFile::rename does not overwrite an existing file, so a taken
// destination is reported as a failure.
bool defaultMove(const QString& from, const QString& to, QString* error) {
    QFile file(from);
    if (file.rename(to)) return true;
    if (error) *error = file.errorString();
    return false;
}

bool fileExists(const QString& path) {
    // A dangling link still occupies the name.
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// Keeps the order of `suffixes`, so two lists built from the same suffixes pair up index by index,
// as moveTogether needs.
QStringList withSuffixes(const QString& path, const QStringList& suffixes) {
    QStringList paths;
    for (const auto& suffix : suffixes) paths << path + suffix;
    return paths;
}

// Extended result codes keep the primary code in the low byte, so it is masked out first:
// SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff gives 11, SQLITE_CORRUPT.
bool isDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Must run before the connection is closed, because the message is read from it. SQLite can leave
// no handle at all when opening fails for lack of memory; the text then comes from the code alone.
StoreOpenResult sqliteFailure(sqlite3* db, int code, const QString& path) {
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    const QString error = QStringLiteral("%1 (%2)").arg(message, QFileInfo(path).fileName());
    return {isDamageCode(code) ? StoreOpenResult::Status::Damaged : StoreOpenResult::Status::Failed, error};
}

}  // namespace

namespace {

// Runs `sql` to its end; a row of `quick_check` other than "ok" is damage.
StoreOpenResult runCheck(sqlite3* db, const char* sql, const QString& path) {
    StoreOpenResult result = StoreOpenResult::opened();
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        result = sqliteFailure(db, rc, path);
    } else {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            // Rows without columns carry no verdict. The same loop also runs BEGIN IMMEDIATE and
            // ROLLBACK, which return no rows and go straight to SQLITE_DONE.
            if (sqlite3_column_count(statement) == 0) continue;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const QString verdict = QString::fromUtf8(text ? text : "");
            if (verdict != QLatin1String("ok")) {
                result = {StoreOpenResult::Status::Damaged,
                          QStringLiteral("integrity check failed: %1 (%2)").arg(verdict, QFileInfo(path).fileName())};
                // Leaves rc at SQLITE_ROW, which the test after the loop lets through, so the
                // Damaged result is not overwritten by a generic failure.
                break;
            }
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) result = sqliteFailure(db, rc, path);
    }
    // Also reached when preparing failed; the statement is then still null, and finalizing null
    // does nothing.
    sqlite3_finalize(statement);
    return result;
}

StoreOpenResult checkWith(const QString& path, int flags, const std::vector<const char*>& statements) {
    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(file.constData(), &db, flags, nullptr);
    // A failed open usually still hands back a connection that has to be closed, after its error
    // text has been taken.
    if (rc != SQLITE_OK) {
        auto result = sqliteFailure(db, rc, path);
        sqlite3_close(db);
        return result;
    }
    sqlite3_extended_result_codes(db, 1);
    // Another process may hold the store briefly; a lock that outlasts this is a failure.
    sqlite3_busy_timeout(db, 2000);
    StoreOpenResult result = StoreOpenResult::opened();
    // All statements share one connection, so a ROLLBACK can end the transaction that BEGIN
    // IMMEDIATE started. The first result other than Opened stops the run and is returned.
    for (const char* sql : statements) {
        result = runCheck(db, sql, path);
        if (result.status != StoreOpenResult::Status::Opened) break;
    }
    sqlite3_close(db);
    return result;
}

}  // namespace

StoreOpenResult checkStoreWithSqlite(const QString& path) {
    if (fileExists(path)) {
        // Read-only first: a writable connection deletes the write-ahead log of a file
        // whose header it cannot read, and that log must move aside with the file.
        auto readOnly = checkWith(path, SQLITE_OPEN_READONLY, {"PRAGMA quick_check"});
        // Damage and plain failures both end here, before a writable connection exists. openStore
        // therefore finds the companion files of a damaged store still in place.
        if (readOnly.status != StoreOpenResult::Status::Opened) return readOnly;
        // Then whether the program can write it (locks, permissions, a full disk).
        return checkWith(path, SQLITE_OPEN_READWRITE, {"BEGIN IMMEDIATE", "ROLLBACK"});
    }
    // Nothing holds the name, so SQLite may create the file. A dangling link counts as existing
    // and takes the branch above, where SQLITE_OPEN_CREATE is not set.
    return checkWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, {"PRAGMA quick_check"});
}

// The empty suffix stands for the main file. Code that handles companions alone has to skip it, as
// the orphan search in migrateDefaultStore does.
const QStringList& StoreStartup::companionSuffixes() {
    // "-journal" holds what is needed to undo a half-written transaction, so it belongs to
    // its file as much as the write-ahead log does.
    static const QStringList suffixes{QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                      QStringLiteral("-journal")};
    return suffixes;
}

StoreStartup::StoreStartup(QString dataHome, Clock& clock, FileMover mover)
    : dataHome_(std::move(dataHome)), clock_(clock), mover_(mover ? std::move(mover) : FileMover(defaultMove)) {}

QString StoreStartup::makeStoreURL() const {
    const QString folder = dataHome_ + QLatin1Char('/') + QLatin1String(kBundleIdentifier);
    // Owner-only permissions are set just on a folder created by this call; an existing one keeps
    // what it has. The path is returned even if creation failed, so that problem shows up when the
    // store is opened.
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder)) {
        // Dictation history is private to the user.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return folder + QLatin1Char('/') + QLatin1String(kStoreFileName);
}

QString StoreStartup::legacyStorePath() const {
    return dataHome_ + QLatin1Char('/') + QLatin1String(kLegacyStoreFileName);
}

// A file that cannot be opened or queried counts as having no table, so it is not migrated. The
// test is for the table, not its rows: an empty one still returns true.
bool StoreStartup::legacyStoreHasDictationTable(const QString& path) {
    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    bool found = false;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' AND name='ZDICTATIONRECORD'", -1,
                           &statement, nullptr) == SQLITE_OK) {
        found = sqlite3_step(statement) == SQLITE_ROW;
    }
    // The statement has to go before the connection, since sqlite3_close refuses to close while a
    // prepared statement is left.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return found;
}

void StoreStartup::migrateDefaultStore(const QString& storePath) const {
    // Makes the migration happen once: after a successful move the new path is taken. Even a
    // dangling link there stops it.
    if (fileExists(storePath)) return;
    const QString legacy = legacyStorePath();
    if (!QFileInfo(legacy).isFile()) return;
    if (!legacyStoreHasDictationTable(legacy)) return;

    // Companion files at the new place without their main file belong to no store; left
    // there, SQLite would take them for the moved store's own.
    QStringList orphans;
    for (const auto& suffix : companionSuffixes()) {
        // The main file is already known to be absent, so the empty suffix is skipped. A lone
        // "murvo.store-wal" is collected as "-wal" and later becomes
        // "murvo.store.orphaned-<stamp>-wal".
        if (!suffix.isEmpty() && fileExists(storePath + suffix)) orphans << suffix;
    }
    if (!orphans.isEmpty()) {
        const QString aside = unusedName(storePath + QStringLiteral(".orphaned-"));
        QString error;
        if (!moveTogether(withSuffixes(storePath, orphans), withSuffixes(aside, orphans), &error)) {
            qCCritical(lc()).noquote() << "Could not move default.store: stray" << orphans.join(QLatin1Char(','))
                                       << "files are in the way:" << error;
            // Going on would pair the moved store with a foreign log, so the older store stays
            // where it is and a later call can try again.
            return;
        }
        qCWarning(lc()).noquote() << "Moved stray" << orphans.join(QLatin1Char(',')) << "files of murvo.store aside to"
                                  << QFileInfo(aside).fileName();
    }

    QStringList present;
    for (const auto& suffix : companionSuffixes()) {
        if (fileExists(legacy + suffix)) present << suffix;
    }
    QString error;
    if (!moveTogether(withSuffixes(legacy, present), withSuffixes(storePath, present), &error)) {
        qCCritical(lc()).noquote() << "Could not move default.store to murvo.store; left it in place:" << error;
        return;
    }
    qCInfo(lc()).noquote() << "Moved the older store default.store to murvo.store";
}

StoreOpenResult StoreStartup::openStore(const QString& storePath, const StoreOpener& opener) const {
    StoreOpenResult result = opener(storePath);
    // A merely locked or unwritable store is returned untouched. Moving it aside would replace
    // possibly good data with an empty store.
    if (result.status != StoreOpenResult::Status::Damaged) return result;

    QStringList present;
    for (const auto& suffix : companionSuffixes()) {
        if (fileExists(storePath + suffix)) present << suffix;
    }
    const QString aside = unusedName(storePath + QStringLiteral(".corrupt-"));
    QString error;
    if (!moveTogether(withSuffixes(storePath, present), withSuffixes(aside, present), &error)) {
        // Reported as Failed, with setAside left empty, because no fresh store was opened and the
        // files that could be put back are at their old path.
        return {StoreOpenResult::Status::Failed,
                QStringLiteral("%1; moving it aside failed: %2").arg(result.error, error)};
    }
    qCCritical(lc()).noquote() << "The model store is damaged (" + result.error + "); moved it aside to"
                               << QFileInfo(aside).fileName() << "and started a fresh store";

    StoreOpenResult fresh = opener(storePath);
    // Only one replacement is tried. A second Damaged becomes Failed, so the caller does not take
    // it for something still to be set aside, while setAside still tells where the old data went.
    if (fresh.status == StoreOpenResult::Status::Damaged) fresh.status = StoreOpenResult::Status::Failed;
    fresh.setAside = aside;
    return fresh;
}

// Both lists must have the same length, since they are paired by index. On failure `error` names
// the source file and the reason; it may be null.
bool StoreStartup::moveTogether(const QStringList& sources, const QStringList& destinations, QString* error) const {
    for (qsizetype i = 0; i < sources.size(); ++i) {
        QString reason;
        // Checked here as well as in the default mover, because an injected mover may not refuse
        // to overwrite.
        if (fileExists(destinations[i])) {
            reason = QStringLiteral("%1 already exists").arg(QFileInfo(destinations[i]).fileName());
        } else if (mover_(sources[i], destinations[i], &reason)) {
            continue;
        }
        if (error) *error = QStringLiteral("%1: %2").arg(QFileInfo(sources[i]).fileName(), reason);
        // Put back what already moved, newest first, so the files stay together.
        for (qsizetype j = i - 1; j >= 0; --j) {
            QString undoError;
            if (!mover_(destinations[j], sources[j], &undoError)) {
                qCCritical(lc()).noquote() << "Could not move" << QFileInfo(destinations[j]).fileName() << "back to"
                                           << sources[j] << ":" << undoError;
            }
        }
        return false;
    }
    return true;
}

// A name counts as free only if neither it nor any companion name is taken, so a set moved there
// cannot collide. The first try is the UTC stamp alone; the next ones append "-2", "-3" and so on.
QString StoreStartup::unusedName(const QString& base) const {
    const QString stamp = clock_.wallNow().toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int attempt = 1;; ++attempt) {
        const QString candidate = attempt == 1 ? base + stamp : QStringLiteral("%1%2-%3").arg(base, stamp).arg(attempt);
        bool taken = false;
        for (const auto& suffix : companionSuffixes()) taken = taken || fileExists(candidate + suffix);
        if (!taken) return candidate;
    }
}

QString damagedStoreNotice(const QString& setAside) {
    return uiText("Murvo Voice 的資料檔已損壞，已改用新的空白資料檔。舊的資料檔保留在：") + QStringLiteral("\n") +
           QDir::toNativeSeparators(setAside);
}

QString storeFailureNotice(const QString& storePath, const QString& fatalError) {
    // Shows the folder rather than the file, because SQLite also creates its companion files there
    // and needs to write to it.
    return uiText("Murvo Voice 無法開啟它的資料檔，必須結束。請確認這個資料夾存在且可以寫入：") + QStringLiteral("\n") +
           QDir::toNativeSeparators(QFileInfo(storePath).absolutePath()) + QStringLiteral("\n\n") + fatalError;
}

}  // namespace murvo
