/*
 * Passes the account calls of the shell and the pipeline straight to one AuthManager, which holds
 * the sign-in state. The dictate warm-up is the exception: it awaits a function given at
 * construction and logs whatever that throws, so a failure does not reach the caller.
 */
#include "app/AuthManagerAccount.h"

#include "platform/Log.h"
#include "service/AuthManager.h"

namespace murvo {

namespace {
MURVO_LOG_CATEGORY(lc, "AuthManager")
}  // namespace

AuthManagerAccount::AuthManagerAccount(AuthManager& auth, std::function<QCoro::Task<void>()> warmUpDictate)
    : auth_(auth), warmUpDictate_(std::move(warmUpDictate)) {}

bool AuthManagerAccount::isAuthenticated() const { return auth_.isAuthenticated(); }

void AuthManagerAccount::refreshProfile() { auth_.refreshProfile(); }

void AuthManagerAccount::refreshProfileIfStale() { auth_.refreshProfileIfStale(); }

QCoro::Task<void> AuthManagerAccount::awaitRestoredSession() { co_await auth_.awaitRestoredSession(); }

void AuthManagerAccount::handleCallback(const QUrl& url) { auth_.acceptCallback(url); }

bool AuthManagerAccount::isSignInPending() const { return auth_.isSignInPending(); }

bool AuthManagerAccount::hasRestoredSession() const { return auth_.hasRestoredSession(); }

void AuthManagerAccount::signIn(bool force) { auth_.signIn(force); }

QCoro::Task<void> AuthManagerAccount::warmUpDictate() {
    // Calling an empty std::function throws std::bad_function_call, which would be logged below as
    // a failed warm-up.
    if (!warmUpDictate_) co_return;
    try {
        co_await warmUpDictate_();
    } catch (const std::exception& e) {
        qCInfo(lc()) << "Dictate warm-up failed:" << e.what();
    } catch (...) {
        qCInfo(lc()) << "Dictate warm-up failed";
    }
}

}  // namespace murvo
