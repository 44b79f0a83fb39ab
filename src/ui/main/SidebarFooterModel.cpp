/*
 * Turns an account snapshot into what the sidebar's bottom corner shows, and its clicks into
 * account calls. No account data is kept: each getter asks `services_.account` again, so `changed`
 * only tells the view to re-read. The state held here is the popover flag and the last seen
 * sign-in state, which `notifyChanged()` compares to spot a sign-in or sign-out.
 */
#include "ui/main/SidebarFooterModel.h"

#include "platform/NotificationCenter.h"
#include "service/AuthManager.h"
#include "ui/main/SidebarTab.h"

namespace murvo {

// `services_` is declared before `lastSignedIn_`, so `account()` already reads the moved-in
// callbacks here; swapping those members would break this.
SidebarFooterModel::SidebarFooterModel(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), lastSignedIn_(account().isAuthenticated) {}

// The callbacks hold `auth` by reference, so it must outlive the model.
std::unique_ptr<SidebarFooterModel> SidebarFooterModel::over(AuthManager& auth, QObject* parent) {
    Services s;
    s.account = [&auth] { return AccountSnapshot::of(auth); };
    s.signIn = [&auth] { auth.signIn(false); };
    s.signOut = [&auth] { auth.signOut(); };
    s.center = &NotificationCenter::defaultCenter();
    auto model = std::make_unique<SidebarFooterModel>(std::move(s), parent);
    SidebarFooterModel* m = model.get();
    for (auto signal : {&AuthManager::isAuthenticatedChanged, &AuthManager::userNameChanged, &AuthManager::userEmailChanged,
                        &AuthManager::userImageChanged})
        connect(&auth, signal, m, &SidebarFooterModel::notifyChanged);
    return model;
}

QString SidebarFooterModel::userText() const {
    return (services_.bundle ? services_.bundle() : uiLocalizationBundle()).text("用戶");
}

QString SidebarFooterModel::displayName() const {
    const Account a = account();
    if (a.userName) return *a.userName;
    if (a.userEmail) return *a.userEmail;
    return userText();
}

QString SidebarFooterModel::nameLine() const {
    const Account a = account();
    return a.userName ? *a.userName : userText();
}

void SidebarFooterModel::setPopoverOpen(bool open) {
    if (open == popoverOpen_) return;
    popoverOpen_ = open;
    emit popoverOpenChanged();
}

void SidebarFooterModel::signIn() {
    if (services_.signIn) services_.signIn();
    // The account page shows where the sign-in stands, and its address when no browser opens.
    if (services_.center)
        services_.center->post(QString::fromLatin1(notifications::sidebarSwitchTab), QVariant::fromValue(SidebarTab::account));
}

void SidebarFooterModel::openAccountSettings() {
    setPopoverOpen(false);
    if (services_.center)
        services_.center->post(QString::fromLatin1(notifications::sidebarSwitchTab), QVariant::fromValue(SidebarTab::account));
}

// The snapshot is taken after the sign-out call, so it reflects what that call left: `signingOut`
// false with 2 unsent still opens the account page, false with 0 does not.
void SidebarFooterModel::signOut() {
    setPopoverOpen(false);
    if (services_.signOut) services_.signOut();
    // A sign-out that waits (its push, then maybe a question) shows on the account page.
    const Account a = account();
    if ((a.signingOut || a.unsentAtSignOut > 0) && services_.center)
        services_.center->post(QString::fromLatin1(notifications::sidebarSwitchTab), QVariant::fromValue(SidebarTab::account));
}

void SidebarFooterModel::notifyChanged() {
    // A new look means a new profile button: its popover starts closed.
    const bool signedInNow = signedIn();
    // A changed name or picture alone leaves an open popover open. On a sign-in change, the
    // popover closes before `changed` is emitted.
    if (signedInNow != lastSignedIn_) {
        lastSignedIn_ = signedInNow;
        setPopoverOpen(false);
    }
    emit changed();
}

}  // namespace murvo
