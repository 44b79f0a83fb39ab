/*
 * Builds the body of a push from the model store and the user defaults. A full push takes every
 * stored object, while a dirty push walks the same objects and keeps those whose keys are in the
 * given SyncChanges. Both use the same toSyncPush() conversions and buildPreferenceItems(), so an
 * item looks the same on either route. Lists that end up empty become absent, which keeps their
 * keys out of the JSON. The marks are only read here; clearing them is left to the caller.
 */
#include "sync/SyncPushBuilder.h"

#include "data/AppBinding.h"
#include "data/DictationMode.h"
#include "data/DictionaryCategoryMeta.h"
#include "data/DictionaryWord.h"
#include "data/ModelContext.h"
#include "data/SettingsKeys.h"
#include "data/URLBinding.h"
#include "platform/UserDefaults.h"
#include "sync/SyncDateFormatter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>

namespace murvo {

namespace {

// The stamp is the object's own time of change, not the time of the push. The fields are matched
// by position, so they must follow the order in the struct.
SyncDictionaryWordPush toSyncPush(const DictionaryWord& word) {
    return {word.word(), word.category(), syncDateFormatter().string(word.updatedAt())};
}

SyncDictionaryCategoryPush toSyncPush(const DictionaryCategoryMeta& row) {
    return {row.name(), row.originalName(), row.icon(), syncDateFormatter().string(row.updatedAt())};
}

// Because a failure looks like an empty store, it drops only its own records: if the words cannot
// be read but the category rows can, a full push still sends the categories.
template <typename Model>
std::vector<Ptr<Model>> fetchAll(ModelContext& context) {
    return context.fetch<Model>().valueOr({});
}

// Takes the list by value so that callers can move theirs in and the records are moved on without
// a copy. `Record` has to be named by the caller; `List` is deduced.
template <typename Record, typename List>
std::optional<std::vector<Record>> nonEmpty(List list) {
    if (list.empty()) return std::nullopt;
    return std::vector<Record>(std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
}

// Words and category names go as they stand. Mode ids pass through syncModeId(), so a deletion
// names a mode in exactly the form its clientId had when it was pushed. A QSet has no fixed order,
// so the order of the texts can differ from run to run.
template <typename Key>
std::optional<std::vector<QString>> keyTexts(const QSet<Key>& keys) {
    if (keys.isEmpty()) return std::nullopt;
    std::vector<QString> texts;
    texts.reserve(static_cast<size_t>(keys.size()));
    for (const auto& key : keys) {
        if constexpr (std::is_same_v<Key, QUuid>) {
            texts.push_back(syncModeId(key));
        } else {
            texts.push_back(key);
        }
    }
    return texts;
}

}  // namespace

// A changed preference alone is enough to make this false. A new member of SyncChanges must be
// added here by hand, whereas the defaulted operator== picks it up by itself.
bool SyncChanges::isEmpty() const {
    return dirtyWords.isEmpty() && deletedWords.isEmpty() && dirtyModeIds.isEmpty() && deletedModeIds.isEmpty() &&
           dirtyCategories.isEmpty() && deletedCategories.isEmpty() && !dirtyPrefs;
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The one setting uses the same key locally and on the wire.
const std::vector<SyncedPreference>& syncedPreferences() {
    static const std::vector<SyncedPreference> table{{keys::speechLanguage, keys::speechLanguage}};
    return table;
}

// Qt writes the hex digits in lower case, hence toUpper(): an id starting "{0a1b2c3d-" becomes
// "0A1B2C3D-".
QString syncModeId(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

SyncModePush toSyncPush(const DictationMode& mode) {
    SyncModePush push;
    push.clientId = syncModeId(mode.id());
    push.name = mode.name();
    push.customInstructions = mode.customInstructions();
    // A mode that follows the global language says so with an empty code: any code named here
    // would pin the mode to that language on the user's other devices, and on this one after
    // a sign-in brings the modes back.
    push.languageCode = mode.languageCode().value_or(QString());
    push.outputLanguage = mode.outputLanguage();
    push.isDefault = mode.isDefault();
    push.isEnabled = mode.isEnabled();
    push.sortOrder = mode.sortOrder();
    // The record has no way to say "no icon", so a mode without one is sent with this name.
    push.iconName = mode.iconName().value_or(QStringLiteral("text.bubble"));
    for (const auto& binding : mode.appBindings()) push.appBindings.push_back({binding->bundleID(), binding->displayName()});
    for (const auto& binding : mode.urlBindings()) push.urlBindings.push_back({binding->pattern()});
    push.updatedAt = syncDateFormatter().string(mode.updatedAt());
    return push;
}

std::optional<QString> preferenceValueText(const UserDefaults& defaults, const QString& key) {
    const QVariant value = defaults.value(key);
    // An absent key without a registered default gives an invalid variant. A stored null is
    // treated the same way.
    if (!value.isValid() || value.isNull()) return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::QString: return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return value.toString();
    case QMetaType::Double:
    // The shortest digits that read back as the same double: 0.1 gives "0.1" and not
    // "0.10000000000000001".
    case QMetaType::Float: return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QVariantList:
    // toList() turns a string list into a list of variants, so both types share one path: a and b
    // become ["a","b"].
    case QMetaType::QStringList: {
        const QJsonArray array = QJsonArray::fromVariantList(value.toList());
        return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
    }
    case QMetaType::QVariantMap: {
        const QJsonObject object = QJsonObject::fromVariantMap(value.toMap());
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
    default: return std::nullopt;
    }
}

std::optional<std::vector<SyncPreferencePush>> buildPreferenceItems(const UserDefaults& defaults) {
    // Stamped with the time of the choice, not of the push: the service keeps the newer of two
    // choices. One never made here (a registered default, or the value an account left behind)
    // is older than any the service holds.
    QString updatedAt = defaults.optionalString(QString::fromLatin1(keys::syncPreferencesChangedAt)).value_or(QString());
    // Catches both a missing stamp, which is empty text by now, and one the formatter cannot read.
    // Either way the items are stamped with the start of 1970.
    if (!syncDateFormatter().date(updatedAt))
        updatedAt = syncDateFormatter().string(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
    std::vector<SyncPreferencePush> items;
    for (const auto& preference : syncedPreferences()) {
        const auto value = preferenceValueText(defaults, QString::fromLatin1(preference.defaultsKey));
        // All or nothing: one setting without a usable value drops the whole list, not just its
        // own item.
        if (!value) return std::nullopt;
        items.push_back({QString::fromLatin1(preference.wireKey), *value, updatedAt});
    }
    return items;
}

SyncPushRequest buildFullPushRequest(ModelContext& context, const UserDefaults& defaults) {
    const auto words = fetchAll<DictionaryWord>(context);
    const auto modes = fetchAll<DictationMode>(context);
    const auto rows = fetchAll<DictionaryCategoryMeta>(context);

    SyncPushRequest request;
    // Either kind is enough for a dictionary section. A store holding only a deleted category's
    // marker sends just deleteCategories, because the other lists come out empty and are left out.
    if (!words.empty() || !rows.empty()) {
        std::vector<SyncDictionaryCategoryPush> categories;
        std::vector<QString> deletedCategories;
        // A deletion's marker goes as a deletion: as an ordinary entry the service would take the
        // category up again, and every installation would get it back.
        for (const auto& row : rows) {
            if (row->isDeleted()) {
                deletedCategories.push_back(row->name());
            } else {
                categories.push_back(toSyncPush(*row));
            }
        }
        std::vector<SyncDictionaryWordPush> upsert;
        for (const auto& word : words) upsert.push_back(toSyncPush(*word));
        // `deleted` stays absent: a full push names no deleted words. Those go out only through
        // the marks of a dirty push.
        SyncDictionaryPush dictionary;
        dictionary.upsert = nonEmpty<SyncDictionaryWordPush>(std::move(upsert));
        dictionary.categories = nonEmpty<SyncDictionaryCategoryPush>(std::move(categories));
        dictionary.deleteCategories = nonEmpty<QString>(std::move(deletedCategories));
        request.dictionary = std::move(dictionary);
    }
    if (!modes.empty()) {
        std::vector<SyncModePush> upsert;
        for (const auto& mode : modes) upsert.push_back(toSyncPush(*mode));
        // No nonEmpty() is needed, since `modes` was just found not empty. Deleted modes are not
        // named here, for the same reason as deleted words.
        request.modes = SyncModesPush{std::move(upsert), std::nullopt};
    }
    // Only a setting held here (chosen here or pulled) goes out: the locale's registered default,
    // pushed as new, would replace the language the user chose on another installation.
    const bool held = std::all_of(syncedPreferences().begin(), syncedPreferences().end(), [&](const auto& preference) {
        return defaults.hasStoredValue(QString::fromLatin1(preference.defaultsKey));
    });
    // The test above is separate because preferenceValueText() also accepts a registered default.
    // The result can still be absent if the stored value has a type that cannot be sent.
    if (held) request.preferences = buildPreferenceItems(defaults);
    return request;
}

SyncPushRequest buildDirtyPushRequest(ModelContext& context, const SyncChanges& changes, const UserDefaults& defaults) {
    SyncPushRequest request;

    std::optional<std::vector<SyncDictionaryWordPush>> upsertWords;
    // The store is read only when there are marks to look up. With "a" and "b" marked and only "a"
    // still stored, one record results; with neither stored, the list is absent.
    if (!changes.dirtyWords.isEmpty()) {
        std::vector<SyncDictionaryWordPush> records;
        for (const auto& word : fetchAll<DictionaryWord>(context)) {
            if (changes.dirtyWords.contains(word->word())) records.push_back(toSyncPush(*word));
        }
        upsertWords = nonEmpty<SyncDictionaryWordPush>(std::move(records));
    }
    std::optional<std::vector<SyncDictionaryCategoryPush>> upsertCategories;
    if (!changes.dirtyCategories.isEmpty()) {
        std::vector<SyncDictionaryCategoryPush> records;
        for (const auto& row : fetchAll<DictionaryCategoryMeta>(context)) {
            if (changes.dirtyCategories.contains(row->name())) records.push_back(toSyncPush(*row));
        }
        upsertCategories = nonEmpty<SyncDictionaryCategoryPush>(std::move(records));
    }
    // Decided by the marks, not by what was found. If every marked object is gone, the section
    // exists with all its lists absent, and SyncPushRequest::isEmpty() still reports nothing to
    // send.
    if (!changes.dirtyWords.isEmpty() || !changes.deletedWords.isEmpty() || !changes.dirtyCategories.isEmpty() ||
        !changes.deletedCategories.isEmpty()) {
        // Filled by position: words, deleted words, categories, deleted categories. The two
        // deletion lists have the same type, so swapping them would compile and delete the wrong
        // kind of item.
        request.dictionary = SyncDictionaryPush{std::move(upsertWords), keyTexts(changes.deletedWords),
                                                std::move(upsertCategories), keyTexts(changes.deletedCategories)};
    }

    if (!changes.dirtyModeIds.isEmpty() || !changes.deletedModeIds.isEmpty()) {
        std::vector<SyncModePush> records;
        for (const auto& mode : fetchAll<DictationMode>(context)) {
            if (changes.dirtyModeIds.contains(mode->id())) records.push_back(toSyncPush(*mode));
        }
        request.modes = SyncModesPush{nonEmpty<SyncModePush>(std::move(records)), keyTexts(changes.deletedModeIds)};
    }

    // Unlike the full push, this does not require a stored value, so a registered default can go
    // out here.
    if (changes.dirtyPrefs) request.preferences = buildPreferenceItems(defaults);
    return request;
}

}  // namespace murvo
