#include "sync/SyncManager.h"

#include "data/AppBinding.h"
#include "data/DictationMode.h"
#include "data/DictionaryCategories.h"
#include "data/DictionaryCategoryMeta.h"
#include "data/DictionaryWord.h"
#include "data/ModelContext.h"
#include "data/SettingsKeys.h"
#include "data/URLBinding.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/Sleep.h"
#include "platform/UserDefaults.h"
#include "service/HttpSession.h"
#include "service/MurvoAPIError.h"
#include "service/ServiceReplies.h"
#include "sync/SyncDateFormatter.h"
#include "sync/SyncPendingChanges.h"
#include "sync/SyncService.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace murvo {

// Tasks are awaited as named locals: g++ 12 destroys the temporaries of a co_await
// expression twice.

namespace {

MURVO_LOG_CATEGORY(lc, "SyncManager")

QString key(const char* name) { return QString::fromLatin1(name); }

QString describe(const std::exception& error) {
    if (auto* e = dynamic_cast<const MurvoAPIError*>(&error)) return e->localizedDescription();
    if (auto* e = dynamic_cast<const HttpError*>(&error)) return e->localizedDescription();
    if (auto* e = dynamic_cast<const DecodingError*>(&error)) return e->localizedDescription();
    return QString::fromUtf8(error.what());
}

// A pulled record replaces a local one only when its time text sorts after the local
// record's: both are fixed-width UTC texts, so text order is time order.
bool isNewer(const QDateTime& local, const QString& pulledUpdatedAt) {
    return syncDateFormatter().string(local) < pulledUpdatedAt;
}

// A pulled "updatedAt" that does not read stands for the time of the pull.
QDateTime pulledTime(const QString& text, const Clock& clock) {
    return syncDateFormatter().date(text).value_or(clock.wallNow());
}

std::optional<QUuid> readModeId(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    if (!form.match(text).hasMatch()) return std::nullopt;
    return QUuid::fromString(text);
}

// A JSON text of any kind, a bare string or number included; none when it does not read.
std::optional<QJsonValue> parseJsonValue(const QString& text) {
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + QByteArray("]"), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1) {
        return std::nullopt;
    }
    return document.array().at(0);
}

std::optional<QVariant> defaultsValue(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String: return QVariant(value.toString());
    case QJsonValue::Bool: return QVariant(value.toBool());
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (std::floor(number) == number && std::fabs(number) < 9.0e15) return QVariant::fromValue<qint64>(value.toInteger());
        return QVariant(number);
    }
    case QJsonValue::Array: return QVariant(value.toArray().toVariantList());
    case QJsonValue::Object: return QVariant(value.toObject().toVariantMap());
    // A null cannot be stored as a setting; it would only erase the user's choice.
    default: return std::nullopt;
    }
}

template <typename Model, typename Value>
Ptr<Model> firstWhere(ModelContext& context, const Field<Model, Value>& field, const Value& value) {
    auto found = context.fetch<Model>({field == value, {}, std::nullopt, 0});
    if (!found || found->empty()) return nullptr;
    return found->front();
}

void insertPulledBindings(const Ptr<DictationMode>& mode, const std::vector<SyncAppBindingPull>& apps,
                          const std::vector<SyncUrlBindingPull>& urls, ModelContext& context) {
    for (const auto& pulled : apps) {
        auto binding = std::make_shared<AppBinding>(pulled.bundleId, pulled.displayName);
        binding->setMode(mode);
        if (!binding->modelContext()) context.insert(binding);
    }
    for (const auto& pulled : urls) {
        auto binding = std::make_shared<URLBinding>(pulled.pattern);
        binding->setMode(mode);
        if (!binding->modelContext()) context.insert(binding);
    }
}

}  // namespace

SyncManager::SyncManager(Dependencies dependencies, QObject* parent) : QObject(parent), deps_(std::move(dependencies)) {
    if (!deps_.defaults) deps_.defaults = &UserDefaults::standard();
    if (!deps_.clock) deps_.clock = &defaultClock();
    if (!deps_.notifications) deps_.notifications = &NotificationCenter::defaultCenter();
    if (!deps_.isAuthenticated) deps_.isAuthenticated = [] { return false; };
    // Marks left by the last run (a quit, crash or failed push) go out with the next push.
    changes_ = pendingSync::load(*deps_.defaults);
    if (!changes_.isEmpty()) {
        qCInfo(lc()).noquote() << QStringLiteral("%1 pending changes from the last run").arg(pendingSync::count(changes_));
    }
}

SyncManager::~SyncManager() {
    *alive_ = false;
    debounceTask_.cancel();
}

bool SyncManager::signedIn() const { return deps_.isAuthenticated(); }

void SyncManager::setIsSyncing(bool syncing) {
    if (isSyncing_ == syncing) return;
    isSyncing_ = syncing;
    emit isSyncingChanged();
}

// --- marks ---------------------------------------------------------------------------------

void SyncManager::markWordDirty(const QString& word) {
    changes_.dirtyWords.insert(word);
    changes_.deletedWords.remove(word);
    persist();
    scheduleDebouncedPush();
}

void SyncManager::markWordDeleted(const QString& word) {
    changes_.deletedWords.insert(word);
    changes_.dirtyWords.remove(word);
    persist();
    scheduleDebouncedPush();
}

void SyncManager::markCategoryDirty(const QString& name) {
    changes_.dirtyCategories.insert(name);
    changes_.deletedCategories.remove(name);
    persist();
    scheduleDebouncedPush();
}

void SyncManager::markCategoryDeleted(const QString& name) {
    changes_.deletedCategories.insert(name);
    changes_.dirtyCategories.remove(name);
    persist();
    scheduleDebouncedPush();
}

void SyncManager::markModeDirty(const QUuid& id) {
    changes_.dirtyModeIds.insert(id);
    changes_.deletedModeIds.remove(id);
    persist();
    scheduleDebouncedPush();
}

void SyncManager::markModeDeleted(const QUuid& id) {
    changes_.deletedModeIds.insert(id);
    changes_.dirtyModeIds.remove(id);
    persist();
    scheduleDebouncedPush();
}

void SyncManager::markPrefsDirty() {
    changes_.dirtyPrefs = true;
    // The choice's own time travels with it: stamped at the push, a choice that waited out a
    // failed push would overwrite a newer one made meanwhile on another device.
    deps_.defaults->setValue(key(keys::syncPreferencesChangedAt), syncDateFormatter().string(deps_.clock->wallNow()));
    persist();
    scheduleDebouncedPush();
}

void SyncManager::setDirtyPrefs(bool dirty) {
    changes_.dirtyPrefs = dirty;
    persist();
}

void SyncManager::clearDirtyState() {
    changes_ = SyncChanges{};
    inFlight_ = SyncChanges{};
    inFlightPush_ = 0;
    persist();
}

SyncChanges SyncManager::pending() const { return pendingSync::mergedUnder(inFlight_, changes_); }

void SyncManager::persist() { pendingSync::store(*deps_.defaults, pending()); }

// --- debounce ------------------------------------------------------------------------------

void SyncManager::scheduleDebouncedPush() {
    if (!signedIn()) return;
    debounceTask_.cancel();
    // 3 s doubled per failure in a row; kept within what the clock can count.
    const double seconds = std::min(3.0 * std::pow(2.0, static_cast<double>(consecutiveFailures_)), 1.0e9);
    const auto delay = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
    auto alive = alive_;
    debounceTask_ = Job<void>::start([this, alive, delay](CancellationToken token) -> QCoro::Task<void> {
        auto sleeping = sleepFor(*deps_.clock, delay, token);
        const bool elapsed = co_await sleeping;
        if (!*alive || !elapsed || token.isCancelled()) co_return;
        auto pushing = pushDirty(token);
        co_await pushing;
    });
}

// --- sync, pull, push ----------------------------------------------------------------------

QCoro::Task<void> SyncManager::sync() {
    if (!signedIn()) co_return;
    if (isSyncing_) {
        if (generation_ != syncGeneration_) {
            // The running one belongs to the account that left; this account's follows it.
            rerunSync_ = true;
            qCInfo(lc()) << "Sync of the previous account still running, this one follows it";
        } else {
            qCDebug(lc()) << "Sync already in progress, skipping";
        }
        co_return;
    }
    auto alive = alive_;
    setIsSyncing(true);
    do {
        rerunSync_ = false;
        syncGeneration_ = generation_;
        if (!deps_.defaults->boolValue(key(keys::syncHasCompletedInitialPush))) {
            auto pushing = pushAll();
            co_await pushing;
            if (!*alive) co_return;
        }
        // Marks left from before (the last run, a failed push, edits made signed out).
        if (generation_ == syncGeneration_ && signedIn() && !pending().isEmpty()) {
            debounceTask_.cancel();
            auto pushing = pushDirty();
            co_await pushing;
            if (!*alive) co_return;
        }
        auto pulling = pull();
        co_await pulling;
        if (!*alive) co_return;
        deps_.notifications->post(key(notifications::syncDidComplete));
    } while (rerunSync_ && signedIn());
    rerunSync_ = false;
    setIsSyncing(false);
}

QCoro::Task<void> SyncManager::pull() {
    if (!context_) {
        qCCritical(lc()) << "pull: no modelContext";
        co_return;
    }
    auto alive = alive_;
    const quint64 generation = generation_;
    const std::optional<QString> since = pullSinceValue(*deps_.defaults);
    SyncPullResponse reply;
    try {
        auto pulling = deps_.service->syncPull(since);
        reply = co_await pulling;
    } catch (const std::exception& error) {
        if (*alive) qCCritical(lc()).noquote() << QStringLiteral("pull failed: %1").arg(describe(error));
        co_return;
    }
    if (!*alive) co_return;
    // Signed out meanwhile: the reply belongs to an account whose data is being cleared.
    if (generation != generation_ || !context_) {
        qCDebug(lc()) << "pull: sync state was reset while waiting, reply dropped";
        co_return;
    }

    ModelContext& context = *context_;
    // Edits not yet accepted by the service (those under way included) stay unless the reply's
    // record is newer; the marks of those it replaced are dropped.
    const SyncChanges before = pending();
    SyncChanges keep = before;
    applyPulledWords(reply.dictionary, context, *deps_.clock, &keep);
    applyPulledCategories(reply.dictionaryCategories, context, *deps_.clock, &keep);
    applyPulledModes(reply.modes, context, *deps_.clock, &keep);
    applyPulledPreferences(reply.preferences, *deps_.defaults);
    if (keep != before) {
        for (SyncChanges* marks : {&changes_, &inFlight_}) {
            for (const QString& word : before.dirtyWords - keep.dirtyWords) marks->dirtyWords.remove(word);
            for (const QString& name : before.dirtyCategories - keep.dirtyCategories) marks->dirtyCategories.remove(name);
            for (const QUuid& id : before.dirtyModeIds - keep.dirtyModeIds) marks->dirtyModeIds.remove(id);
        }
        persist();
    }
    // A failed save leaves the changes in the context, which saves them later by itself.
    (void)context.save();
    deps_.defaults->setValue(key(keys::syncLastSyncTime), reply.serverTime);
    updateCreatedAtBackfillFlag(reply.dictionary, *deps_.defaults);
    qCInfo(lc()).noquote() << QStringLiteral("pull OK: %1 dict, %2 cats, %3 modes, %4 prefs")
                                  .arg(reply.dictionary.size())
                                  .arg(reply.dictionaryCategories.size())
                                  .arg(reply.modes.size())
                                  .arg(reply.preferences.size());
    // The service answers again: marks whose pushes were given up go now, not only with the
    // next edit (which would wait the longest delay yet).
    if (consecutiveFailures_ >= kMaxRetries && !hasPendingPush() && !pending().isEmpty()) {
        qCInfo(lc()) << "The service answers again, pushing the marked changes";
        consecutiveFailures_ = 0;
        scheduleDebouncedPush();
    }
}

QCoro::Task<void> SyncManager::pushAll() {
    if (!context_) co_return;
    SyncPushRequest request = buildFullPushRequest(*context_, *deps_.defaults);
    if (request.isEmpty()) {
        deps_.defaults->setValue(key(keys::syncHasCompletedInitialPush), true);
        qCDebug(lc()) << "pushAll: nothing to push, marked complete";
        co_return;
    }
    auto alive = alive_;
    const quint64 generation = generation_;
    SyncPushResponse reply;
    try {
        auto sending = deps_.service->syncPush(std::move(request), fullPushToken_);
        reply = co_await sending;
    } catch (const std::exception& error) {
        if (*alive) qCCritical(lc()).noquote() << QStringLiteral("pushAll failed: %1").arg(describe(error));
        co_return;
    }
    if (!*alive) co_return;
    // After a sign-out the flag belongs to the next account, which has not been pushed to.
    if (generation != generation_) co_return;
    deps_.defaults->setValue(key(keys::syncHasCompletedInitialPush), true);
    qCInfo(lc()).noquote() << QStringLiteral("pushAll OK, serverTime: %1").arg(reply.serverTime);
}

QCoro::Task<void> SyncManager::pushDirty(CancellationToken token) {
    if (!context_) co_return;
    // Marks of a push still under way go again: it may yet fail, and a second copy is harmless.
    const SyncChanges snapshot = pending();
    // Edits made while the request is under way land in the emptied sets; the snapshot stays
    // marked (in flight) until the service answered.
    changes_ = SyncChanges{};
    inFlight_ = snapshot;
    const quint64 push = ++pushSequence_;
    inFlightPush_ = push;
    SyncPushRequest request = buildDirtyPushRequest(*context_, snapshot, *deps_.defaults);
    if (request.isEmpty()) {
        inFlight_ = SyncChanges{};
        inFlightPush_ = 0;
        persist();
        qCDebug(lc()) << "pushDirty: nothing to push";
        co_return;
    }
    auto alive = alive_;
    const quint64 generation = generation_;
    std::optional<SyncPushResponse> reply;
    QString failure;
    try {
        auto sending = deps_.service->syncPush(std::move(request), token);
        reply = co_await sending;
    } catch (const std::exception& error) {
        failure = describe(error);
    }
    if (!*alive) co_return;
    // Signed out meanwhile: nothing is put back or retried for the account that left.
    if (generation != generation_) co_return;

    // A later push took this one's marks over (its snapshot holds them, or their newer
    // opposite): they stay in flight for that one, which puts them back if it fails.
    const bool superseded = inFlightPush_ != push;
    if (!superseded) {
        inFlight_ = SyncChanges{};
        inFlightPush_ = 0;
    }

    if (reply) {
        consecutiveFailures_ = 0;
        persist();
        qCInfo(lc()).noquote() << QStringLiteral(
                                      "pushDirty OK: %1 words, %2 delWords, %3 modes, %4 delModes, %5 cats, %6 delCats, "
                                      "prefs: %7, serverTime: %8")
                                      .arg(snapshot.dirtyWords.size())
                                      .arg(snapshot.deletedWords.size())
                                      .arg(snapshot.dirtyModeIds.size())
                                      .arg(snapshot.deletedModeIds.size())
                                      .arg(snapshot.dirtyCategories.size())
                                      .arg(snapshot.deletedCategories.size())
                                      .arg(snapshot.dirtyPrefs ? QStringLiteral("true") : QStringLiteral("false"))
                                      .arg(reply->serverTime);
        co_return;
    }

    if (superseded) {
        qCDebug(lc()).noquote() << QStringLiteral("pushDirty failed, a later push carries its changes: %1").arg(failure);
        co_return;
    }
    ++consecutiveFailures_;
    // The snapshot goes back under the edits made since: a key that is now in the opposite
    // set stays only there, or the next push would send both and the older would win.
    changes_ = pendingSync::mergedUnder(snapshot, changes_);
    persist();
    qCCritical(lc()).noquote()
        << QStringLiteral("pushDirty failed (%1/%2): %3").arg(consecutiveFailures_).arg(kMaxRetries).arg(failure);
    if (consecutiveFailures_ >= kMaxRetries) {
        qCCritical(lc()) << "pushDirty: max retries reached, giving up until next user action";
    } else {
        scheduleDebouncedPush();
    }
}

bool SyncManager::hasUnpushedChanges() const { return context_ && signedIn() && !pending().isEmpty(); }

qsizetype SyncManager::unpushedChangeCount() const { return pendingSync::count(pending()); }

QCoro::Task<void> SyncManager::pushUnpushedChanges() {
    auto pushing = pushWithin(kSignOutPushWait, "before sign-out");
    co_await pushing;
}

QCoro::Task<void> SyncManager::pushBeforeQuit() {
    auto pushing = pushWithin(kQuitPushWait, "before quit");
    co_await pushing;
}

QCoro::Task<void> SyncManager::pushWithin(Duration wait, const char* occasion) {
    if (!hasUnpushedChanges()) co_return;
    qCInfo(lc()).noquote() << QStringLiteral("Pushing marked changes %1").arg(QString::fromLatin1(occasion));
    // The debounced one would only send the same again.
    debounceTask_.cancel();
    // A service that does not answer must not hold the sign-out or the quit for long.
    CancellationToken token;
    const std::unique_ptr<Timer> deadline = deps_.clock->singleShot(wait, [token] { token.cancel(); });
    auto pushing = pushDirty(token);
    co_await pushing;
}

void SyncManager::resetSyncState() {
    debounceTask_.cancel();
    debounceTask_ = Job<void>();
    fullPushToken_.cancel();
    fullPushToken_ = CancellationToken();
    ++generation_;
    clearDirtyState();
    deps_.defaults->remove(key(keys::syncLastSyncTime));
    deps_.defaults->remove(key(keys::syncHasCompletedInitialPush));
    // The settings chosen here belonged to the account that left: the next one's win over them.
    deps_.defaults->remove(key(keys::syncPreferencesChangedAt));
    qCInfo(lc()) << "Sync state reset";
}

// --- applying a pull -------------------------------------------------------------------------

void SyncManager::applyPulledWords(const std::vector<SyncDictionaryWordPull>& words, ModelContext& context,
                                   const Clock& clock, SyncChanges* pending) {
    for (const auto& pulled : words) {
        if (pending && pending->deletedWords.contains(pulled.word)) continue;
        Ptr<DictionaryWord> local = firstWhere(context, DictionaryWord::Key::word, pulled.word);
        if (pending && pending->dirtyWords.contains(pulled.word)) {
            if (local && !isNewer(local->updatedAt(), pulled.updatedAt)) continue;
            pending->dirtyWords.remove(pulled.word);
        }
        if (pulled.isDeleted) {
            if (local) context.remove(local);
            continue;
        }
        const std::optional<QDateTime> createdAt = pulled.createdAt ? parseSyncDate(*pulled.createdAt) : std::nullopt;
        if (local) {
            if (isNewer(local->updatedAt(), pulled.updatedAt)) {
                local->setCategory(pulled.category);
                local->setUpdatedAt(pulledTime(pulled.updatedAt, clock));
            }
            if (createdAt) local->setCreatedAt(*createdAt);
            continue;
        }
        auto word = std::make_shared<DictionaryWord>(pulled.word, pulled.category, false);
        word->setUpdatedAt(pulledTime(pulled.updatedAt, clock));
        if (createdAt) word->setCreatedAt(*createdAt);
        context.insert(word);
    }
}

void SyncManager::applyPulledCategories(const std::vector<SyncDictionaryCategoryPull>& categories,
                                        ModelContext& context, const Clock& clock, SyncChanges* pending) {
    for (const auto& pulled : categories) {
        if (pending && pending->deletedCategories.contains(pulled.name)) continue;
        Ptr<DictionaryCategoryMeta> local = firstWhere(context, DictionaryCategoryMeta::Key::name, pulled.name);
        if (pending && pending->dirtyCategories.contains(pulled.name)) {
            if (local && !isNewer(local->updatedAt(), pulled.updatedAt)) continue;
            pending->dirtyCategories.remove(pulled.name);
        }
        if (pulled.isDeleted) {
            // The row stays as the deletion's marker; none is made for an unknown name, except a
            // built-in one. A built-in category's marker names the category it hides, as a
            // deletion made here does, or the category would still show here.
            const std::optional<QString> builtInIcon = builtInCategoryIcon(pulled.name);
            if (!local && builtInIcon) {
                local = std::make_shared<DictionaryCategoryMeta>(pulled.name, pulled.name, *builtInIcon);
                context.insert(local);
            }
            if (local) {
                local->setIsDeleted(true);
                if (builtInIcon && !local->originalName()) local->setOriginalName(pulled.name);
                local->setUpdatedAt(pulledTime(pulled.updatedAt, clock));
            }
            continue;
        }
        if (local) {
            if (isNewer(local->updatedAt(), pulled.updatedAt)) {
                local->setOriginalName(pulled.originalName);
                local->setIcon(pulled.icon);
                local->setIsDeleted(false);
                local->setUpdatedAt(pulledTime(pulled.updatedAt, clock));
            }
            continue;
        }
        auto row = std::make_shared<DictionaryCategoryMeta>(pulled.name, pulled.originalName, pulled.icon);
        row->setIsDeleted(false);
        row->setUpdatedAt(pulledTime(pulled.updatedAt, clock));
        context.insert(row);
    }
}

void SyncManager::applyPulledModes(const std::vector<SyncModePull>& modes, ModelContext& context, const Clock& clock,
                                   SyncChanges* pending) {
    // Looked up once: modes this pull inserts are not in it.
    QHash<QUuid, Ptr<DictationMode>> local;
    for (const auto& mode : context.fetch<DictationMode>().valueOr({})) local.insert(mode->id(), mode);

    for (const auto& pulled : modes) {
        const std::optional<QUuid> id = readModeId(pulled.clientId);
        if (!id) continue;
        if (pending && pending->deletedModeIds.contains(*id)) continue;
        const Ptr<DictationMode> mode = local.value(*id);
        if (pending && pending->dirtyModeIds.contains(*id)) {
            if (!pulled.isDeleted && mode && !isNewer(mode->updatedAt(), pulled.updatedAt)) continue;
            pending->dirtyModeIds.remove(*id);
        }
        if (pulled.isDeleted) {
            if (mode) {
                context.remove(mode);  // its bindings go with it
                local.remove(*id);
            }
            continue;
        }
        if (mode) {
            if (!isNewer(mode->updatedAt(), pulled.updatedAt)) continue;
            mode->setName(pulled.name);
            mode->setCustomInstructions(pulled.customInstructions);
            mode->setLanguageCode(pulled.languageCode);
            mode->setOutputLanguage(pulled.outputLanguage);
            mode->setIsDefault(pulled.isDefault);
            mode->setIsEnabled(pulled.isEnabled);
            mode->setSortOrder(pulled.sortOrder);
            mode->setIconName(pulled.iconName);
            mode->setUpdatedAt(pulledTime(pulled.updatedAt, clock));
            const auto apps = mode->appBindings();
            for (const auto& binding : apps) context.remove(binding);
            const auto urls = mode->urlBindings();
            for (const auto& binding : urls) context.remove(binding);
            insertPulledBindings(mode, pulled.appBindings, pulled.urlBindings, context);
            continue;
        }
        auto created = std::make_shared<DictationMode>(pulled.name, pulled.customInstructions, pulled.languageCode,
                                                       pulled.outputLanguage, pulled.isDefault, pulled.sortOrder,
                                                       pulled.iconName, pulled.isEnabled);
        created->setId(*id);
        created->setUpdatedAt(pulledTime(pulled.updatedAt, clock));
        context.insert(created);
        insertPulledBindings(created, pulled.appBindings, pulled.urlBindings, context);
    }
}

void SyncManager::applyPulledPreferences(const std::vector<SyncPreferencePull>& preferences, UserDefaults& defaults) {
    const QString changedAtKey = key(keys::syncPreferencesChangedAt);
    QSet<QString> allowed;
    for (const auto& preference : syncedPreferences()) allowed.insert(QString::fromLatin1(preference.wireKey));

    for (const auto& pulled : preferences) {
        const QStringList pieces = pulled.key.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        if (!allowed.contains(pulled.key) && (pieces.isEmpty() || !allowed.contains(pieces.first()))) continue;
        QString name = pulled.key;
        if (const qsizetype colon = name.indexOf(QLatin1Char(':')); colon >= 0) {
            // Only a setting of this program's own kind, "name:macos", is taken.
            QStringList parts{name.left(colon), name.mid(colon + 1)};
            parts.removeAll(QString());
            if (parts.size() != 2 || parts[1] != QLatin1String("macos")) continue;
            name = parts[0];
        }
        const std::optional<QJsonValue> value = parseJsonValue(pulled.value);
        if (!value) continue;
        const std::optional<QString> changedAt = defaults.optionalString(changedAtKey);
        if (changedAt && !(*changedAt < pulled.updatedAt)) continue;  // the choice made here is newer
        if (const auto stored = defaultsValue(*value)) {
            defaults.setValue(name, *stored);
            defaults.setValue(changedAtKey, pulled.updatedAt);
        }
    }
}

std::optional<QString> SyncManager::pullSinceValue(const UserDefaults& defaults) {
    if (!defaults.boolValue(key(keys::syncCreatedAtBackfillDoneV1))) return std::nullopt;
    return defaults.optionalString(key(keys::syncLastSyncTime));
}

void SyncManager::updateCreatedAtBackfillFlag(const std::vector<SyncDictionaryWordPull>& words, UserDefaults& defaults) {
    if (defaults.boolValue(key(keys::syncCreatedAtBackfillDoneV1))) return;
    const bool carriesCreation =
        std::any_of(words.begin(), words.end(), [](const auto& word) { return word.createdAt.has_value(); });
    if (words.empty() || carriesCreation) defaults.setValue(key(keys::syncCreatedAtBackfillDoneV1), true);
}

}  // namespace murvo
