/*
 * Turns rows into model objects and writes their changes back in one transaction. Fetches go
 * through materialize(), which reuses a live object found in registered_ or builds one with a
 * snapshot of its stored values. Inserts, changes and deletions wait in pending lists until save()
 * hands them to writePending() or rollback() drops them. After a successful save the other
 * contexts on the same connection merge the written and deleted rows, keeping their own pending
 * edits.
 */
#include "data/ModelContext.h"

#include "data/ModelContainer.h"
#include "data/SqliteDatabase.h"
#include "platform/Log.h"

#include <algorithm>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "ModelContext")

QString quoted(const char* name) { return QLatin1Char('"') + QLatin1String(name) + QLatin1Char('"'); }

QString columnList(const ModelSchema& schema) {
    QStringList names;
    for (const auto& column : schema.columns) names << quoted(column.name);
    return names.join(QStringLiteral(", "));
}

template <typename List, typename Object>
void eraseObject(List& list, const Object* object) {
    list.erase(std::remove_if(list.begin(), list.end(), [object](const auto& p) { return p.get() == object; }), list.end());
}

template <typename List, typename Object>
bool containsObject(const List& list, const Object* object) {
    return std::any_of(list.begin(), list.end(), [object](const auto& p) { return p.get() == object; });
}

}  // namespace

// --- PersistentModel

PersistentModel::~PersistentModel() = default;

int ModelSchema::columnIndex(const char* name) const {
    for (size_t i = 0; i < columns.size(); ++i) {
        if (qstrcmp(columns[i].name, name) == 0) return static_cast<int>(i);
    }
    return -1;
}

void PersistentModel::didChange() {
    if (context_) context_->noteChanged(*this);
}

// A new object (key 0) starts with loaded, empty slots, as no row can hold bytes for it; a stored
// one starts unloaded and reads on demand. The reference points into externals_, so a later set or
// refresh changes what it shows.
const std::optional<QByteArray>& PersistentModel::externalValue(int index) const {
    const size_t count = modelSchema().externalColumns.size();
    if (externals_.size() < count) externals_.resize(count, External{primaryKey_ == 0, false, std::nullopt});
    // Bytes not yet read are read through the owning context; an object whose context
    // is gone reads them as absent.
    if (!externals_[index].loaded && context_) context_->loadExternals(*this);
    return externals_[index].value;
}

void PersistentModel::setExternalValue(int index, std::optional<QByteArray> value) {
    const size_t count = modelSchema().externalColumns.size();
    if (externals_.size() < count) externals_.resize(count, External{primaryKey_ == 0, false, std::nullopt});
    auto& slot = externals_[index];
    // Equality can be judged only against loaded bytes; an unloaded slot is marked dirty even if
    // the store happens to hold the same bytes.
    if (slot.loaded && slot.value == value) return;
    slot = External{true, true, std::move(value)};
    didChange();
}

// --- ModelContext

ModelContext::ModelContext(Kind kind, std::shared_ptr<StoreConnection> connection, ModelContainer* container)
    : kind_(kind), connection_(std::move(connection)), container_(container) {
    // Main and job contexts are bound to the thread that makes them. A background one may be made
    // on one thread and used on another, so checkThread() binds it at first use.
    if (kind_ != Kind::background) thread_ = std::this_thread::get_id();
    connection_->contexts.push_back(this);
}

// The timer goes first, because its callback captures this. A failure of the last save is only
// logged, so whoever needs the outcome calls save() beforehand. Objects may outlive the context,
// so their back pointers are cleared.
ModelContext::~ModelContext() {
    autosaveTimer_.reset();
    if (hasChanges()) {
        if (auto status = save(); !status) {
            qCWarning(lc()) << "Pending changes could not be saved when the context closed:" << status.error().message;
        }
    }
    for (auto it = registered_.begin(); it != registered_.end(); ++it) {
        if (auto object = it.value().lock()) object->context_ = nullptr;
    }
    for (auto& object : inserted_) object->context_ = nullptr;
    auto& contexts = connection_->contexts;
    contexts.erase(std::remove(contexts.begin(), contexts.end(), this), contexts.end());
}

SqliteDatabase& ModelContext::db() const { return *connection_->db; }

// Binds an unbound context to the calling thread, then asserts. Q_ASSERT_X vanishes in builds with
// QT_NO_DEBUG, where a call from the wrong thread goes unreported.
void ModelContext::checkThread() const {
    if (thread_ == std::thread::id()) thread_ = std::this_thread::get_id();
    Q_ASSERT_X(thread_ == std::this_thread::get_id(), "ModelContext", "used on a thread other than its own");
}

namespace {

// Rows deleted in a context but not yet saved are left out of its fetches and counts.
void appendExclusions(const ModelSchema& schema, const std::vector<Ptr<PersistentModel>>& deleted,
                      const std::vector<std::tuple<const ModelSchema*, QString, QVariantList>>& bulk, QString& sql,
                      QVariantList& bindings) {
    QStringList keys;
    for (const auto& object : deleted) {
        if (&object->modelSchema() == &schema && object->persistentModelID().isValid()) {
            keys << QString::number(object->persistentModelID().primaryKey);
        }
    }
    // The keys travel as one bound JSON array, so the SQL text, and with it the cached statement,
    // stays the same however many objects are deleted: keys 3 and 8 bind as "[3,8]".
    if (!keys.isEmpty()) {
        sql += QStringLiteral(" AND pk NOT IN (SELECT value FROM json_each(?))");
        bindings << QStringLiteral("[%1]").arg(keys.join(QLatin1Char(',')));
    }
    for (const auto& [bulkSchema, where, values] : bulk) {
        if (bulkSchema != &schema) continue;
        sql += QStringLiteral(" AND NOT (%1)").arg(where);
        bindings.append(values);
    }
}

}  // namespace

// Conditions and order see stored values, not pending edits, and unsaved inserts are not in the
// result; a returned object still shows its own pending edits, because refresh() keeps them.
// `where` and `orderBy` become SQL text, so values belong in `bindings`, in placeholder order.
StoreResult<std::vector<Ptr<PersistentModel>>> ModelContext::fetchObjects(const ModelSchema& schema, const QString& where,
                                                                          const QVariantList& bindings,
                                                                          const QString& orderBy,
                                                                          std::optional<qint64> limit, qint64 offset) {
    checkThread();
    QString sql = QStringLiteral("SELECT pk, %1 FROM %2 WHERE (%3)").arg(columnList(schema), quoted(schema.entityName), where);
    QVariantList values = bindings;
    std::vector<std::tuple<const ModelSchema*, QString, QVariantList>> bulk;
    for (const auto& b : bulkDeletes_) bulk.emplace_back(b.schema, b.where, b.bindings);
    appendExclusions(schema, deleted_, bulk, sql, values);
    sql += QStringLiteral(" ORDER BY ") + orderBy;
    // SQLite takes OFFSET only after LIMIT, and a negative limit means none: an offset of 50
    // without a limit binds as LIMIT -1 OFFSET 50.
    if (limit || offset > 0) {
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        values << QVariant::fromValue<qint64>(limit ? *limit : -1) << QVariant::fromValue<qint64>(offset);
    }

    StoreError error;
    auto* stmt = db().cached(sql, &error);
    if (!stmt) return error;
    stmt->bindAll(values);
    // Read every row before making objects: making one may run further queries.
    std::vector<std::pair<qint64, QVariantList>> rows;
    const int columns = static_cast<int>(schema.columns.size());
    while (stmt->step()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i) row << stmt->value(i + 1);
        rows.emplace_back(stmt->int64(0), std::move(row));
    }
    if (stmt->failed()) {
        auto failure = stmt->error();
        stmt->reset();
        return failure;
    }
    // Resetting ends the read and frees the cached statement, which a nested fetch with the same
    // SQL may need while objects are being made.
    stmt->reset();

    std::vector<Ptr<PersistentModel>> objects;
    objects.reserve(rows.size());
    for (auto& [key, row] : rows) objects.push_back(materialize(schema, key, row));
    return objects;
}

// Applies the same exclusions as fetchObjects(), and like it leaves out unsaved inserts.
StoreResult<qint64> ModelContext::countRows(const ModelSchema& schema, const QString& where, const QVariantList& bindings) {
    checkThread();
    QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE (%2)").arg(quoted(schema.entityName), where);
    QVariantList values = bindings;
    std::vector<std::tuple<const ModelSchema*, QString, QVariantList>> bulk;
    for (const auto& b : bulkDeletes_) bulk.emplace_back(b.schema, b.where, b.bindings);
    appendExclusions(schema, deleted_, bulk, sql, values);
    StoreError error;
    auto* stmt = db().cached(sql, &error);
    if (!stmt) return error;
    stmt->bindAll(values);
    if (!stmt->step()) {
        auto failure = stmt->failed() ? stmt->error() : StoreError{0, QStringLiteral("count returned no row")};
        stmt->reset();
        return failure;
    }
    const qint64 count = stmt->int64(0);
    stmt->reset();
    return count;
}

// Returns a live object without a query, or null if it is deleted here, even before that is saved.
// Null also stands for a key of 0 or less, a missing row and a failed read; just the last is
// logged.
Ptr<PersistentModel> ModelContext::objectFor(const ModelSchema& schema, qint64 primaryKey) {
    if (primaryKey <= 0) return nullptr;
    const PersistentIdentifier id{QString::fromLatin1(schema.entityName), primaryKey};
    if (auto it = registered_.find(id); it != registered_.end()) {
        if (auto object = it.value().lock()) return object->deleted_ ? nullptr : object;
    }
    auto found = fetchObjects(schema, QStringLiteral("pk = ?"), {QVariant::fromValue<qint64>(primaryKey)},
                              QStringLiteral("pk"), 1, 0);
    if (!found) {
        qCWarning(lc()) << "Reading" << schema.entityName << "failed:" << found.error().message;
        return nullptr;
    }
    return found->empty() ? nullptr : found->front();
}

// Touches no row yet: the condition runs at save time, while fetches and counts leave out matching
// rows from now on. Objects already held for those rows are marked deleted once the save succeeds.
void ModelContext::removeRows(const ModelSchema& schema, const QString& where, const QVariantList& bindings) {
    bulkDeletes_.push_back(BulkDelete{&schema, where, bindings});
    scheduleAutosave();
}

QVariantList ModelContext::currentValues(const PersistentModel& object) const {
    const auto& columns = object.modelSchema().columns;
    QVariantList values;
    values.reserve(static_cast<qsizetype>(columns.size()));
    for (const auto& column : columns) values << column.get(object);
    return values;
}

void ModelContext::applyValues(PersistentModel& object, const QVariantList& values) {
    const auto& columns = object.modelSchema().columns;
    for (size_t i = 0; i < columns.size(); ++i) columns[i].set(object, values[static_cast<qsizetype>(i)]);
}

void ModelContext::attach(PersistentModel& object) {
    object.context_ = this;
    // Without a key there is no identity to register; save() attaches new objects again once the
    // insert has given them one.
    if (object.primaryKey_ <= 0) return;
    registered_.insert(object.persistentModelID(), object.weak_from_this());
    // Objects nobody holds any more leave the map now and then, so paging through a long
    // history does not grow it without bound.
    if (++attachesSinceSweep_ >= 4096) {
        attachesSinceSweep_ = 0;
        registered_.removeIf([](const auto& entry) { return entry.value().expired(); });
    }
}

void ModelContext::detach(PersistentModel& object) {
    if (object.primaryKey_ > 0) registered_.remove(object.persistentModelID());
    object.context_ = nullptr;
}

// A row with a live object gives that same object, refreshed, so pending edits are not split over
// two copies. A newly built object leaves its external bytes unread until externalValue() asks.
Ptr<PersistentModel> ModelContext::materialize(const ModelSchema& schema, qint64 primaryKey, const QVariantList& values) {
    const PersistentIdentifier id{QString::fromLatin1(schema.entityName), primaryKey};
    if (auto it = registered_.find(id); it != registered_.end()) {
        if (auto existing = it.value().lock()) {
            refresh(*existing, values);
            return existing;
        }
    }
    auto object = schema.create();
    applyValues(*object, values);
    object->primaryKey_ = primaryKey;
    object->snapshot_ = currentValues(*object);
    object->externals_.assign(schema.externalColumns.size(), PersistentModel::External{});
    // Registered before its relationships are resolved, so a lookup that leads back to this row
    // finds this object and does not build a second one.
    attach(*object);
    object->resolveRelationships(*this);
    return object;
}

// Takes stored values into an object: a column this context has not changed follows the
// store; a changed one keeps its pending value (and a rollback now returns to the stored one).
void ModelContext::refresh(PersistentModel& object, const QVariantList& stored) {
    const QVariantList current = currentValues(object);
    const auto& columns = object.modelSchema().columns;
    bool moved = false;
    for (size_t i = 0; i < columns.size(); ++i) {
        const auto index = static_cast<qsizetype>(i);
        // With a snapshot of 10 and a stored 12, an untouched 10 becomes 12, while a pending 15
        // stays. The snapshot turns 12 either way, so a save writes 15 and a rollback gives 12.
        if (current[index] == object.snapshot_[index] && current[index] != stored[index]) {
            columns[i].set(object, stored[index]);
            moved = true;
        }
    }
    object.snapshot_ = stored;
    for (auto& external : object.externals_) {
        // Clean bytes may be out of date now, so they are dropped and read again on demand; dirty
        // ones are pending edits and stay.
        if (!external.dirty) external = PersistentModel::External{};
    }
    if (moved) object.resolveRelationships(*this);
}

// Fills the unloaded slots with one query and leaves loaded ones alone, so pending bytes are not
// overwritten. With no key or no row the slots become loaded and empty, and later reads do not
// query again.
void ModelContext::loadExternals(const PersistentModel& object) const {
    const auto& schema = object.modelSchema();
    const size_t count = schema.externalColumns.size();
    if (object.externals_.size() < count) object.externals_.resize(count, PersistentModel::External{});
    const bool allLoaded =
        std::all_of(object.externals_.begin(), object.externals_.end(), [](const auto& e) { return e.loaded; });
    if (allLoaded) return;
    std::vector<std::optional<QByteArray>> values(count);
    if (object.primaryKey_ > 0) {
        QStringList names;
        for (const char* name : schema.externalColumns) names << quoted(name);
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                .arg(names.join(QStringLiteral(", ")), quoted(schema.externalTable), quoted(schema.externalKey));
        StoreError error;
        if (auto* stmt = db().cached(sql, &error)) {
            stmt->bind(1, QVariant::fromValue<qint64>(object.primaryKey_));
            if (stmt->step()) {
                for (size_t i = 0; i < count; ++i) {
                    if (!stmt->isNull(static_cast<int>(i))) values[i] = stmt->blob(static_cast<int>(i));
                }
            } else if (stmt->failed()) {
                qCWarning(lc()) << "Reading stored audio failed:" << stmt->error().message;
            }
            stmt->reset();
        } else {
            qCWarning(lc()) << "Reading stored audio failed:" << error.message;
        }
    }
    for (size_t i = 0; i < count; ++i) {
        if (!object.externals_[i].loaded) object.externals_[i] = PersistentModel::External{true, false, values[i]};
    }
}

// Takes an object without a context; one that belongs here already is left alone, and one from
// another live context is refused with a warning. Nothing reaches the database until a save.
void ModelContext::insert(const Ptr<PersistentModel>& object) {
    checkThread();
    if (!object) return;
    if (object->context_ == this) return;
    if (object->context_) {
        qCWarning(lc()) << "Insert of a" << object->modelSchema().entityName << "that belongs to another context ignored";
        return;
    }
    object->context_ = this;
    object->deleted_ = false;
    if (object->primaryKey_ > 0) {
        // An object of a closed context: it becomes this context's, with its changes pending.
        attach(*object);
        if (!object->changed_) {
            object->changed_ = true;
            changed_.push_back(object);
        }
    } else {
        inserted_.push_back(object);
    }
    // context_ is set before this step, so related objects that refer back to each other do not
    // recurse forever.
    for (const auto& related : object->relatedObjects()) {
        if (related && !related->context_) insert(related);
    }
    scheduleAutosave();
}

// Marks the object deleted and queues it, then does the same for its cascade targets. An object
// that was never saved has no row to delete, so it just leaves inserted_.
void ModelContext::remove(const Ptr<PersistentModel>& object) {
    checkThread();
    if (!object || object->deleted_) return;
    if (object->context_ != this) {
        if (object->context_) qCWarning(lc()) << "Delete of a" << object->modelSchema().entityName << "of another context ignored";
        return;
    }
    // Collected before didDelete(), which may unlink the object from the relationships the targets
    // are found through.
    const auto targets = object->cascadeTargets();
    if (object->primaryKey_ == 0) {
        eraseObject(inserted_, object.get());
        object->context_ = nullptr;
    } else {
        deleted_.push_back(object);
    }
    object->deleted_ = true;
    object->didDelete();
    for (const auto& target : targets) remove(target);
    scheduleAutosave();
}

// New and already changed objects are queued, so a further change just makes sure the timer runs.
// While saving, reports are ignored, since save() renews the snapshots itself.
void ModelContext::noteChanged(PersistentModel& object) {
    if (saving_ || object.deleted_ || object.primaryKey_ == 0 || object.changed_) {
        if (!saving_) scheduleAutosave();
        return;
    }
    object.changed_ = true;
    changed_.push_back(object.shared_from_this());
    scheduleAutosave();
}

bool ModelContext::hasChanges() const {
    return !inserted_.empty() || !changed_.empty() || !deleted_.empty() || !bulkDeletes_.empty();
}

// Works for the main context alone; job and background contexts save when told to or when they
// close.
void ModelContext::scheduleAutosave() {
    if (kind_ != Kind::main || !container_) return;
    if (!autosaveTimer_) {
        autosaveTimer_ = container_->clock().createTimer();
        autosaveTimer_->setCallback([this] {
            if (!hasChanges()) return;
            if (auto status = save(); !status) qCWarning(lc()) << "Autosave failed:" << status.error().message;
        });
    }
    // A running timer is left to finish, so steady edits cannot push the save off: with the
    // default 1000 ms, changes at 0, 400 and 900 ms are saved together at about 1000. After a
    // failed autosave the next change starts the timer again.
    if (!autosaveTimer_->isActive()) {
        autosaveTimer_->startSingleShot(std::chrono::duration_cast<Duration>(container_->autosaveDelay()));
    }
}

// Stores the bytes as one row under the object's key, which must be set by now, or deletes that
// row when no slot has a value. Runs inside the transaction of save(), so bytes and record are
// stored together.
StoreStatus ModelContext::writeExternals(PersistentModel& object) {
    const auto& schema = object.modelSchema();
    // The upsert below writes all external columns, so unread ones are loaded first; otherwise
    // replacing one would set the others to NULL.
    loadExternals(object);
    const bool allEmpty =
        std::all_of(object.externals_.begin(), object.externals_.end(), [](const auto& e) { return !e.value.has_value(); });
    StoreError error;
    QString sql;
    QVariantList values{QVariant::fromValue<qint64>(object.primaryKey_)};
    if (allEmpty) {
        sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoted(schema.externalTable), quoted(schema.externalKey));
    } else {
        QStringList names, placeholders, updates;
        for (size_t i = 0; i < schema.externalColumns.size(); ++i) {
            names << quoted(schema.externalColumns[i]);
            placeholders << QStringLiteral("?");
            updates << QStringLiteral("%1 = excluded.%1").arg(quoted(schema.externalColumns[i]));
            const auto& value = object.externals_[i].value;
            values << (value ? QVariant(*value) : QVariant());
        }
        sql = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, %4) ON CONFLICT(%2) DO UPDATE SET %5")
                  .arg(quoted(schema.externalTable), quoted(schema.externalKey), names.join(QStringLiteral(", ")),
                       placeholders.join(QStringLiteral(", ")), updates.join(QStringLiteral(", ")));
    }
    auto* stmt = db().cached(sql, &error);
    if (!stmt) return error;
    stmt->bindAll(values);
    stmt->step();
    if (stmt->failed()) {
        error = stmt->error();
        stmt->reset();
        return error;
    }
    stmt->reset();
    return {};
}

// Must run inside a transaction. It leaves the pending lists alone and records the touched rows in
// `saved`; objects given a key go into `keyed`, so save() can take the keys back if a later step
// or the commit fails.
StoreStatus ModelContext::writePending(SavedChanges& saved, std::vector<PersistentModel*>& keyed) {
    StoreError error;
    auto run = [&](const QString& sql, const QVariantList& values, std::vector<qint64>* keys) -> bool {
        auto* stmt = db().cached(sql, &error);
        if (!stmt) return false;
        stmt->bindAll(values);
        while (stmt->step()) {
            if (keys) keys->push_back(stmt->int64(0));
        }
        if (stmt->failed()) {
            error = stmt->error();
            stmt->reset();
            return false;
        }
        stmt->reset();
        return true;
    };
    // The foreign keys delete child rows without telling this context, so their keys are read
    // beforehand. If parent 4 has child rows 9 and 10, both go into saved.deleted, and live
    // objects for them can be retired later.
    auto cascadeKeys = [&](const ModelSchema& schema, const QString& parentWhere, const QVariantList& values) -> bool {
        for (const auto& cascade : schema.cascades) {
            const ModelSchema& child = *cascade.schema();
            std::vector<qint64> keys;
            const QString sql = QStringLiteral("SELECT pk FROM %1 WHERE %2 IN (SELECT pk FROM %3 WHERE %4)")
                                    .arg(quoted(child.entityName), quoted(cascade.foreignKey), quoted(schema.entityName),
                                         parentWhere);
            if (!run(sql, values, &keys)) return false;
            for (qint64 key : keys) saved.deleted.push_back({QString::fromLatin1(child.entityName), key});
        }
        return true;
    };

    // Deletions first, so a new object may take a unique value that a deleted one held.
    for (const auto& object : deleted_) {
        const auto& schema = object->modelSchema();
        const QVariantList key{QVariant::fromValue<qint64>(object->primaryKey_)};
        if (!cascadeKeys(schema, QStringLiteral("pk = ?"), key)) return error;
        // A child object that remove() queued after its parent may have lost its row to the
        // cascade already; the DELETE then matches nothing, which is not an error.
        if (!run(QStringLiteral("DELETE FROM %1 WHERE pk = ?").arg(quoted(schema.entityName)), key, nullptr)) return error;
        saved.deleted.push_back(object->persistentModelID());
    }
    // The condition is evaluated here, before the inserts, so a new object that matches it is
    // kept. The keys must be read before the DELETE, after which nothing could tell which rows
    // went.
    for (const auto& bulk : bulkDeletes_) {
        std::vector<qint64> keys;
        if (!run(QStringLiteral("SELECT pk FROM %1 WHERE (%2)").arg(quoted(bulk.schema->entityName), bulk.where),
                 bulk.bindings, &keys)) {
            return error;
        }
        if (!cascadeKeys(*bulk.schema, QStringLiteral("(%1)").arg(bulk.where), bulk.bindings)) return error;
        if (!run(QStringLiteral("DELETE FROM %1 WHERE (%2)").arg(quoted(bulk.schema->entityName), bulk.where), bulk.bindings,
                 nullptr)) {
            return error;
        }
        for (qint64 key : keys) saved.deleted.push_back({QString::fromLatin1(bulk.schema->entityName), key});
    }

    // Inserts, owners before members. A duplicate unique value updates the stored row.
    std::vector<Ptr<PersistentModel>> inserts = inserted_;
    // Owners need their key before a member's foreign key value is read. Sorting a copy leaves
    // inserted_ in insertion order, which rollback() relies on; the stable sort keeps that order
    // among equals.
    std::stable_sort(inserts.begin(), inserts.end(),
                     [](const auto& a, const auto& b) { return a->modelSchema().saveOrder < b->modelSchema().saveOrder; });
    for (const auto& object : inserts) {
        const auto& schema = object->modelSchema();
        QStringList placeholders;
        for (size_t i = 0; i < schema.columns.size(); ++i) placeholders << QStringLiteral("?");
        QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(quoted(schema.entityName), columnList(schema), placeholders.join(QStringLiteral(", ")));
        if (schema.uniqueColumn >= 0) {
            QStringList updates;
            for (const auto& column : schema.columns) updates << QStringLiteral("%1 = excluded.%1").arg(quoted(column.name));
            sql += QStringLiteral(" ON CONFLICT(%1) DO UPDATE SET %2")
                       .arg(quoted(schema.columns[schema.uniqueColumn].name), updates.join(QStringLiteral(", ")));
        }
        // Gives the key of the row written, also when the upsert updated one: inserting a word
        // already stored as pk 7 gives 7, and no new row.
        sql += QStringLiteral(" RETURNING pk");
        std::vector<qint64> keys;
        if (!run(sql, currentValues(*object), &keys)) return error;
        if (keys.empty()) return StoreError{0, QStringLiteral("insert into %1 returned no key").arg(schema.entityName)};
        object->primaryKey_ = keys.front();
        keyed.push_back(object.get());
        saved.written.push_back(object->persistentModelID());
        saved.inserted.emplace_back(&schema, object->primaryKey_);
        if (!schema.externalColumns.empty()) {
            object->externals_.resize(schema.externalColumns.size(), PersistentModel::External{true, false, std::nullopt});
            if (auto status = writeExternals(*object); !status) return status;
        }
    }

    // Changes: only the columns that differ from the stored values, so two contexts that
    // changed different properties of one row do not undo each other.
    for (const auto& object : changed_) {
        if (object->deleted_ || object->primaryKey_ == 0 || containsObject(inserts, object.get())) continue;
        const auto& schema = object->modelSchema();
        const QVariantList current = currentValues(*object);
        QStringList sets;
        QVariantList values;
        for (qsizetype i = 0; i < current.size(); ++i) {
            if (current[i] != object->snapshot_[i]) {
                sets << QStringLiteral("%1 = ?").arg(quoted(schema.columns[i].name));
                values << current[i];
            }
        }
        if (!sets.isEmpty()) {
            values << QVariant::fromValue<qint64>(object->primaryKey_);
            if (!run(QStringLiteral("UPDATE %1 SET %2 WHERE pk = ?").arg(quoted(schema.entityName), sets.join(QStringLiteral(", "))),
                     values, nullptr)) {
                return error;
            }
        }
        const bool externalsChanged =
            std::any_of(object->externals_.begin(), object->externals_.end(), [](const auto& e) { return e.dirty; });
        if (externalsChanged) {
            if (auto status = writeExternals(*object); !status) return status;
        }
        if (!sets.isEmpty() || externalsChanged) saved.written.push_back(object->persistentModelID());
    }
    return {};
}

// Writes everything pending or nothing. Success empties the lists, renews snapshots, retires
// deleted objects, then tells siblings and the container; failure keeps the lists for another try.
// With nothing pending it returns success without a transaction.
StoreStatus ModelContext::save() {
    checkThread();
    if (saving_) return StoreError{0, QStringLiteral("save called while saving")};
    if (!hasChanges()) return {};
    // Blocks a nested save() and makes noteChanged() ignore changes reported while the save runs.
    saving_ = true;
    SavedChanges saved;
    std::vector<PersistentModel*> keyed;
    StoreStatus status;
    {
        SqliteTransaction transaction(db());
        status = transaction.beginStatus();
        if (status) status = writePending(saved, keyed);
        if (status) status = transaction.commit();
    }
    if (!status) {
        // Nothing was written: the new objects are new again and every change stays pending.
        for (auto* object : keyed) object->primaryKey_ = 0;
        saving_ = false;
        qCWarning(lc()) << "Save failed:" << status.error().message;
        return status;
    }

    for (const auto& object : inserted_) {
        const auto id = object->persistentModelID();
        if (auto it = registered_.find(id); it != registered_.end()) {
            // A duplicate unique value: the object already here for that row takes the new values.
            if (auto other = it.value().lock(); other && other != object) refresh(*other, currentValues(*object));
        }
        attach(*object);
        object->snapshot_ = currentValues(*object);
        for (auto& external : object->externals_) external.dirty = false;
        object->changed_ = false;
    }
    for (const auto& object : changed_) {
        object->changed_ = false;
        if (object->deleted_) continue;
        object->snapshot_ = currentValues(*object);
        for (auto& external : object->externals_) external.dirty = false;
    }
    // finishDeletion() erases from deleted_, so the loop below needs a list of its own, which also
    // keeps the objects alive. A moved-from vector has no specified content, hence the clear()
    // that follows.
    const auto deleted = std::move(deleted_);
    inserted_.clear();
    changed_.clear();
    deleted_.clear();
    bulkDeletes_.clear();
    for (const auto& object : deleted) finishDeletion(*object);
    // These include rows removed by cascades and bulk deletes, for which no object may have been
    // queued. Objects finished in the loop above have left registered_.
    for (const auto& id : saved.deleted) {
        if (auto it = registered_.find(id); it != registered_.end()) {
            if (auto object = it.value().lock()) finishDeletion(*object);
        }
    }
    if (autosaveTimer_) autosaveTimer_->stop();
    // Cleared before siblings and listeners run, so a didSave handler may change objects or save
    // again.
    saving_ = false;

    // A background context has a connection of its own and no container, so its save reaches
    // neither siblings nor didSave.
    const auto siblings = connection_->contexts;
    for (auto* sibling : siblings) {
        if (sibling != this) sibling->mergeSaved(saved);
    }
    if (container_ && kind_ != Kind::background) emit container_->didSave();
    return {};
}

// Calls didDelete() just for objects that remove() did not mark, so it runs once per deletion. The
// caller must hold a reference, since erasing from the lists can release the context's own.
void ModelContext::finishDeletion(PersistentModel& object) {
    if (!object.deleted_) {
        object.deleted_ = true;
        object.didDelete();
    }
    eraseObject(inserted_, &object);
    eraseObject(changed_, &object);
    eraseObject(deleted_, &object);
    // Detaching looks the object up by its key, so the key is cleared after it.
    detach(object);
    // Inserting it again makes a new row.
    object.primaryKey_ = 0;
}

// Brings this context up to date with a sibling's save. Written rows are read again if they have a
// live object here, and refresh() keeps edits pending here; a failed read leaves the old values.
void ModelContext::mergeSaved(const SavedChanges& saved) {
    for (const auto& id : saved.deleted) {
        if (auto it = registered_.find(id); it != registered_.end()) {
            if (auto object = it.value().lock()) finishDeletion(*object);
        }
    }
    for (const auto& id : saved.written) {
        auto it = registered_.find(id);
        if (it == registered_.end()) continue;
        auto object = it.value().lock();
        if (!object || object->deleted_) continue;
        const auto& schema = object->modelSchema();
        StoreError error;
        auto* stmt = db().cached(
            QStringLiteral("SELECT %1 FROM %2 WHERE pk = ?").arg(columnList(schema), quoted(schema.entityName)), &error);
        if (!stmt) continue;
        stmt->bind(1, QVariant::fromValue<qint64>(id.primaryKey));
        if (stmt->step()) {
            QVariantList row;
            for (int i = 0; i < static_cast<int>(schema.columns.size()); ++i) row << stmt->value(i);
            stmt->reset();
            refresh(*object, row);
        } else {
            stmt->reset();
        }
    }
    for (const auto& [schema, key] : saved.inserted) mergeInserted(*schema, key);
}

// Needed when the owner of a new row is live in this context, as its collection would lack the
// member. A missing row gives owner key 0, which attach() keeps out of registered_, so nothing is
// loaded.
void ModelContext::mergeInserted(const ModelSchema& schema, qint64 primaryKey) {
    const QString entity = QString::fromLatin1(schema.entityName);
    if (!schema.ownerSchema || registered_.contains({entity, primaryKey})) return;
    StoreError error;
    auto* stmt = db().cached(
        QStringLiteral("SELECT %1 FROM %2 WHERE pk = ?").arg(quoted(schema.ownerKey), quoted(schema.entityName)), &error);
    if (!stmt) return;
    stmt->bind(1, QVariant::fromValue<qint64>(primaryKey));
    const qint64 ownerKey = stmt->step() ? stmt->int64(0) : 0;
    stmt->reset();
    const PersistentIdentifier owner{QString::fromLatin1(schema.ownerSchema()->entityName), ownerKey};
    auto it = registered_.find(owner);
    if (it == registered_.end() || it.value().expired()) return;
    // Reading the new member links it into the owner's collection here.
    objectFor(schema, primaryKey);
}

// Puts objects back to their snapshots without writing to the database. Deleted objects are
// restored first, because objectFor() returns null for those still marked deleted and the
// relationship step below may look them up.
void ModelContext::rollback() {
    checkThread();
    const auto deleted = std::move(deleted_);
    const auto changed = std::move(changed_);
    const auto inserted = std::move(inserted_);
    // The lists must be empty before relationships are resolved, because fetches leave out
    // whatever deleted_ and bulkDeletes_ name.
    deleted_.clear();
    changed_.clear();
    inserted_.clear();
    bulkDeletes_.clear();
    for (const auto& object : deleted) {
        object->deleted_ = false;
        object->didUndelete();
    }
    for (const auto& object : changed) {
        object->changed_ = false;
        applyValues(*object, object->snapshot_);
        for (auto& external : object->externals_) {
            // Pending bytes are dropped, and the stored ones are read again on demand.
            if (external.dirty) external = PersistentModel::External{};
        }
        object->resolveRelationships(*this);
    }
    // Inserted objects leave the context in reverse order, members before their owners.
    for (auto it = inserted.rbegin(); it != inserted.rend(); ++it) {
        (*it)->context_ = nullptr;
        (*it)->didDelete();
    }
    if (autosaveTimer_) autosaveTimer_->stop();
}

}  // namespace murvo
