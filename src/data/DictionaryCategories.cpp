/*
 * Keeps what the user changed about word categories in DictionaryCategoryMeta records and answers
 * lookups from those records plus the built-in table. Each lookup fetches the records anew and
 * scans them in memory, so a change is judged by what the given context returns at that moment.
 * The small operations edit records in the caller's context, while the two page-level ones chain
 * them inside inJob(), which gives them a separate job context and saves or rolls back as a unit.
 * Their order matters: words move first, then the record, and only then is the category tested for
 * being built in.
 */
#include "data/DictionaryCategories.h"

#include "data/DictionaryWord.h"
#include "data/ModelContainer.h"
#include "platform/Clock.h"
#include "platform/Log.h"

#include <QHash>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "DictionaryCategories")

QDateTime now() { return defaultClock().wallNow(); }

// Every record, in fetch order; a failed fetch counts as none.
std::vector<Ptr<DictionaryCategoryMeta>> allRecords(ModelContext& context) {
    return context.fetch<DictionaryCategoryMeta>().valueOr({});
}

// Gives the first exact match. Deleted records match too, so a caller that cares must check
// isDeleted() itself, as categoryIcon() does.
Ptr<DictionaryCategoryMeta> recordNamed(const std::vector<Ptr<DictionaryCategoryMeta>>& records, const QString& name) {
    for (const auto& record : records) {
        if (record->name() == name) return record;
    }
    return nullptr;
}

QString builtInIconOr(const QString& name, const char* fallback) {
    return builtInCategoryIcon(name).value_or(QString::fromLatin1(fallback));
}

// Runs one page-level change in a job context and saves it; on failure nothing of it stays.
template <typename Change>
StoreStatus inJob(ModelContext& context, const char* what, Change change) {
    // Checked first because the job context is made by the container, which is dereferenced next.
    if (!context.container()) return StoreError{0, QStringLiteral("%1: the context belongs to no model store").arg(QLatin1String(what))};
    auto job = context.container()->makeJobContext();
    // The change must work on the job it is handed; edits made to the outer context would be
    // neither saved nor rolled back here.
    change(*job);
    if (auto status = job->save(); !status) {
        job->rollback();
        qCWarning(lc()).noquote() << QStringLiteral("%1 failed: %2").arg(QLatin1String(what), status.error().message);
        return status;
    }
    return {};
}

}  // namespace

std::optional<QString> builtInCategoryIcon(const QString& name) {
    for (const auto& row : builtInCategories()) {
        if (row.name == name) return row.icon;
    }
    return std::nullopt;
}

QString categoryDisplayName(const QString& name) { return categoryDisplayName(name, uiLocalizationBundle()); }

QString categoryDisplayName(const QString& name, const LocalizationBundle& bundle) {
    // The icon lookup serves only as a membership test. Built-in names double as localization
    // keys, so a user's own name never reaches the bundle.
    if (builtInCategoryIcon(name)) return bundle.text(name);
    return name;
}

QString categoryIcon(const std::optional<QString>& name, ModelContext& context) {
    if (!name) return QString::fromLatin1(kUncategorizedIcon);
    if (auto record = recordNamed(allRecords(context), *name); record && !record->isDeleted()) return record->icon();
    return builtInIconOr(*name, kDefaultCategoryIcon);
}

QSet<QString> deletedCategoryNames(ModelContext& context) {
    QSet<QString> names;
    for (const auto& record : allRecords(context)) {
        // Gives the record's current name: a built-in "地點" renamed to "Places" and then deleted
        // appears as "Places".
        if (record->isDeleted()) names.insert(record->name());
    }
    return names;
}

QStringList visibleBuiltInCategories(ModelContext& context) {
    // Only records with an original name matter here. One that merely holds an icon for "地點" is
    // left out, so that category still shows under its built-in name.
    QHash<QString, Ptr<DictionaryCategoryMeta>> byOriginalName;
    for (const auto& record : allRecords(context)) {
        if (record->originalName()) byOriginalName.insert(*record->originalName(), record);
    }
    QStringList visible;
    for (const auto& row : builtInCategories()) {
        // A record ("Places", original "地點") puts "Places" in the slot of "地點", fifth in the
        // table, so renaming does not change the display order.
        const auto record = byOriginalName.value(row.name);
        if (!record) {
            visible << row.name;
        } else if (!record->isDeleted()) {
            visible << record->name();
        }
    }
    return visible;
}

bool isBuiltInCategory(const QString& name, ModelContext& context) {
    // The table decides before any record, so a built-in name still counts after its record moved
    // away: once "地點" became "Places", both names give true.
    if (builtInCategoryIcon(name)) return true;
    const auto record = recordNamed(allRecords(context), name);
    return record && record->originalName().has_value();
}

void renameCategoryMeta(const QString& oldName, const QString& newName, ModelContext& context) {
    const auto records = allRecords(context);
    const auto record = recordNamed(records, oldName);
    if (!record) return;
    if (oldName != newName) {
        // Names are unique in the store: the renamed record supersedes one already there.
        for (const auto& other : records) {
            if (other != record && other->name() == newName) context.remove(other);
        }
    }
    record->setName(newName);
    record->setUpdatedAt(now());
}

void renameCategory(const QString& oldName, const QString& newName, ModelContext& context) {
    const auto records = allRecords(context);
    // renameDictionaryCategory() calls renameCategoryMeta() first, which has already moved such a
    // record, so that path continues below. Here the original name stays as it was.
    if (auto record = recordNamed(records, oldName)) {
        record->setName(newName);
        record->setUpdatedAt(now());
        return;
    }
    // Looked up by the old name, since the new one is usually not in the table: "地點" renamed to
    // "Places" gets "map.fill".
    const QString icon = builtInIconOr(oldName, kDefaultCategoryIcon);
    if (auto existing = recordNamed(records, newName)) {
        // What saving a second record of that name would do: the one row takes the new values.
        existing->setOriginalName(oldName);
        existing->setIcon(icon);
        // The record found may be a tombstone of the new name; the renamed category must be
        // visible again.
        existing->setIsDeleted(false);
        existing->setUpdatedAt(now());
        return;
    }
    context.insert(std::make_shared<DictionaryCategoryMeta>(newName, oldName, icon));
}

StoreStatus setCategoryIcon(const QString& icon, const QString& name, ModelContext& context) {
    if (auto record = recordNamed(allRecords(context), name)) {
        record->setIcon(icon);
        record->setUpdatedAt(now());
    } else {
        // No original name is set, because choosing an icon replaces no built-in category.
        context.insert(std::make_shared<DictionaryCategoryMeta>(name, std::nullopt, icon));
    }
    auto status = context.save();
    // The change stays pending and goes with the context's next save.
    if (!status) qCWarning(lc()) << "Saving a category icon failed:" << status.error().message;
    return status;
}

void resetCategoryIcon(const QString& name, ModelContext& context) {
    const auto record = recordNamed(allRecords(context), name);
    if (!record) return;
    QString icon = QString::fromLatin1(kDefaultCategoryIcon);
    // The current name is tried before the original one. "Places" is not in the table, so its
    // original name "地點" leads back to "map.fill"; a category of the user's own ends at "folder".
    if (auto builtIn = builtInCategoryIcon(name)) {
        icon = *builtIn;
    } else if (record->originalName()) {
        icon = builtInIconOr(*record->originalName(), kDefaultCategoryIcon);
    }
    record->setIcon(icon);
    record->setUpdatedAt(now());
}

void markCategoryDeleted(const QString& name, ModelContext& context) {
    if (auto record = recordNamed(allRecords(context), name)) {
        // The row is kept instead of removed: without it, visibleBuiltInCategories() would find no
        // record and list the built-in category again.
        record->setIsDeleted(true);
        record->setUpdatedAt(now());
        // A record that only held an icon now also says which category it hides.
        if (!record->originalName()) record->setOriginalName(name);
        return;
    }
    // The name is also stored as original name, because visibleBuiltInCategories() finds deletions
    // by that field alone.
    auto tombstone = std::make_shared<DictionaryCategoryMeta>(name, name, builtInIconOr(name, kDefaultCategoryIcon));
    tombstone->setIsDeleted(true);
    context.insert(tombstone);
}

namespace {

std::vector<Ptr<DictionaryWord>> wordsIn(const QString& category, ModelContext& context) {
    return context.fetch<DictionaryWord>({DictionaryWord::Key::category == std::optional<QString>(category)}).valueOr({});
}

}  // namespace

StoreStatus renameDictionaryCategory(const QString& oldName, const QString& newName, ModelContext& context) {
    // Trimming serves only this test, so a name of blanks is refused while " A " is stored with
    // its spaces.
    if (newName.trimmed().isEmpty()) return StoreError{0, QStringLiteral("a category needs a name")};
    if (oldName == newName) return {};
    return inJob(context, "Renaming a category", [&](ModelContext& job) {
        for (const auto& word : wordsIn(oldName, job)) {
            word->setCategory(newName);
            word->setUpdatedAt(now());
        }
        // Runs before the built-in test below. Renaming "地點" without a record does nothing here,
        // and renameCategory() then inserts ("Places", "地點", "map.fill"). Renaming "Places" to
        // "Sites" moves that record here; "Places" then matches neither table nor record, so
        // renameCategory() is skipped and the original name stays "地點".
        renameCategoryMeta(oldName, newName, job);
        // Asked after the record moved to the new name, so a built-in category renamed
        // before keeps the built-in name it replaces.
        if (isBuiltInCategory(oldName, job)) renameCategory(oldName, newName, job);
    });
}

StoreStatus deleteDictionaryCategory(const QString& name, ModelContext& context) {
    return inJob(context, "Deleting a category", [&](ModelContext& job) {
        for (const auto& word : wordsIn(name, job)) {
            word->setCategory(std::nullopt);
            word->setUpdatedAt(now());
        }
        resetCategoryIcon(name, job);
        // A category of the user's own gets no tombstone: it exists through its words, which were
        // cleared above. A built-in one is offered even without words and needs the marker.
        if (isBuiltInCategory(name, job)) markCategoryDeleted(name, job);
    });
}

}  // namespace murvo
