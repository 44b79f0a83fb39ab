/*
 * Describes category records to the model store and holds the table of built-in categories. The
 * schema ties each field to a named column and supplies the factory that makes blank records
 * through the private constructor.
 */
#include "data/DictionaryCategoryMeta.h"

#include "platform/Clock.h"

namespace murvo {

DictionaryCategoryMeta::DictionaryCategoryMeta() { updatedAt_ = defaultClock().wallNow(); }

DictionaryCategoryMeta::DictionaryCategoryMeta(QString name, std::optional<QString> originalName, QString icon) {
    name_ = std::move(name);
    originalName_ = std::move(originalName);
    icon_ = std::move(icon);
    isDeleted_ = false;
    updatedAt_ = defaultClock().wallNow();
}

const ModelSchema& DictionaryCategoryMeta::schema() {
    // Built once, on the first call. The column names repeat the strings of the Key fields in the
    // header, so the two must change together.
    static const ModelSchema schema{
        "DictionaryCategoryMeta",
        {
            makeColumn("name", &DictionaryCategoryMeta::name_),
            makeColumn("originalName", &DictionaryCategoryMeta::originalName_),
            makeColumn("icon", &DictionaryCategoryMeta::icon_),
            makeColumn("isDeleted", &DictionaryCategoryMeta::isDeleted_),
            makeColumn("updatedAt", &DictionaryCategoryMeta::updatedAt_),
        },
        0, nullptr, nullptr, {}, {},
        [] { return Ptr<PersistentModel>(new DictionaryCategoryMeta()); },
        0,
    };
    return schema;
}

const std::vector<BuiltInCategory>& builtInCategories() {
    // The names are also matched against stored words and records, so altering one here would
    // detach existing data from its category.
    static const std::vector<BuiltInCategory> categories{
        {QStringLiteral("人名"), QStringLiteral("person.fill")},
        {QStringLiteral("品牌 / 產品"), QStringLiteral("tag.fill")},
        {QStringLiteral("客戶 / 廠商"), QStringLiteral("building.2.fill")},
        {QStringLiteral("技術 / 專業"), QStringLiteral("wrench.fill")},
        {QStringLiteral("地點"), QStringLiteral("map.fill")},
        {QStringLiteral("專案"), QStringLiteral("folder.fill")},
    };
    return categories;
}

}  // namespace murvo
