/*
 * Turns the account's state into the texts and button actions of the account page. The getters
 * take a fresh snapshot through the service callbacks, so nothing here can go stale; `over` wires
 * those callbacks to the account manager and forwards its change signals to `changed`. The actions
 * check the state again at the moment of the call and do nothing when their callback is not set.
 */
#include "ui/main/AccountViewModel.h"

#include "service/AuthManager.h"
#include "ui/kit/SignInStatusModel.h"

namespace murvo {

// Takes ownership of the status model through the parent link, so it is deleted along with this
// object.
AccountViewModel::AccountViewModel(Services services, QObject* parent) : QObject(parent), services_(std::move(services)) {
    if (services_.signInStatus) services_.signInStatus->setParent(this);
}

QObject* AccountViewModel::signInStatus() const { return services_.signInStatus; }

// The callbacks hold `auth` by reference, so it must outlive the returned model.
std::unique_ptr<AccountViewModel> AccountViewModel::over(AuthManager& auth, QObject* parent) {
    Services s;
    s.account = [&auth] { return AccountSnapshot::of(auth); };
    s.signIn = [&auth] { auth.signIn(false); };
    s.signOut = [&auth] { auth.signOut(); };
    s.discardUnsentAndSignOut = [&auth] { auth.discardUnsentAndSignOut(); };
    s.staySignedIn = [&auth] { auth.staySignedIn(); };
    // Made without a parent; the model's constructor adopts it a line later.
    s.signInStatus = SignInStatusModel::over(auth, nullptr);
    auto model = std::make_unique<AccountViewModel>(std::move(s), parent);
    AccountViewModel* m = model.get();
    // The signals can share one list because they have the same member pointer type. With `m` as
    // the receiver, the connections end when the model is destroyed.
    for (auto signal : {&AuthManager::isAuthenticatedChanged, &AuthManager::userNameChanged, &AuthManager::userEmailChanged,
                        &AuthManager::userImageChanged, &AuthManager::signOutStepChanged})
        connect(&auth, signal, m, &AccountViewModel::notifyChanged);
    return model;
}

QString AccountViewModel::displayName() const {
    const Account a = account();
    if (a.userName && !a.userName->isEmpty()) return *a.userName;
    return bundle().text("Murvo 用戶");
}

QString AccountViewModel::statusLine() const {
    const Account a = account();
    if (!a.isAuthenticated) return bundle().text("尚未登入");
    if (a.userEmail) return *a.userEmail;
    return bundle().text("已登入");
}

QString AccountViewModel::buttonTitle() const {
    if (signingOut()) return bundle().text("正在登出…");
    return bundle().text(signedIn() ? "登出" : "登入");
}

QString AccountViewModel::discardQuestion() const {
    if (!asksToDiscard()) return {};
    return bundle().text("仍要登出並捨棄 %1 項未傳送的變更？").arg(account().unsentAtSignOut);
}

QString AccountViewModel::discardDetail() const {
    if (!asksToDiscard()) return {};
    return bundle().text(
        "這些變更無法傳送到 Murvo 服務，可能是目前沒有網路連線。登出會刪除這台電腦上的字典與模式，這些變更將會遺失。"
        "保持登入的話，變更會在連線恢復後自動上傳。");
}

QString AccountViewModel::discardButtonTitle() const { return bundle().text("登出並捨棄變更"); }

QString AccountViewModel::stayButtonTitle() const { return bundle().text("保持登入"); }

// Tests the question again, so a late click after it has closed cannot throw away edits.
void AccountViewModel::discardAndSignOut() {
    if (asksToDiscard() && services_.discardUnsentAndSignOut) services_.discardUnsentAndSignOut();
}

void AccountViewModel::staySignedIn() {
    if (asksToDiscard() && services_.staySignedIn) services_.staySignedIn();
}

QString AccountViewModel::subtitle() const { return bundle().text("管理你的登入狀態"); }

void AccountViewModel::activate() {
    // Read now, not when the button was drawn: a second quick click acts on the new state.
    const Account a = account();
    // A sign-out is already pushing or waiting for its answer; the button must not start another
    // or a sign-in over it.
    if (a.signingOut || a.unsentAtSignOut > 0) return;
    if (a.isAuthenticated) {
        if (services_.signOut) services_.signOut();
    } else if (services_.signIn) {
        services_.signIn();
    }
}

}  // namespace murvo
