#pragma once

#include <QCoro/QCoroTask>
#include <QUrl>

namespace murvo {

// The account manager, as far as start-up and activation use it.
class AccountPort {
public:
    virtual ~AccountPort() = default;
    virtual bool isAuthenticated() const = 0;
    // Fetches the profile now (with a token); failures are only logged.
    virtual void refreshProfile() = 0;
    // The same, unless the last fetch is less than 300 s old.
    virtual void refreshProfileIfStale() = 0;
    // Starts the start-up session restore unless it runs, and waits for it. Never throws.
    virtual QCoro::Task<void> awaitRestoredSession() = 0;
    // Applies a sign-in callback URL on its own; returns at once.
    virtual void handleCallback(const QUrl& url) = 0;
    // A sign-in was started and waits for its callback.
    virtual bool isSignInPending() const = 0;
};

// Until the account manager exists: nobody is signed in and the restore ends at once.
class SignedOutAccount final : public AccountPort {
public:
    bool isAuthenticated() const override { return false; }
    void refreshProfile() override {}
    void refreshProfileIfStale() override {}
    QCoro::Task<void> awaitRestoredSession() override { co_return; }
    void handleCallback(const QUrl& url) override;
    bool isSignInPending() const override { return false; }
};

}  // namespace murvo
