#pragma once

#include "data/UiLocalization.h"
#include "ui/main/AccountSnapshot.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace murvo {

class AuthManager;
class SignInStatusModel;

// What the account page shows and does: who is signed in (or that nobody is), the one
// button that signs in or out, and a sign-out that waits: its push under way, then the
// question whether to discard the edits that could not be sent. It keeps nothing: every read goes to the account, and the page
// follows the account's changes through `changed`.
class AccountViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed)
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY changed)
    Q_PROPERTY(QString imageURL READ imageURL NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool signingOut READ signingOut NOTIFY changed)
    Q_PROPERTY(bool asksToDiscard READ asksToDiscard NOTIFY changed)
    Q_PROPERTY(QString discardQuestion READ discardQuestion NOTIFY changed)
    Q_PROPERTY(QString discardDetail READ discardDetail NOTIFY changed)
    Q_PROPERTY(QString discardButtonTitle READ discardButtonTitle NOTIFY changed)
    Q_PROPERTY(QString stayButtonTitle READ stayButtonTitle NOTIFY changed)
    Q_PROPERTY(QObject* signInStatus READ signInStatus CONSTANT)

public:
    using Account = AccountSnapshot;
    struct Services {
        std::function<Account()> account;
        std::function<void()> signIn;   // a sign-in in the browser, not forced afresh
        std::function<void()> signOut;
        std::function<LocalizationBundle()> bundle;  // uiLocalizationBundle() unless given
        std::function<void()> discardUnsentAndSignOut;
        std::function<void()> staySignedIn;
        // The sign-in under way and the keyring notice (none: nothing shown); the model keeps it.
        SignInStatusModel* signInStatus = nullptr;
    };

    explicit AccountViewModel(Services services, QObject* parent = nullptr);
    // Over the program's account manager, following its four fields.
    static std::unique_ptr<AccountViewModel> over(AuthManager& auth, QObject* parent = nullptr);

    bool signedIn() const { return account().isAuthenticated; }
    // The user's name when there is one (blanks included), else "Murvo 用戶".
    QString displayName() const;
    // "尚未登入" signed out; the e-mail signed in (even an empty one); "已登入" without e-mail.
    QString statusLine() const;
    QString buttonTitle() const;
    QString imageURL() const { return account().userImage.value_or(QString()); }
    QString subtitle() const;
    QObject* signInStatus() const;

    bool signingOut() const { return account().signingOut; }
    bool asksToDiscard() const { return account().unsentAtSignOut > 0; }
    QString discardQuestion() const;
    QString discardDetail() const;
    QString discardButtonTitle() const;
    QString stayButtonTitle() const;
    // The question's answers: "sign out anyway" deletes the unsent edits with the local data.
    Q_INVOKABLE void discardAndSignOut();
    Q_INVOKABLE void staySignedIn();

    // The button: signs out when signed in at the moment of the click, else signs in; nothing
    // while a sign-out is under way or asking.
    Q_INVOKABLE void activate();
    // The account changed.
    void notifyChanged() { emit changed(); }

signals:
    void changed();

private:
    Account account() const { return services_.account ? services_.account() : Account(); }
    LocalizationBundle bundle() const { return services_.bundle ? services_.bundle() : uiLocalizationBundle(); }

    Services services_;
};

}  // namespace murvo
