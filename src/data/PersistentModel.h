#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace murvo {

class ModelContext;
class PersistentModel;

// A row's identity in the store: the model (table) and its primary key. Valid once the
// object was fetched or saved. Background contexts receive rows by identifier, never by
// object.
struct PersistentIdentifier {
    QString entityName;
    qint64 primaryKey = 0;

    bool isValid() const { return primaryKey > 0; }
    friend bool operator==(const PersistentIdentifier&, const PersistentIdentifier&) = default;
};

inline size_t qHash(const PersistentIdentifier& id, size_t seed = 0) {
    return qHashMulti(seed, id.entityName, id.primaryKey);
}

// How values of each property type travel to and from the store.
namespace storeCodec {

inline QVariant toStore(const QString& v) { return v; }
inline QVariant toStore(const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); }
inline QVariant toStore(bool v) { return QVariant::fromValue<qint64>(v ? 1 : 0); }
inline QVariant toStore(qint64 v) { return QVariant::fromValue<qint64>(v); }
inline QVariant toStore(double v) { return v; }
// Date-times are kept as milliseconds since the epoch (UTC), so they sort and compare as numbers.
inline QVariant toStore(const QDateTime& v) { return QVariant::fromValue<qint64>(v.toMSecsSinceEpoch()); }
inline QVariant toStore(const QUuid& v) { return v.toString(QUuid::WithoutBraces); }

template <typename T>
T fromStore(const QVariant& v);
template <>
inline QString fromStore<QString>(const QVariant& v) { return v.toString(); }
template <>
inline std::optional<QString> fromStore<std::optional<QString>>(const QVariant& v) {
    return v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
}
template <>
inline bool fromStore<bool>(const QVariant& v) { return v.toLongLong() != 0; }
template <>
inline qint64 fromStore<qint64>(const QVariant& v) { return v.toLongLong(); }
template <>
inline double fromStore<double>(const QVariant& v) { return v.toDouble(); }
template <>
inline QDateTime fromStore<QDateTime>(const QVariant& v) { return QDateTime::fromMSecsSinceEpoch(v.toLongLong()); }
template <>
inline QUuid fromStore<QUuid>(const QVariant& v) { return QUuid::fromString(v.toString()); }

}  // namespace storeCodec

// One stored property: its column name and how to read and write it on an object.
struct ModelColumn {
    const char* name;
    std::function<QVariant(const PersistentModel&)> get;
    std::function<void(PersistentModel&, const QVariant&)> set;
};

// What the store needs to know about one model: its table, columns in schema order, the
// unique column (inserting a duplicate value there updates the stored row), and how to
// make an empty object to fill from a row.
struct ModelSchema {
    const char* entityName;
    std::vector<ModelColumn> columns;
    int uniqueColumn = -1;
    // Byte properties kept outside the model's table, in `externalTable` keyed by `externalKey`
    // (the owner's primary key); read on first use.
    const char* externalTable = nullptr;
    const char* externalKey = nullptr;
    std::vector<const char*> externalColumns;
    // Models whose rows the store deletes with this one (their foreign key column).
    struct Cascade {
        const ModelSchema* (*schema)();
        const char* foreignKey;
    };
    std::vector<Cascade> cascades;
    std::function<std::shared_ptr<PersistentModel>()> create;
    int saveOrder = 0;  // inserts run in this order, so owners get their keys before members
    // For a member of a to-many relationship: the owner's model and the foreign key column.
    // A context that holds the owner picks up members other contexts saved.
    const ModelSchema* (*ownerSchema)() = nullptr;
    const char* ownerKey = nullptr;

    int columnIndex(const char* name) const;
};

// A column for member `member` of `Model`, converted with storeCodec.
template <typename Model, typename Value>
ModelColumn makeColumn(const char* name, Value Model::*member) {
    return ModelColumn{
        name,
        [member](const PersistentModel& object) { return storeCodec::toStore(static_cast<const Model&>(object).*member); },
        [member](PersistentModel& object, const QVariant& v) {
            static_cast<Model&>(object).*member = storeCodec::fromStore<Value>(v);
        },
    };
}

// Base of the seven persistent models. An object belongs to no store until it is inserted
// into a model context; its changes reach the store file when that context saves. Within
// one context, one stored row is one object, so shared_ptr equality is row identity.
// Property setters tell the owning context, which tracks the change for save and rollback.
class PersistentModel : public std::enable_shared_from_this<PersistentModel> {
public:
    virtual ~PersistentModel();
    virtual const ModelSchema& modelSchema() const = 0;

    PersistentIdentifier persistentModelID() const { return {modelSchema().entityName, primaryKey_}; }
    // The context the object is inserted in or was fetched by; null before insertion.
    ModelContext* modelContext() const { return context_; }
    // True once the object was deleted in its context (pending or saved).
    bool isDeletedFromStore() const { return deleted_; }

protected:
    PersistentModel() = default;
    // Setters call this after changing a stored property.
    void didChange();
    // Bytes of an external column, loaded from the store on first read.
    const std::optional<QByteArray>& externalValue(int index) const;
    void setExternalValue(int index, std::optional<QByteArray> value);

    // Relationship hooks: links to other objects after a row was read into this object
    // (or its values restored by a rollback), the objects deleted with it, and the objects
    // inserted with it.
    virtual void resolveRelationships(ModelContext&) {}
    virtual std::vector<std::shared_ptr<PersistentModel>> cascadeTargets() const { return {}; }
    virtual std::vector<std::shared_ptr<PersistentModel>> relatedObjects() const { return {}; }
    // Called when the object leaves its context's pending work as deleted, or is undeleted.
    virtual void didDelete() {}
    virtual void didUndelete() {}

private:
    friend class ModelContext;

    struct External {
        bool loaded = false;
        bool dirty = false;
        std::optional<QByteArray> value;
    };

    ModelContext* context_ = nullptr;
    qint64 primaryKey_ = 0;
    QVariantList snapshot_;  // column values as last read from or written to the store
    bool deleted_ = false;
    bool changed_ = false;
    mutable std::vector<External> externals_;
};

template <typename T>
using Ptr = std::shared_ptr<T>;

}  // namespace murvo

// A stored property: getter `name()` and setter `setter(value)`, which tells the owning
// context about the change.
#define MURVO_STORED_PROPERTY(Type, name, setter)   \
public:                                             \
    const Type& name() const { return name##_; }    \
    void setter(const Type& value) {                \
        if (name##_ == value) return;               \
        name##_ = value;                            \
        didChange();                                \
    }                                               \
                                                    \
private:                                            \
    Type name##_ {}
