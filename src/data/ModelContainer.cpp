#include "data/ModelContainer.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "ModelContainer")

// Schema steps, oldest first; step i brings user_version from i to i + 1. A released step
// is never edited: changes go into a new step at the end.
//
// Audio bytes live in DictationRecordAudio, a table beside the records rather than in
// their rows or in loose files: pages of history then read no audio at all, the bytes are
// written and deleted in the same transaction as their record (the foreign key cascades),
// so no orphan file or dangling reference can survive a crash, and the store stays one
// file set to move or back up.
const char* const kSchemaSteps[] = {
    R"sql(
CREATE TABLE DictationRecord (
    pk INTEGER PRIMARY KEY,
    timestamp INTEGER NOT NULL,
    rawTranscript TEXT NOT NULL,
    polishedText TEXT NOT NULL,
    durationSeconds REAL NOT NULL,
    characterCount INTEGER NOT NULL,
    sourceApp TEXT,
    modeName TEXT,
    userEmail TEXT
);
CREATE INDEX DictationRecord_timestamp ON DictationRecord(timestamp);
CREATE INDEX DictationRecord_userEmail_timestamp ON DictationRecord(userEmail, timestamp);
CREATE TABLE DictationRecordAudio (
    record INTEGER PRIMARY KEY REFERENCES DictationRecord(pk) ON DELETE CASCADE,
    audioData BLOB,
    sttData BLOB
);
CREATE TABLE DictionaryWord (
    pk INTEGER PRIMARY KEY,
    word TEXT NOT NULL UNIQUE,
    category TEXT,
    isAutoDetected INTEGER NOT NULL,
    createdAt INTEGER NOT NULL,
    updatedAt INTEGER NOT NULL
);
CREATE TABLE DictationMode (
    pk INTEGER PRIMARY KEY,
    id TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL,
    customInstructions TEXT NOT NULL,
    languageCode TEXT,
    outputLanguage TEXT,
    isDefault INTEGER NOT NULL,
    sortOrder INTEGER NOT NULL,
    createdAt INTEGER NOT NULL,
    updatedAt INTEGER NOT NULL,
    iconName TEXT,
    isEnabled INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE AppBinding (
    pk INTEGER PRIMARY KEY,
    bundleID TEXT NOT NULL,
    displayName TEXT NOT NULL,
    mode INTEGER REFERENCES DictationMode(pk) ON DELETE CASCADE
);
CREATE INDEX AppBinding_mode ON AppBinding(mode);
CREATE TABLE URLBinding (
    pk INTEGER PRIMARY KEY,
    pattern TEXT NOT NULL,
    mode INTEGER REFERENCES DictationMode(pk) ON DELETE CASCADE
);
CREATE INDEX URLBinding_mode ON URLBinding(mode);
CREATE TABLE DictionaryCategoryMeta (
    pk INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    originalName TEXT,
    icon TEXT NOT NULL,
    isDeleted INTEGER NOT NULL DEFAULT 0,
    updatedAt INTEGER NOT NULL
);
CREATE TABLE DailyUsageSummary (
    pk INTEGER PRIMARY KEY,
    day INTEGER NOT NULL,
    userEmail TEXT,
    characterCount INTEGER NOT NULL,
    durationSeconds REAL NOT NULL,
    recordCount INTEGER NOT NULL
);
CREATE INDEX DailyUsageSummary_day ON DailyUsageSummary(day, userEmail);
)sql",
    // A dictation whose processing failed or was cut off keeps its record and audio, with the
    // reason, so it can be processed again from the history. Null for every finished one.
    R"sql(
ALTER TABLE DictationRecord ADD COLUMN failureReason TEXT;
)sql",
};

StoreStatus migrate(SqliteDatabase& db) {
    const int stored = db.userVersion();
    if (stored < 0) return db.lastError();
    const int target = ModelContainer::schemaVersion();
    if (stored > target) {
        return StoreError{0, QStringLiteral("the store has schema version %1, newer than this build's %2").arg(stored).arg(target)};
    }
    for (int version = stored; version < target; ++version) {
        SqliteTransaction transaction(db);
        if (!transaction.beginStatus()) return transaction.beginStatus();
        if (auto status = db.exec(kSchemaSteps[version]); !status) return status;
        if (auto status = db.setUserVersion(version + 1); !status) return status;
        if (auto status = transaction.commit(); !status) return status;
        qCInfo(lc()) << "Store schema migrated to version" << version + 1;
    }
    return {};
}

}  // namespace

int ModelContainer::schemaVersion() { return static_cast<int>(std::size(kSchemaSteps)); }

QString ModelContainer::defaultStorePath() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/ai.murvo.app");
    QDir().mkpath(dir);
    return dir + QStringLiteral("/murvo.store");
}

StoreResult<std::unique_ptr<ModelContainer>> ModelContainer::open(const QString& path, Clock& clock) {
    auto db = SqliteDatabase::open(path);
    if (!db) return db.error();
    if (auto status = migrate(**db); !status) return status.error();
    auto connection = std::make_shared<StoreConnection>();
    connection->db = std::move(*db);
    return std::unique_ptr<ModelContainer>(new ModelContainer(path, std::move(connection), clock));
}

ModelContainer::ModelContainer(QString path, std::shared_ptr<StoreConnection> connection, Clock& clock)
    : path_(std::move(path)), connection_(std::move(connection)), clock_(clock) {
    mainContext_.reset(new ModelContext(ModelContext::Kind::main, connection_, this));
    if (auto* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { savePendingChanges(); });
    }
}

ModelContainer::~ModelContainer() {
    savePendingChanges();
    // Job contexts that outlive the container can no longer reach it.
    for (auto* context : connection_->contexts) context->container_ = nullptr;
    mainContext_.reset();
}

std::unique_ptr<ModelContext> ModelContainer::makeJobContext() {
    return std::unique_ptr<ModelContext>(new ModelContext(ModelContext::Kind::job, connection_, this));
}

StoreResult<std::unique_ptr<ModelContext>> ModelContainer::makeBackgroundContext() const {
    auto db = SqliteDatabase::open(path_);
    if (!db) return db.error();
    auto connection = std::make_shared<StoreConnection>();
    connection->db = std::move(*db);
    return std::unique_ptr<ModelContext>(new ModelContext(ModelContext::Kind::background, std::move(connection), nullptr));
}

StoreStatus ModelContainer::savePendingChanges() {
    StoreStatus first;
    const auto contexts = connection_->contexts;
    for (auto* context : contexts) {
        if (!context->hasChanges()) continue;
        auto status = context->save();
        if (!status) {
            qCWarning(lc()) << "Saving pending changes failed:" << status.error().message;
            if (first) first = status;
        }
    }
    return first;
}

}  // namespace murvo
