#pragma once

#include "app/KeychainPort.h"

namespace murvo {

class KeychainManager;

// The shell's view of the secret store's manager: its clean-ups never stop the launch.
class KeychainManagerPort final : public KeychainPort {
public:
    explicit KeychainManagerPort(KeychainManager& keychain) : keychain_(keychain) {}

    void migrateLegacyServices() override;
    void fixKeychainACL() override;
    QCoro::Task<void> flushWrites() override;

private:
    KeychainManager& keychain_;
};

}  // namespace murvo
