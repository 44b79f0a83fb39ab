#include "ui/main/AccountViewModel.h"

#include "service/AuthManager.h"

namespace murvo {

AccountViewModel::AccountViewModel(Services services, QObject* parent) : QObject(parent), services_(std::move(services)) {}

std::unique_ptr<AccountViewModel> AccountViewModel::over(AuthManager& auth, QObject* parent) {
    Services s;
    s.account = [&auth] { return AccountSnapshot::of(auth); };
    s.signIn = [&auth] { auth.signIn(false); };
    s.signOut = [&auth] { auth.signOut(); };
    auto model = std::make_unique<AccountViewModel>(std::move(s), parent);
    AccountViewModel* m = model.get();
    for (auto signal : {&AuthManager::isAuthenticatedChanged, &AuthManager::userNameChanged, &AuthManager::userEmailChanged,
                        &AuthManager::userImageChanged})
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

QString AccountViewModel::buttonTitle() const { return bundle().text(signedIn() ? "登出" : "登入"); }

QString AccountViewModel::subtitle() const { return bundle().text("管理你的登入狀態"); }

void AccountViewModel::activate() {
    // Read now, not when the button was drawn: a second quick click acts on the new state.
    if (account().isAuthenticated) {
        if (services_.signOut) services_.signOut();
    } else if (services_.signIn) {
        services_.signIn();
    }
}

}  // namespace murvo
