/*
 * Stores small text items in a keyring under one service name and keeps the session's items in
 * memory to spare repeated lookups. A read tries the held session first, then the cache of earlier
 * reads, then the store itself. Queued writes pass through applyWrites on a single worker, which
 * sends each one either to the held map or to the store. Readers and that worker share the held
 * map, the cache and a generation counter under heldMutex_, and store calls are made with the
 * mutex free. Each change to the service's own items has to be followed by storeChanged, or the
 * cache would go on answering with old values.
 */
#include "service/KeychainManager.h"

#include "data/SettingsKeys.h"
#include "platform/BundleInfo.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

#include <QCoroFuture>
#include <QStringDecoder>

#include <array>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(log, "KeychainManager")

struct AccountEntry {
    APIKeyType type;
    const char* account;
};

// Serves both lookup directions and fixes the order of allAPIKeyTypes. The strings are the keys of
// stored items, so changing one makes existing items unreachable. A new type needs a row here and
// a matching array length: a spare slot would be zero-filled, giving a second openAI row with a
// null account.
constexpr std::array<AccountEntry, 10> kAccounts{{
    {APIKeyType::openAI, "openai-api-key"},
    {APIKeyType::gemini, "gemini-api-key"},
    {APIKeyType::grok, "grok-api-key"},
    {APIKeyType::groq, "groq-api-key"},
    {APIKeyType::jwtToken, "jwt-token"},
    {APIKeyType::refreshToken, "refresh-token"},
    {APIKeyType::accessExpiresAt, "access-expires-at"},
    {APIKeyType::userEmail, "user-email"},
    {APIKeyType::userName, "user-name"},
    {APIKeyType::userImage, "user-image"},
}};

using Place = SecretStore::Place;

}  // namespace

QString accountName(APIKeyType type) {
    for (const auto& entry : kAccounts) {
        if (entry.type == type) return QString::fromLatin1(entry.account);
    }
    // A type without a row yields a null string.
    return {};
}

std::optional<APIKeyType> apiKeyTypeForAccount(const QString& account) {
    for (const auto& entry : kAccounts) {
        if (account == QLatin1String(entry.account)) return entry.type;
    }
    return std::nullopt;
}

const std::vector<APIKeyType>& allAPIKeyTypes() {
    // Built once, on first use; the reference stays valid and may be read from the caller's thread
    // and the write worker alike.
    static const std::vector<APIKeyType> types = [] {
        std::vector<APIKeyType> list;
        for (const auto& entry : kAccounts) list.push_back(entry.type);
        return list;
    }();
    return types;
}

QString keyringProblemText(int status) {
    switch (status) {
    case SecretStore::kOk: return QStringLiteral("no problem");
    case SecretStore::kNotFound: return QStringLiteral("the item is missing");
    case SecretStore::kUnavailable: return QStringLiteral("no Secret Service or keyring is available");
    case SecretStore::kNoKeyring: return QStringLiteral("the Secret Service has no keyring to keep it in");
    case SecretStore::kLocked: return QStringLiteral("the keyring is locked or its unlock was cancelled");
    default: return QStringLiteral("the keyring refused the change");
    }
}

// what_ is built from kind_ and status_, so it has to stay declared after them in the class.
KeychainError::KeychainError(Kind kind, int status) : kind_(kind), status_(status), what_(localizedDescription().toUtf8()) {}

QString KeychainError::localizedDescription() const {
    return (kind_ == Kind::saveFailed ? QStringLiteral("Keyring save failed: ") : QStringLiteral("Keyring delete failed: ")) +
           keyringProblemText(status_);
}

KeychainManager::KeychainManager(std::shared_ptr<SecretStore> store, UserDefaults& defaults, const QString& bundleIdentifier)
    : store_(std::move(store)),
      defaults_(defaults),
      defaultService_(keychainService(bundleIdentifier)),
      writeQueue_(QStringLiteral("ai.murvo.keychain.writes")) {}

KeychainManager::~KeychainManager() = default;

KeychainManager& KeychainManager::shared() {
    // Never deleted, so no destructor runs at exit to finish queued writes; a caller that needs
    // them done uses flushWrites.
    static KeychainManager* manager = new KeychainManager(makeLibsecretStore(), UserDefaults::standard(), bundleIdentifier());
    return *manager;
}

// The ending is compared with case, and an empty identifier counts as the plain program:
// "ai.murvo.app.dev" gives "ai.murvo.keychain.dev", while "" gives "ai.murvo.keychain". Changing a
// result here cuts the program off from the items saved under the old name.
QString KeychainManager::keychainService(const QString& bundleIdentifier) {
    const QString id = bundleIdentifier.isEmpty() ? QStringLiteral("ai.murvo.app") : bundleIdentifier;
    if (id.endsWith(QLatin1String(".dev"))) return QStringLiteral("ai.murvo.keychain.dev");
    if (id.endsWith(QLatin1String(".beta"))) return QStringLiteral("ai.murvo.keychain.beta");
    if (id.endsWith(QLatin1String(".sandbox"))) return QStringLiteral("ai.murvo.keychain.sandbox");
    return QStringLiteral("ai.murvo.keychain");
}

KeychainManager::ReadResult KeychainManager::readItem(APIKeyType type) const {
    const bool session = isSessionItem(type);
    quint64 generation = 0;
    if (session) {
        std::lock_guard lock(heldMutex_);
        // While a session is held the map is the whole truth: an item missing from it is reported
        // as not found, without asking the store.
        if (holding_) {
            auto it = held_.find(type);
            return it == held_.end() ? ReadResult::notFound() : ReadResult::found(it->second);
        }
        if (auto it = read_.find(type); it != read_.end()) return it->second;
        // Taken before the lookup, which runs unlocked because it can block.
        generation = storeGeneration_;
    }
    ReadResult result = readFromStore(type);
    // A failure is asked again next time: the keyring may be unlocked by then.
    if (session && result.kind != ReadResult::Kind::failed) {
        std::lock_guard lock(heldMutex_);
        // If the generation was 4 at the start and a write raised it to 5 during the lookup, the
        // result still goes to this caller but is not cached, as it may predate the write.
        if (generation == storeGeneration_) read_[type] = result;
    }
    return result;
}

// Clearing drops the finished reads, and the new generation turns away those still running. Call
// it after the store call: a read that began between an early call and the change itself could
// cache the old value.
void KeychainManager::storeChanged() {
    std::lock_guard lock(heldMutex_);
    ++storeGeneration_;
    read_.clear();
}

// A failure in the current place does not end the search, since a readable legacy copy still wins.
// With kLocked from the current place and kNotFound from the legacy one, the result is
// failed(kLocked), so a locked keyring is not mistaken for a missing item.
KeychainManager::ReadResult KeychainManager::readFromStore(APIKeyType type) const {
    const QString account = accountName(type);
    int firstFailure = SecretStore::kNotFound;
    for (Place place : {Place::current, Place::legacy}) {
        const SecretStore::Lookup lookup = store_->lookup(place, defaultService_, account);
        int status = lookup.status;
        if (status == SecretStore::kOk) {
            auto decoder = QStringDecoder(QStringDecoder::Utf8);
            const QString text = decoder.decode(lookup.value);
            if (!decoder.hasError()) return ReadResult::found(text);
            status = SecretStore::kOk;  // found, but unreadable: a failure with status 0
        }
        // kNotFound doubles as "no failure yet", so only the first real failure is kept.
        if (status != SecretStore::kNotFound && firstFailure == SecretStore::kNotFound) firstFailure = status;
    }
    if (firstFailure == SecretStore::kNotFound) return ReadResult::notFound();
    return ReadResult::failed(firstFailure);
}

void KeychainManager::saveItem(const QString& value, APIKeyType type) {
    const QString account = accountName(type);
    // The store replaces an item in place, so a failed save keeps the old value; the
    // legacy copy goes only once the new one is stored.
    const int status = store_->store(defaultService_, account, value.toUtf8(), QStringLiteral("Murvo Voice: ") + account);
    // Comes before the throw, so that the cache is dropped after a failed save too.
    storeChanged();
    if (status != SecretStore::kOk) throw KeychainError(KeychainError::Kind::saveFailed, status);
    // The status is not needed: should the legacy copy remain, reads find the current item first.
    store_->remove(Place::legacy, defaultService_, account);
    storeChanged();
}

// Goes on after a failure and returns the first error: if the second of three writes fails, the
// third is still tried. Whether a session is held is checked for each write as it runs, not when
// it was queued.
std::optional<KeychainError> KeychainManager::applyWrites(const std::vector<Write>& batch) {
    std::optional<KeychainError> first;
    for (const Write& write : batch) {
        if (isSessionItem(write.type)) {
            // The lock spans both the check and the change, so releaseHeldSession on another
            // thread cannot come between them.
            std::lock_guard lock(heldMutex_);
            if (holding_) {
                if (write.value && !write.value->isEmpty()) held_[write.type] = *write.value;
                else held_.erase(write.type);
                continue;
            }
        }
        std::optional<KeychainError> error;
        if (write.value && !write.value->isEmpty()) {
            try {
                saveItem(*write.value, write.type);
            } catch (const KeychainError& e) {
                error = e;
            }
        } else {
            const QString account = accountName(write.type);
            const int s1 = store_->remove(Place::current, defaultService_, account);
            // Removed even if the first removal failed; a legacy copy left behind would be found
            // by the next read. An item that was already absent counts as deleted.
            const int s2 = store_->remove(Place::legacy, defaultService_, account);
            storeChanged();
            if (s1 != SecretStore::kOk && s1 != SecretStore::kNotFound) {
                error = KeychainError(KeychainError::Kind::deleteFailed, s1);
            } else if (s2 != SecretStore::kOk && s2 != SecretStore::kNotFound) {
                error = KeychainError(KeychainError::Kind::deleteFailed, s2);
            }
        }
        if (error && !first) first = error;
    }
    return first;
}

void KeychainManager::enqueueWrites(std::vector<Write> writes) {
    if (writes.empty()) return;
    writeQueue_.post([this, writes = std::move(writes)] { applyWrites(writes); });
}

QCoro::Task<void> KeychainManager::writeAsync(std::vector<std::vector<Write>> batches) {
    std::erase_if(batches, [](const auto& batch) { return batch.empty(); });
    // With nothing to write it finishes at once, without waiting for writes queued earlier.
    if (batches.empty()) co_return;
    // Named, not a temporary of the co_await: g++ 12 may destroy those twice.
    auto work = [this, batches = std::move(batches)] {
        for (const auto& batch : batches) {
            if (auto failure = applyWrites(batch)) return failure;
        }
        return std::optional<KeychainError>{};
    };
    QFuture<std::optional<KeychainError>> done = writeQueue_.run(std::move(work));
    const std::optional<KeychainError> error = co_await done;
    // The worker hands the error back as a value, and it is thrown here, in the coroutine the
    // caller awaits.
    if (error) throw *error;
}

// Decides which items may be cached and held in memory; the four API keys are read from the store
// each time.
bool KeychainManager::isSessionItem(APIKeyType type) {
    switch (type) {
    case APIKeyType::jwtToken:
    case APIKeyType::refreshToken:
    case APIKeyType::accessExpiresAt:
    case APIKeyType::userEmail:
    case APIKeyType::userName:
    case APIKeyType::userImage: return true;
    default: return false;
    }
}

// Merges into what is already held: session items not named in the writes keep their held value.
// Other items in the list are skipped, not saved, so the caller has to write them separately.
void KeychainManager::holdSessionInMemory(const std::vector<Write>& writes) {
    {
        std::lock_guard lock(heldMutex_);
        holding_ = true;
        for (const Write& write : writes) {
            if (!isSessionItem(write.type)) continue;
            if (write.value && !write.value->isEmpty()) held_[write.type] = *write.value;
            else held_.erase(write.type);
        }
    }
    // Whatever the keyring still holds of an earlier session must not come back at the next start.
    writeQueue_.post([this] {
        for (APIKeyType type : allAPIKeyTypes()) {
            if (!isSessionItem(type)) continue;
            store_->remove(Place::current, defaultService_, accountName(type));
            store_->remove(Place::legacy, defaultService_, accountName(type));
        }
        storeChanged();
    });
}

bool KeychainManager::holdsSessionInMemory() const {
    std::lock_guard lock(heldMutex_);
    return holding_;
}

void KeychainManager::releaseHeldSession() {
    std::lock_guard lock(heldMutex_);
    holding_ = false;
    held_.clear();
}

// Works on a copy so that reads are not blocked during the saves, and calls saveItem directly
// because applyWrites would send the values back to memory. After an error the items already saved
// stay in the keyring, while memory goes on answering.
QCoro::Task<void> KeychainManager::storeHeldSession() {
    auto work = [this]() -> std::optional<KeychainError> {
        std::map<APIKeyType, QString> held;
        {
            std::lock_guard lock(heldMutex_);
            if (!holding_) return std::nullopt;
            held = held_;
        }
        for (APIKeyType type : allAPIKeyTypes()) {
            if (!isSessionItem(type)) continue;
            const auto it = held.find(type);
            if (it != held.end()) {
                try {
                    saveItem(it->second, type);
                } catch (const KeychainError& error) {
                    return error;
                }
            } else {
                // An item not held is deleted, so that the keyring ends up matching the memory.
                const int status = store_->remove(Place::current, defaultService_, accountName(type));
                storeChanged();
                if (status != SecretStore::kOk && status != SecretStore::kNotFound) {
                    return KeychainError(KeychainError::Kind::deleteFailed, status);
                }
            }
        }
        std::lock_guard lock(heldMutex_);
        // Writes that came meanwhile changed the memory only: they are the newer values.
        if (held_ == held) {
            holding_ = false;
            held_.clear();
        }
        return std::nullopt;
    };
    QFuture<std::optional<KeychainError>> done = writeQueue_.run(std::move(work));
    const std::optional<KeychainError> error = co_await done;
    if (error) throw *error;
}

bool KeychainManager::flushWrites(std::chrono::milliseconds timeout) { return writeQueue_.drain(timeout); }

// The flag is set last, so a run cut short is repeated at the next launch. The cache needs no
// reset, since keychainService never returns either of these names.
void KeychainManager::migrateLegacyServices() {
    if (defaults_.boolValue(QString::fromLatin1(keys::keychainMigratedV3))) return;
    for (const char* service : {"com.murvo.api", "com.murvo.keychain"}) {
        store_->removeAll(Place::legacy, QString::fromLatin1(service));
        store_->removeAll(Place::current, QString::fromLatin1(service));
    }
    qCInfo(log()) << "Deleted legacy keychain services (V1 + V2)";
    defaults_.setValue(QString::fromLatin1(keys::keychainMigratedV3), true);
}

void KeychainManager::fixKeychainACL() {
    if (defaults_.boolValue(QString::fromLatin1(keys::keychainACLFixedV1))) return;
    store_->removeAll(Place::legacy, defaultService_);
    // Needed because reads fall back to the legacy place: a cached value may have come from a copy
    // just deleted.
    storeChanged();
    qCInfo(log()) << "Deleted standard keychain items for ACL fix";
    defaults_.setValue(QString::fromLatin1(keys::keychainACLFixedV1), true);
}

}  // namespace murvo
