#pragma once

#include "data/PersistentModel.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace murvo {

template <typename Model>
class Predicate;

// A stored property of `Model` for filters and sorting, e.g. DictationRecord::Key::timestamp.
// Column names come only from these compiled-in keys; values are always bound parameters.
template <typename Model, typename Value>
struct Field {
    const char* name;

    // Equality of the stored value; an empty optional matches exactly the rows without a value.
    // Text comparison is exact and case-sensitive.
    Predicate<Model> operator==(const Value& value) const { return compare("IS", storeCodec::toStore(value)); }
    Predicate<Model> operator!=(const Value& value) const { return compare("IS NOT", storeCodec::toStore(value)); }
    Predicate<Model> operator<(const Value& value) const { return compare("<", storeCodec::toStore(value)); }
    Predicate<Model> operator<=(const Value& value) const { return compare("<=", storeCodec::toStore(value)); }
    Predicate<Model> operator>(const Value& value) const { return compare(">", storeCodec::toStore(value)); }
    Predicate<Model> operator>=(const Value& value) const { return compare(">=", storeCodec::toStore(value)); }

    // Case- and diacritic-insensitive containment (see TextSearch.h); text properties only.
    Predicate<Model> contains(const QString& text) const {
        return Predicate<Model>(QStringLiteral("murvo_contains(%1, ?)").arg(quoted()), {text});
    }

private:
    QString quoted() const { return QLatin1Char('"') + QLatin1String(name) + QLatin1Char('"'); }
    Predicate<Model> compare(const char* op, QVariant value) const {
        return Predicate<Model>(QStringLiteral("%1 %2 ?").arg(quoted(), QLatin1String(op)), {std::move(value)});
    }
};

// A filter on `Model` rows. Build it from fields and combine with &&, ||, !.
template <typename Model>
class Predicate {
public:
    // Matches every row.
    Predicate() : sql_(QStringLiteral("1")) {}

    const QString& sql() const { return sql_; }
    const QVariantList& bindings() const { return bindings_; }

    friend Predicate operator&&(const Predicate& a, const Predicate& b) { return combine(a, "AND", b); }
    friend Predicate operator||(const Predicate& a, const Predicate& b) { return combine(a, "OR", b); }
    friend Predicate operator!(const Predicate& a) { return Predicate(QStringLiteral("NOT (%1)").arg(a.sql_), a.bindings_); }

private:
    template <typename M, typename V>
    friend struct Field;
    Predicate(QString sql, QVariantList bindings) : sql_(std::move(sql)), bindings_(std::move(bindings)) {}

    static Predicate combine(const Predicate& a, const char* op, const Predicate& b) {
        QVariantList values = a.bindings_;
        values.append(b.bindings_);
        return Predicate(QStringLiteral("(%1) %2 (%3)").arg(a.sql_, QLatin1String(op), b.sql_), std::move(values));
    }

    QString sql_;
    QVariantList bindings_;
};

enum class SortOrder { forward, reverse };

// One sort key; later keys break ties of earlier ones. Rows equal on every key come in
// insertion order.
template <typename Model>
struct SortDescriptor {
    template <typename Value>
    SortDescriptor(Field<Model, Value> field, SortOrder order = SortOrder::forward) : column(field.name), order(order) {}

    const char* column;
    SortOrder order;
};

// What to fetch: a filter, sort keys, and an optional page (limit and offset).
template <typename Model>
struct FetchDescriptor {
    std::optional<Predicate<Model>> predicate;
    std::vector<SortDescriptor<Model>> sortBy;
    std::optional<qint64> fetchLimit;
    qint64 fetchOffset = 0;
};

}  // namespace murvo
