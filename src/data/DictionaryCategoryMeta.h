#pragma once

#include "data/FetchDescriptor.h"
#include "data/PersistentModel.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace murvo {

// Stored data of one dictionary category: a chosen icon, a new name or a deletion marker.
// `name` is unique: saving a new row with a stored name updates that row.
class DictionaryCategoryMeta final : public PersistentModel {
public:
    // isDeleted = false, updatedAt = now.
    DictionaryCategoryMeta(QString name, std::optional<QString> originalName, QString icon);

    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    struct Key;

    MURVO_STORED_PROPERTY(QString, name, setName);
    MURVO_STORED_PROPERTY(std::optional<QString>, originalName, setOriginalName);
    MURVO_STORED_PROPERTY(QString, icon, setIcon);
    // The user deleted the category (the row stays, so the deletion is kept and synced).
    MURVO_STORED_PROPERTY(bool, isDeleted, setIsDeleted);
    MURVO_STORED_PROPERTY(QDateTime, updatedAt, setUpdatedAt);

private:
    DictionaryCategoryMeta();
};

struct DictionaryCategoryMeta::Key {
    static constexpr Field<DictionaryCategoryMeta, QString> name{"name"};
    static constexpr Field<DictionaryCategoryMeta, std::optional<QString>> originalName{"originalName"};
    static constexpr Field<DictionaryCategoryMeta, QString> icon{"icon"};
    static constexpr Field<DictionaryCategoryMeta, bool> isDeleted{"isDeleted"};
    static constexpr Field<DictionaryCategoryMeta, QDateTime> updatedAt{"updatedAt"};
};

struct BuiltInCategory {
    QString name;
    QString icon;
};

// The six built-in categories in display order.
const std::vector<BuiltInCategory>& builtInCategories();

}  // namespace murvo
