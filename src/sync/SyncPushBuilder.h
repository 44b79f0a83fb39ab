#pragma once

#include "sync/SyncPushRequest.h"

#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace murvo {

class DictationMode;
class ModelContext;
class UserDefaults;

// What changed locally since the last push, by the keys the service knows the items by.
struct SyncChanges {
    QSet<QString> dirtyWords;
    QSet<QString> deletedWords;
    QSet<QUuid> dirtyModeIds;
    QSet<QUuid> deletedModeIds;
    QSet<QString> dirtyCategories;
    QSet<QString> deletedCategories;
    bool dirtyPrefs = false;

    bool isEmpty() const;
    friend bool operator==(const SyncChanges&, const SyncChanges&) = default;
};

// One synchronised setting: its user-defaults key and its key on the wire.
struct SyncedPreference {
    const char* defaultsKey;
    const char* wireKey;
};
// The settings that travel; the pull accepts only these keys.
const std::vector<SyncedPreference>& syncedPreferences();

// The mode's identifier as the service knows it: upper-case, hyphenated.
QString syncModeId(const QUuid& id);

// The push records of the model store's objects. A failed fetch counts as an empty store;
// nothing here logs, writes or fails.
SyncModePush toSyncPush(const DictationMode& mode);
// Everything: every word, category row (deletion markers included) and mode, and the
// synchronised setting.
SyncPushRequest buildFullPushRequest(ModelContext& context, const UserDefaults& defaults);
// Only what `changes` names; keys whose object is gone contribute nothing.
SyncPushRequest buildDirtyPushRequest(ModelContext& context, const SyncChanges& changes, const UserDefaults& defaults);
// The synchronised setting, stamped with the time it was chosen here; none when it has no
// value that JSON can carry.
std::optional<std::vector<SyncPreferencePush>> buildPreferenceItems(const UserDefaults& defaults);
// The value under `key` (the registered default counts) as JSON text: a text in double
// quotes as it stands, a number or Boolean as its decimal form, a list or dictionary
// serialised; none for no value or anything else.
std::optional<QString> preferenceValueText(const UserDefaults& defaults, const QString& key);

}  // namespace murvo
