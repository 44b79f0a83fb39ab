#pragma once

#include "data/UiLocalization.h"
#include "ui/main/AccountSnapshot.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace murvo {

class AuthManager;
class NotificationCenter;

// The bottom of the sidebar: the sign-in button while nobody is signed in, else the profile
// button with its popover (account settings, sign out). It follows the account's changes through
// `changed`; the popover starts closed again whenever the sign-in state changes.
class SidebarFooterModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    // What the avatar's initial comes from: the name, else the e-mail, else "用戶".
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    // The name, else "用戶" (never the e-mail).
    Q_PROPERTY(QString nameLine READ nameLine NOTIFY changed)
    Q_PROPERTY(bool hasEmail READ hasEmail NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    Q_PROPERTY(QString imageURL READ imageURL NOTIFY changed)
    Q_PROPERTY(bool popoverOpen READ popoverOpen WRITE setPopoverOpen NOTIFY popoverOpenChanged)

public:
    using Account = AccountSnapshot;
    struct Services {
        std::function<Account()> account;
        std::function<void()> signIn;  // in the browser, not forced afresh
        std::function<void()> signOut;
        std::function<LocalizationBundle()> bundle;  // uiLocalizationBundle() unless given
        NotificationCenter* center = nullptr;       // where "sidebarSwitchTab" goes
    };

    explicit SidebarFooterModel(Services services, QObject* parent = nullptr);
    // Over the program's account manager and notification centre.
    static std::unique_ptr<SidebarFooterModel> over(AuthManager& auth, QObject* parent = nullptr);

    bool signedIn() const { return account().isAuthenticated; }
    QString displayName() const;
    QString nameLine() const;
    bool hasEmail() const { return account().userEmail.has_value(); }
    QString email() const { return account().userEmail.value_or(QString()); }
    QString imageURL() const { return account().userImage.value_or(QString()); }

    bool popoverOpen() const { return popoverOpen_; }
    void setPopoverOpen(bool open);

    Q_INVOKABLE void signIn();
    // The profile button: opens the popover, or closes it when open.
    Q_INVOKABLE void togglePopover() { setPopoverOpen(!popoverOpen_); }
    // Closes the popover, then shows the account page.
    Q_INVOKABLE void openAccountSettings();
    // Closes the popover, then signs out; a sign-out that has to wait brings the account page.
    Q_INVOKABLE void signOut();

    // The account changed.
    void notifyChanged();

signals:
    void changed();
    void popoverOpenChanged();

private:
    Account account() const { return services_.account ? services_.account() : Account(); }
    QString userText() const;

    Services services_;
    bool popoverOpen_ = false;
    bool lastSignedIn_ = false;
};

}  // namespace murvo
