#pragma once

#include "data/FetchDescriptor.h"
#include "data/PersistentModel.h"
#include "data/StoreResult.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace murvo {

class ModelContainer;
class SqliteDatabase;
class Timer;
struct StoreConnection;

// A unit of work on the model store: the objects it fetched or inserted, and its pending
// inserts, changes and deletions until save() writes them in one transaction or rollback()
// discards them. Used on one thread.
//
// The main context (ModelContainer::mainContext) serves the main thread and saves by itself
// shortly after a change (autosave), and at quit. A job that may have to undo its work
// takes its own job context (ModelContainer::makeJobContext): its rollback touches only
// what it did itself, and its saved changes show in the other main-thread contexts' objects.
// Background contexts have their own connection, for readers off the main thread.
//
// Fetches and counts see stored rows: objects inserted here show up after the save;
// objects deleted here are left out at once. An object fetched again is the same object,
// with its unsaved changes kept. Filters match stored values, not unsaved edits.
//
// Typical use:
//
//     using K = DictationRecord::Key;
//     auto page = context.fetch<DictationRecord>({
//         DictationRecord::userEmailPredicate(email) && K::polishedText.contains(search),
//         {{K::timestamp, SortOrder::reverse}}, 50, offset});
//     for (const auto& record : page.valueOr({})) ...
//
//     auto record = std::make_shared<DictationRecord>(raw, polished, seconds);
//     record->setUserEmail(email);
//     context.insert(record);
//     if (auto status = context.save(); !status) log(status.error().message);
//
//     auto job = container.makeJobContext();     // work that may have to be undone
//     ... job->fetch / insert / remove / setters ...
//     if (failed) job->rollback(); else job->save();
class ModelContext {
public:
    enum class Kind { main, job, background };

    // Saves what is still pending (a main or job context never drops edits silently).
    ~ModelContext();
    ModelContext(const ModelContext&) = delete;
    ModelContext& operator=(const ModelContext&) = delete;

    Kind kind() const { return kind_; }

    template <typename T>
    StoreResult<std::vector<Ptr<T>>> fetch(const FetchDescriptor<T>& descriptor = {}) {
        auto objects = fetchObjects(T::schema(), descriptor.predicate ? descriptor.predicate->sql() : QStringLiteral("1"),
                                    descriptor.predicate ? descriptor.predicate->bindings() : QVariantList{},
                                    orderClause(descriptor.sortBy), descriptor.fetchLimit, descriptor.fetchOffset);
        if (!objects) return objects.error();
        std::vector<Ptr<T>> typed;
        typed.reserve(objects->size());
        for (auto& object : *objects) typed.push_back(std::static_pointer_cast<T>(object));
        return typed;
    }

    template <typename T>
    StoreResult<qint64> fetchCount(const std::optional<Predicate<T>>& predicate = {}) {
        return countRows(T::schema(), predicate ? predicate->sql() : QStringLiteral("1"),
                         predicate ? predicate->bindings() : QVariantList{});
    }

    // The object for `id` in this context: the one already here, or read from the store.
    // Null when no such row exists (or it was deleted here).
    template <typename T>
    Ptr<T> model(const PersistentIdentifier& id) {
        if (id.entityName != QLatin1String(T::schema().entityName)) return nullptr;
        return std::static_pointer_cast<T>(objectFor(T::schema(), id.primaryKey));
    }

    // Adds a new object (and the new objects related to it) to the pending inserts.
    void insert(const Ptr<PersistentModel>& object);
    // Deletes an object (and what its delete rules cascade to) at the next save.
    void remove(const Ptr<PersistentModel>& object);
    // Deletes every stored row of T that matches (all of them without a predicate) at the
    // next save, in one statement.
    template <typename T>
    void removeAll(const std::optional<Predicate<T>>& predicate = {}) {
        removeRows(T::schema(), predicate ? predicate->sql() : QStringLiteral("1"),
                   predicate ? predicate->bindings() : QVariantList{});
    }

    bool hasChanges() const;
    // Writes every pending insert, change and deletion in one transaction. On failure
    // nothing is written, the error is returned and the changes stay pending.
    StoreStatus save();
    // Discards this context's pending work: changed objects get their stored values back,
    // inserted ones leave the context, deleted ones come back.
    void rollback();

private:
    friend class ModelContainer;
    friend class PersistentModel;

    struct BulkDelete {
        const ModelSchema* schema;
        QString where;
        QVariantList bindings;
    };
    struct SavedChanges {
        std::vector<PersistentIdentifier> written;
        std::vector<PersistentIdentifier> deleted;
        std::vector<std::pair<const ModelSchema*, qint64>> inserted;
    };

    ModelContext(Kind kind, std::shared_ptr<StoreConnection> connection, ModelContainer* container);

    template <typename T>
    static QString orderClause(const std::vector<SortDescriptor<T>>& sortBy) {
        QStringList parts;
        for (const auto& key : sortBy) {
            parts << QStringLiteral("\"%1\" %2").arg(QLatin1String(key.column),
                                                       key.order == SortOrder::forward ? QStringLiteral("ASC")
                                                                                       : QStringLiteral("DESC"));
        }
        parts << QStringLiteral("pk ASC");
        return parts.join(QStringLiteral(", "));
    }

    StoreResult<std::vector<Ptr<PersistentModel>>> fetchObjects(const ModelSchema& schema, const QString& where,
                                                                const QVariantList& bindings, const QString& orderBy,
                                                                std::optional<qint64> limit, qint64 offset);
    StoreResult<qint64> countRows(const ModelSchema& schema, const QString& where, const QVariantList& bindings);
    Ptr<PersistentModel> objectFor(const ModelSchema& schema, qint64 primaryKey);
    void removeRows(const ModelSchema& schema, const QString& where, const QVariantList& bindings);

    Ptr<PersistentModel> materialize(const ModelSchema& schema, qint64 primaryKey, const QVariantList& values);
    void refresh(PersistentModel& object, const QVariantList& stored);
    void applyValues(PersistentModel& object, const QVariantList& values);
    QVariantList currentValues(const PersistentModel& object) const;
    void attach(PersistentModel& object);
    void detach(PersistentModel& object);
    void noteChanged(PersistentModel& object);
    void loadExternals(const PersistentModel& object) const;
    void scheduleAutosave();
    StoreStatus writePending(SavedChanges& saved, std::vector<PersistentModel*>& keyed);
    StoreStatus writeExternals(PersistentModel& object);
    void finishDeletion(PersistentModel& object);
    void mergeSaved(const SavedChanges& saved);
    void mergeInserted(const ModelSchema& schema, qint64 primaryKey);
    SqliteDatabase& db() const;
    // A context is used on one thread: the main thread, or for a background context the
    // thread that first uses it. Checked in debug builds.
    void checkThread() const;

    Kind kind_;
    std::shared_ptr<StoreConnection> connection_;
    ModelContainer* container_;
    QHash<PersistentIdentifier, std::weak_ptr<PersistentModel>> registered_;
    std::vector<Ptr<PersistentModel>> inserted_;
    std::vector<Ptr<PersistentModel>> changed_;
    std::vector<Ptr<PersistentModel>> deleted_;
    std::vector<BulkDelete> bulkDeletes_;
    std::unique_ptr<Timer> autosaveTimer_;
    bool saving_ = false;
    int attachesSinceSweep_ = 0;
    mutable std::thread::id thread_;
};

}  // namespace murvo
