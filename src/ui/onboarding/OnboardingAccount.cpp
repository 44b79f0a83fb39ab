/*
 * Puts the account manager behind the interface the onboarding reads. Calls go straight through
 * and the manager's change signals are re-emitted as the interface's own, so no account state is
 * copied here that could go out of date. The manager is held by reference and must outlive this
 * object.
 */
#include "ui/onboarding/OnboardingAccount.h"

#include "service/AuthManager.h"
#include "ui/kit/SignInStatusModel.h"

namespace murvo {

AuthManagerOnboardingAccount::AuthManagerOnboardingAccount(AuthManager& auth, QObject* parent)
    : OnboardingAccount(parent), auth_(auth), status_(SignInStatusModel::over(auth, this)) {
    connect(&auth_, &AuthManager::isAuthenticatedChanged, this, &OnboardingAccount::isAuthenticatedChanged);
    connect(&auth_, &AuthManager::hasRestoredSessionChanged, this, &OnboardingAccount::hasRestoredSessionChanged);
    connect(&auth_, &AuthManager::userEmailChanged, this, &OnboardingAccount::userEmailChanged);
}

bool AuthManagerOnboardingAccount::isAuthenticated() const { return auth_.isAuthenticated(); }
bool AuthManagerOnboardingAccount::hasRestoredSession() const { return auth_.hasRestoredSession(); }
// An absent address becomes an empty string, the interface's sign for unknown.
QString AuthManagerOnboardingAccount::userEmail() const { return auth_.userEmail().value_or(QString()); }
void AuthManagerOnboardingAccount::signIn(bool forceFreshLogin) { auth_.signIn(forceFreshLogin); }
QCoro::Task<void> AuthManagerOnboardingAccount::awaitRestoredSession() { return auth_.awaitRestoredSession(); }

}  // namespace murvo
