#pragma once

#include "app/AccountPort.h"
#include "pipeline/ServiceAccount.h"

#include <functional>

namespace murvo {

class AuthManager;

// The account manager as the shell and the pipeline use it.
class AuthManagerAccount final : public AccountPort, public ServiceAccount {
public:
    // `warmUpDictate` opens the dictate connection; it may throw, the failure is only logged.
    AuthManagerAccount(AuthManager& auth, std::function<QCoro::Task<void>()> warmUpDictate);

    bool isAuthenticated() const override;
    void refreshProfile() override;
    void refreshProfileIfStale() override;
    QCoro::Task<void> awaitRestoredSession() override;
    void handleCallback(const QUrl& url) override;
    bool isSignInPending() const override;

    bool hasRestoredSession() const override;
    void signIn(bool force) override;
    QCoro::Task<void> warmUpDictate() override;

private:
    AuthManager& auth_;
    std::function<QCoro::Task<void>()> warmUpDictate_;
};

}  // namespace murvo
