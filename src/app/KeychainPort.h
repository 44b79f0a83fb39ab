#pragma once

#include <QCoro/QCoroTask>

namespace murvo {

// The secret store's manager, as far as start-up and termination use it.
class KeychainPort {
public:
    virtual ~KeychainPort() = default;
    // One-time clean-ups, each guarded by its own flag.
    virtual void migrateLegacyServices() = 0;
    virtual void fixKeychainACL() = 0;
    // Ends when every write queued before the call has been done. Whoever waits decides
    // how long.
    virtual QCoro::Task<void> flushWrites() = 0;
};

// Until the secret store's manager exists: nothing to clean up, nothing queued.
class NoKeychain final : public KeychainPort {
public:
    void migrateLegacyServices() override {}
    void fixKeychainACL() override {}
    QCoro::Task<void> flushWrites() override { co_return; }
};

}  // namespace murvo
