#pragma once

#include "platform/Clock.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace murvo {

// What opening the model store came to.
struct StoreOpenResult {
    enum class Status {
        Opened,
        // The file is not a database or is corrupt: nothing at this path can be used.
        Damaged,
        // Anything else (locked, no permission, disk full, ...): the file may be fine.
        Failed,
    };
    Status status = Status::Failed;
    QString error;
    // Where a damaged store was set aside before a fresh one was opened; empty otherwise.
    QString setAside;

    static StoreOpenResult opened() { return {Status::Opened, {}, {}}; }
};

// What the user is told, in the interface language: a damaged store was set aside (once, at the
// start that did it), or the store cannot be opened at all and the program must end.
QString damagedStoreNotice(const QString& setAside);
QString storeFailureNotice(const QString& storePath, const QString& fatalError);

// Opens (creating when missing) the store at a path and says whether it is usable.
using StoreOpener = std::function<StoreOpenResult(const QString& path)>;

// The opener used until the store itself takes over: opens the file with SQLite and runs
// "PRAGMA quick_check", which reads enough of it to tell a damaged file from other failures.
StoreOpenResult checkStoreWithSqlite(const QString& path);

// Where the model store lives, the one-time move of the store an older build kept
// elsewhere, and the handling of a damaged store. `dataHome` is $XDG_DATA_HOME.
class StoreStartup {
public:
    // Moves one file; false with a reason when it did not move. Injected by tests.
    using FileMover = std::function<bool(const QString& from, const QString& to, QString* error)>;

    // The files SQLite may keep beside a store: the main file first.
    static const QStringList& companionSuffixes();

    StoreStartup(QString dataHome, Clock& clock, FileMover mover = {});

    // "<dataHome>/ai.murvo.app/murvo.store"; creates the folder (user-only) when missing.
    QString makeStoreURL() const;

    // Where an older build kept its store: "<dataHome>/default.store".
    QString legacyStorePath() const;

    // Moves the older store (with every companion file that exists) to `storePath`, once:
    // only when nothing is at `storePath` yet and the older file holds dictation records.
    // All of its files move or none does, so no committed data is split from its file.
    void migrateDefaultStore(const QString& storePath) const;

    // True when the SQLite file at `path` has the dictation-record table.
    static bool legacyStoreHasDictationTable(const QString& path);

    // Opens the store. A damaged store is moved aside under a time-stamped name (with its
    // companions) and a fresh one is opened in its place; the result is that of the last try.
    StoreOpenResult openStore(const QString& storePath, const StoreOpener& opener) const;

private:
    bool moveTogether(const QStringList& sources, const QStringList& destinations, QString* error) const;
    QString unusedName(const QString& base) const;

    QString dataHome_;
    Clock& clock_;
    FileMover mover_;
};

}  // namespace murvo
