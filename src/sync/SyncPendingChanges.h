#pragma once

#include "sync/SyncPushBuilder.h"

#include <QVariantMap>

namespace murvo {

class UserDefaults;

// The marks not yet accepted by the service, kept in the user defaults so that a quit, a
// crash or a kill between an edit and its push loses none of them. They belong to the one
// account whose data is in the store: a sign-out clears both.
namespace pendingSync {

// The user-defaults key they live under.
inline constexpr char kDefaultsKey[] = "SyncManager.pendingChanges";

QVariantMap toVariant(const SyncChanges& changes);
// Unreadable members count as empty; a key in both sets stays only in the changed one.
SyncChanges fromVariant(const QVariantMap& map);

// The stored marks, or none.
SyncChanges load(const UserDefaults& defaults);
// Writes `changes` (removes the key when empty) and flushes the file at once.
void store(UserDefaults& defaults, const SyncChanges& changes);

// `older` put back under `newer`: every key of both, except that a key `newer` holds in one set
// never stays in the opposite one (the newer edit wins).
SyncChanges mergedUnder(const SyncChanges& older, const SyncChanges& newer);

// How many edits the marks stand for (the preference counts once).
qsizetype count(const SyncChanges& changes);

}  // namespace pendingSync
}  // namespace murvo
