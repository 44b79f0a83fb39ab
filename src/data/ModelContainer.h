#pragma once

#include "data/ModelContext.h"
#include "data/SqliteDatabase.h"
#include "data/StoreResult.h"
#include "platform/Clock.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <vector>

namespace murvo {

// One SQLite connection and the contexts that work through it.
struct StoreConnection {
    std::unique_ptr<SqliteDatabase> db;
    std::vector<ModelContext*> contexts;
};

// The model store of the seven persistent models: one SQLite file with WAL, foreign keys
// on and the schema version in PRAGMA user_version. Owns the main connection and the
// main context; background contexts get connections of their own. Lives on the main
// thread; makeBackgroundContext() may be called from any thread.
//
// Nothing pending is lost at exit: at QCoreApplication::aboutToQuit and when the container
// is destroyed, every main-thread context saves what it has not saved yet.
class ModelContainer : public QObject {
    Q_OBJECT
public:
    // Schema version this build writes; an older store is migrated step by step on open.
    static int schemaVersion();

    // $XDG_DATA_HOME/ai.murvo.app/murvo.store; the folder is created (errors ignored).
    static QString defaultStorePath();

    // Opens (or creates) the store at `path` and brings its schema up to date. Fails on a
    // file that is not a store, a store written by a newer build, or a failed migration.
    static StoreResult<std::unique_ptr<ModelContainer>> open(const QString& path, Clock& clock = defaultClock());

    ~ModelContainer() override;

    const QString& path() const { return path_; }
    ModelContext& mainContext() { return *mainContext_; }

    // A context of its own for one main-thread job, on the main connection (see ModelContext).
    std::unique_ptr<ModelContext> makeJobContext();
    // A context with its own connection, for use on one background thread. Rows cross
    // between contexts by PersistentIdentifier.
    StoreResult<std::unique_ptr<ModelContext>> makeBackgroundContext() const;

    // Saves every main-thread context that has pending changes; returns the first failure.
    StoreStatus savePendingChanges();

    // How long the main context waits after a change before it saves by itself.
    std::chrono::milliseconds autosaveDelay() const { return autosaveDelay_; }
    void setAutosaveDelay(std::chrono::milliseconds delay) { autosaveDelay_ = delay; }
    Clock& clock() const { return clock_; }

signals:
    // A main-thread context saved; lists and counts shown from the store may have changed.
    void didSave();

private:
    friend class ModelContext;
    ModelContainer(QString path, std::shared_ptr<StoreConnection> connection, Clock& clock);

    QString path_;
    std::shared_ptr<StoreConnection> connection_;
    Clock& clock_;
    std::unique_ptr<ModelContext> mainContext_;
    std::chrono::milliseconds autosaveDelay_{1000};
};

}  // namespace murvo
