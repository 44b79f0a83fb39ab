/*
 * Converts sets of pending sync marks to and from a plain variant map, keeps that map in the user
 * defaults under one key, and merges or counts such sets. Saving runs from store through
 * toVariant, and loading from load through fromVariant, so both directions must agree on the map's
 * key names. Reading drops malformed entries instead of failing. Reading and merging both keep a
 * key from ending up as changed and deleted at once.
 */
#include "sync/SyncPendingChanges.h"

#include "platform/UserDefaults.h"

#include <QStringList>

namespace murvo::pendingSync {

namespace {

// QSet has no defined iteration order, so the keys are sorted to give equal sets the same stored
// list.
QVariantList texts(const QSet<QString>& keys) {
    QStringList sorted(keys.cbegin(), keys.cend());
    sorted.sort();
    QVariantList out;
    for (const QString& key : sorted) out << key;
    return out;
}

QVariantList ids(const QSet<QUuid>& keys) {
    QStringList sorted;
    for (const QUuid& id : keys) sorted << syncModeId(id);
    sorted.sort();
    QVariantList out;
    for (const QString& key : sorted) out << key;
    return out;
}

// A missing value or one that is not a list yields an empty set; items that are not strings, or
// are empty, are skipped.
QSet<QString> readTexts(const QVariant& value) {
    QSet<QString> out;
    for (const QVariant& item : value.toList()) {
        if (item.typeId() == QMetaType::QString && !item.toString().isEmpty()) out.insert(item.toString());
    }
    return out;
}

QSet<QUuid> readIds(const QVariant& value) {
    QSet<QUuid> out;
    for (const QString& text : readTexts(value)) {
        const QUuid id = QUuid::fromString(text);
        // Text that does not parse as a UUID comes back as the null id and is dropped here.
        if (!id.isNull()) out.insert(id);
    }
    return out;
}

// The newer mark wins for each key: older changed {a, b} with newer deleted {b} gives changed {a},
// deleted {b}. The outputs are overwritten first, so they must not be the older sets.
template <typename Key>
void mergeSets(QSet<Key>& changed, QSet<Key>& deleted, const QSet<Key>& olderChanged, const QSet<Key>& olderDeleted,
               const QSet<Key>& newerChanged, const QSet<Key>& newerDeleted) {
    changed = newerChanged;
    deleted = newerDeleted;
    for (const Key& key : olderChanged) {
        if (!newerDeleted.contains(key)) changed.insert(key);
    }
    for (const Key& key : olderDeleted) {
        if (!newerChanged.contains(key)) deleted.insert(key);
    }
}

}  // namespace

QVariantMap toVariant(const SyncChanges& changes) {
    return {
        {QStringLiteral("dirtyWords"), texts(changes.dirtyWords)},
        {QStringLiteral("deletedWords"), texts(changes.deletedWords)},
        {QStringLiteral("dirtyModeIds"), ids(changes.dirtyModeIds)},
        {QStringLiteral("deletedModeIds"), ids(changes.deletedModeIds)},
        {QStringLiteral("dirtyCategories"), texts(changes.dirtyCategories)},
        {QStringLiteral("deletedCategories"), texts(changes.deletedCategories)},
        {QStringLiteral("dirtyPrefs"), changes.dirtyPrefs},
    };
}

SyncChanges fromVariant(const QVariantMap& map) {
    SyncChanges read;
    read.dirtyWords = readTexts(map.value(QStringLiteral("dirtyWords")));
    // A key stored in both lists is kept as changed only; the same holds for modes and categories
    // below.
    read.deletedWords = readTexts(map.value(QStringLiteral("deletedWords"))) - read.dirtyWords;
    read.dirtyModeIds = readIds(map.value(QStringLiteral("dirtyModeIds")));
    read.deletedModeIds = readIds(map.value(QStringLiteral("deletedModeIds"))) - read.dirtyModeIds;
    read.dirtyCategories = readTexts(map.value(QStringLiteral("dirtyCategories")));
    read.deletedCategories = readTexts(map.value(QStringLiteral("deletedCategories"))) - read.dirtyCategories;
    const QVariant prefs = map.value(QStringLiteral("dirtyPrefs"));
    // Only a real bool counts, so a stored text "true" reads as false.
    read.dirtyPrefs = prefs.typeId() == QMetaType::Bool && prefs.toBool();
    return read;
}

SyncChanges load(const UserDefaults& defaults) {
    return fromVariant(defaults.dictionaryValue(QString::fromLatin1(kDefaultsKey)));
}

void store(UserDefaults& defaults, const SyncChanges& changes) {
    const QString key = QString::fromLatin1(kDefaultsKey);
    if (changes.isEmpty()) {
        // With no marks and nothing stored, the write to disk is skipped too.
        if (!defaults.hasStoredValue(key)) return;
        defaults.remove(key);
    } else {
        defaults.setValue(key, toVariant(changes));
    }
    // Written now, not on the next turn: a kill right after the edit keeps its mark.
    defaults.synchronize();
}

SyncChanges mergedUnder(const SyncChanges& older, const SyncChanges& newer) {
    SyncChanges merged;
    mergeSets(merged.dirtyWords, merged.deletedWords, older.dirtyWords, older.deletedWords, newer.dirtyWords,
              newer.deletedWords);
    mergeSets(merged.dirtyModeIds, merged.deletedModeIds, older.dirtyModeIds, older.deletedModeIds, newer.dirtyModeIds,
              newer.deletedModeIds);
    mergeSets(merged.dirtyCategories, merged.deletedCategories, older.dirtyCategories, older.deletedCategories,
              newer.dirtyCategories, newer.deletedCategories);
    // The settings flag has no deleted counterpart, so either side being set is enough.
    merged.dirtyPrefs = older.dirtyPrefs || newer.dirtyPrefs;
    return merged;
}

// Two changed words, one deleted mode and the settings flag count as 4.
qsizetype count(const SyncChanges& changes) {
    return changes.dirtyWords.size() + changes.deletedWords.size() + changes.dirtyModeIds.size() +
           changes.deletedModeIds.size() + changes.dirtyCategories.size() + changes.deletedCategories.size() +
           (changes.dirtyPrefs ? 1 : 0);
}

}  // namespace murvo::pendingSync
