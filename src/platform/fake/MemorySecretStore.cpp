/*
 * Keeps secrets in a map keyed by place, service and account, so one account can have a separate
 * value in each place. One mutex guards the map, the counters and the forced statuses, and a
 * forced status is returned before the map is touched. Stores and removals run the hook before
 * they lock.
 */
#include "platform/fake/MemorySecretStore.h"

namespace murvo {

void MemorySecretStore::runHook() {
    // The hook is copied under the lock but called outside it: the mutex is not recursive, so a
    // hook that called back into the store would otherwise deadlock.
    std::function<void()> hook;
    {
        std::lock_guard lock(mutex_);
        hook = writeHook_;
    }
    if (hook) hook();
}

SecretStore::Lookup MemorySecretStore::lookup(Place place, const QString& service, const QString& account) {
    std::lock_guard lock(mutex_);
    ++lookupCount_;
    if (lookupStatus_ != 0) return Lookup{lookupStatus_, {}};
    auto it = items_.find(Key{place, service, account});
    if (it == items_.end()) return Lookup{kNotFound, {}};
    return Lookup{kOk, it->second};
}

int MemorySecretStore::store(const QString& service, const QString& account, const QByteArray& value, const QString&) {
    runHook();
    std::lock_guard lock(mutex_);
    ++storeCount_;
    if (storeStatus_ != 0) return storeStatus_;
    items_[Key{Place::current, service, account}] = value;
    return kOk;
}

int MemorySecretStore::remove(Place place, const QString& service, const QString& account) {
    runHook();
    std::lock_guard lock(mutex_);
    if (removeStatus_ != 0) return removeStatus_;
    return items_.erase(Key{place, service, account}) ? kOk : kNotFound;
}

int MemorySecretStore::removeAll(Place place, const QString& service) {
    runHook();
    std::lock_guard lock(mutex_);
    if (removeStatus_ != 0) return removeStatus_;
    const auto removed = std::erase_if(items_, [&](const auto& item) {
        return std::get<0>(item.first) == place && std::get<1>(item.first) == service;
    });
    return removed ? kOk : kNotFound;
}

// Skips the hook, the store count and the forced statuses, so a test can still add items while
// stores are set to fail.
void MemorySecretStore::put(Place place, const QString& service, const QString& account, const QByteArray& value) {
    std::lock_guard lock(mutex_);
    items_[Key{place, service, account}] = value;
}

bool MemorySecretStore::contains(Place place, const QString& service, const QString& account) const {
    std::lock_guard lock(mutex_);
    return items_.count(Key{place, service, account}) > 0;
}

int MemorySecretStore::itemCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(items_.size());
}

}  // namespace murvo
