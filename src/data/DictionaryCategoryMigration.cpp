#include "data/DictionaryCategoryMigration.h"

#include "data/DictionaryCategories.h"
#include "data/DictionaryCategoryMeta.h"
#include "data/DictionaryWord.h"
#include "data/ModelContainer.h"
#include "data/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <utility>
#include <vector>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "DictionaryCategoryMigration")

// A stored dictionary of texts, in its own order; anything else (absent, not a
// dictionary, or any value that is not a text) counts as empty.
std::vector<std::pair<QString, QString>> textDictionary(const UserDefaults& defaults, const char* key) {
    const QVariant value = defaults.value(QString::fromLatin1(key));
    if (value.typeId() != QMetaType::QVariantMap) return {};
    std::vector<std::pair<QString, QString>> entries;
    const QVariantMap map = value.toMap();
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.value().typeId() != QMetaType::QString) return {};
        entries.emplace_back(it.key(), it.value().toString());
    }
    return entries;
}

}  // namespace

void DictionaryCategoryMigration::migrate(ModelContext& context) { migrate(context, UserDefaults::standard()); }

void DictionaryCategoryMigration::migrate(ModelContext& context, UserDefaults& defaults) {
    if (defaults.boolValue(QString::fromLatin1(keys::dictionaryCategoryMigrationCompleted))) return;
    if (!context.container()) {
        qCWarning(lc()) << "Migration skipped: the context belongs to no model store";
        return;
    }
    const auto icons = textDictionary(defaults, keys::dictionaryCategoryIcons);
    const auto renames = textDictionary(defaults, keys::dictionaryCategoryRenamedDefaults);

    auto job = context.container()->makeJobContext();
    QHash<QString, Ptr<DictionaryCategoryMeta>> created;
    auto create = [&](const QString& name, std::optional<QString> originalName, const QString& icon) {
        auto record = std::make_shared<DictionaryCategoryMeta>(name, std::move(originalName), icon);
        job->insert(record);
        created.insert(name, record);
        return record;
    };

    for (const auto& [name, icon] : icons) create(name, std::nullopt, icon);

    QHash<QString, QString> renamed;  // built-in name -> new name
    QSet<QString> deleted;
    QSet<QString> renameKeys;
    for (const auto& [builtIn, newName] : renames) {
        renameKeys.insert(builtIn);
        if (newName.isEmpty()) {
            deleted.insert(builtIn);
            if (auto record = created.value(builtIn)) {
                // It also had an icon: its record must still say it was deleted, or the
                // built-in category would come back.
                record->setOriginalName(builtIn);
                record->setIsDeleted(true);
            } else {
                create(builtIn, builtIn, QString::fromLatin1(kDefaultCategoryIcon))->setIsDeleted(true);
            }
            continue;
        }
        renamed.insert(builtIn, newName);
        if (auto record = created.value(newName)) {
            record->setOriginalName(builtIn);
            continue;
        }
        create(newName, builtIn, builtInCategoryIcon(builtIn).value_or(QString::fromLatin1(kDefaultCategoryIcon)));
    }

    // Seeding never overwrites a record the store already has for a built-in category (a
    // run after the settings file was lost must not bring back a deleted category).
    QSet<QString> stored;
    for (const auto& record : job->fetch<DictionaryCategoryMeta>().valueOr({})) {
        stored.insert(record->name());
        if (record->originalName()) stored.insert(*record->originalName());
    }
    // A seeded record is a default, not an edit: dated at the epoch, it never wins against what
    // the user did on another installation (a new icon, a deletion), in a pull or in the full
    // push of a first sign-in.
    const QDateTime defaultsTime = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    for (const auto& row : builtInCategories()) {
        if (renameKeys.contains(row.name) || created.contains(row.name) || stored.contains(row.name)) continue;
        create(row.name, std::nullopt, row.icon)->setUpdatedAt(defaultsTime);
    }

    if (!renamed.isEmpty() || !deleted.isEmpty()) {
        const QDateTime now = defaultClock().wallNow();
        for (const auto& word : job->fetch<DictionaryWord>().valueOr({})) {
            const auto& category = word->category();
            if (!category || category->isEmpty()) continue;
            if (renamed.contains(*category)) {
                word->setCategory(renamed.value(*category));
                word->setUpdatedAt(now);
            } else if (deleted.contains(*category)) {
                word->setCategory(std::nullopt);
                word->setUpdatedAt(now);
            }
        }
    }

    if (auto status = job->save(); !status) {
        job->rollback();
        qCWarning(lc()) << "Migration failed and will run again at the next launch:" << status.error().message;
        return;
    }
    defaults.remove(QString::fromLatin1(keys::dictionaryCategoryIcons));
    defaults.remove(QString::fromLatin1(keys::dictionaryCategoryRenamedDefaults));
    defaults.setValue(QString::fromLatin1(keys::dictionaryCategoryMigrationCompleted), true);
    qCInfo(lc()).noquote() << QStringLiteral("Migration complete: %1 icons, %2 renames").arg(icons.size()).arg(renames.size());
}

}  // namespace murvo
