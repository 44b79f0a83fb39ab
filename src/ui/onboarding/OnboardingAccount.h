#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

namespace murvo {

class AuthManager;
class SignInStatusModel;

// What the onboarding reads of the account and asks of it. The program's account manager
// stands behind it (AuthManagerOnboardingAccount); tests use a fake. Main thread.
class OnboardingAccount : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isAuthenticated() const = 0;
    // True once the stored sign-in has been restored at start-up.
    virtual bool hasRestoredSession() const = 0;
    // Empty when unknown.
    virtual QString userEmail() const = 0;
    // Opens the browser sign-in; `forceFreshLogin` signs the browser out of the site first.
    virtual void signIn(bool forceFreshLogin) = 0;
    // Starts the restore when none ran yet and waits for it.
    virtual QCoro::Task<void> awaitRestoredSession() = 0;
    // Where the sign-in stands and what the keyring said; none: the step shows nothing of it.
    virtual SignInStatusModel* signInStatus() { return nullptr; }

signals:
    void isAuthenticatedChanged();
    void hasRestoredSessionChanged();
    void userEmailChanged();
};

// The program's account manager as the onboarding's account.
class AuthManagerOnboardingAccount : public OnboardingAccount {
    Q_OBJECT
public:
    explicit AuthManagerOnboardingAccount(AuthManager& auth, QObject* parent = nullptr);

    bool isAuthenticated() const override;
    bool hasRestoredSession() const override;
    QString userEmail() const override;
    void signIn(bool forceFreshLogin) override;
    QCoro::Task<void> awaitRestoredSession() override;
    SignInStatusModel* signInStatus() override { return status_; }

private:
    AuthManager& auth_;
    SignInStatusModel* status_;
};

}  // namespace murvo
