#pragma once

#include "platform/SecretStore.h"

#include <functional>
#include <map>
#include <mutex>
#include <tuple>

namespace murvo {

// An in-memory secret store for tests. Statuses can be forced to exercise failures, and
// every call can be held up to show what runs on which thread and in which order.
class MemorySecretStore final : public SecretStore {
public:
    Lookup lookup(Place place, const QString& service, const QString& account) override;
    int store(const QString& service, const QString& account, const QByteArray& value, const QString& label) override;
    int remove(Place place, const QString& service, const QString& account) override;
    int removeAll(Place place, const QString& service) override;

    // Puts an item straight into `place` (legacy items cannot be made otherwise).
    void put(Place place, const QString& service, const QString& account, const QByteArray& value);
    bool contains(Place place, const QString& service, const QString& account) const;
    int itemCount() const;
    // Lookups asked so far (each place counts once).
    int lookupCount() const { std::lock_guard l(mutex_); return lookupCount_; }
    // Stores asked so far, those that failed too: a real keyring may prompt for each.
    int storeCount() const { std::lock_guard l(mutex_); return storeCount_; }

    // Non-zero: every lookup / store / removal answers this status and changes nothing.
    void setLookupStatus(int status) { std::lock_guard l(mutex_); lookupStatus_ = status; }
    void setStoreStatus(int status) { std::lock_guard l(mutex_); storeStatus_ = status; }
    void setRemoveStatus(int status) { std::lock_guard l(mutex_); removeStatus_ = status; }
    // Called at the start of every store and removal (on the caller's thread).
    void setWriteHook(std::function<void()> hook) { std::lock_guard l(mutex_); writeHook_ = std::move(hook); }

private:
    using Key = std::tuple<Place, QString, QString>;
    mutable std::mutex mutex_;
    std::map<Key, QByteArray> items_;
    int lookupCount_ = 0;
    int storeCount_ = 0;
    int lookupStatus_ = 0;
    int storeStatus_ = 0;
    int removeStatus_ = 0;
    std::function<void()> writeHook_;
    void runHook();
};

}  // namespace murvo
