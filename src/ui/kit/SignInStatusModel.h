#pragma once

#include "data/UiLocalization.h"

#include <QObject>
#include <QString>

#include <functional>

namespace murvo {

class AuthManager;
class Pasteboard;

// What a page shows of a sign-in under way and of a session the keyring could not keep: where
// the browser sign-in stands, the sign-in address with a copy button (shown whenever the
// browser may not have opened it), and the keyring notice with its retry. Texts are in the
// interface language. Main thread.
class SignInStatusModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool showsAddress READ showsAddress NOTIFY changed)
    Q_PROPERTY(QString address READ address NOTIFY changed)
    Q_PROPERTY(QString copyTitle READ copyTitle NOTIFY changed)
    Q_PROPERTY(QString reopenTitle READ reopenTitle NOTIFY changed)
    Q_PROPERTY(QString cancelTitle READ cancelTitle NOTIFY changed)
    Q_PROPERTY(bool hasKeyringNotice READ hasKeyringNotice NOTIFY changed)
    Q_PROPERTY(QString keyringNotice READ keyringNotice NOTIFY changed)
    Q_PROPERTY(QString retryTitle READ retryTitle NOTIFY changed)

public:
    enum class Stage { idle, opening, waiting, browserUnavailable };
    enum class Keyring { fine, noService, noKeyring, locked, writeFailed };
    struct State {
        Stage stage = Stage::idle;
        QString address;
        Keyring keyring = Keyring::fine;
    };
    struct Services {
        std::function<State()> state;
        std::function<void()> reopen;     // opens the sign-in again
        std::function<void()> cancel;     // gives up the pending sign-in
        std::function<void()> retrySave;  // tries the keyring again
        Pasteboard* pasteboard = nullptr;  // the desktop's clipboard unless given
        std::function<LocalizationBundle()> bundle;  // uiLocalizationBundle() unless given
    };

    explicit SignInStatusModel(Services services, QObject* parent = nullptr);
    // Over the program's account: its sign-in stage and address, its keyring trouble.
    static SignInStatusModel* over(AuthManager& auth, QObject* parent);

    bool active() const { return state().stage != Stage::idle; }
    bool busy() const { Stage s = state().stage; return s == Stage::opening || s == Stage::waiting; }
    QString statusText() const;
    bool showsAddress() const;
    QString address() const { return showsAddress() ? state().address : QString(); }
    QString copyTitle() const;
    QString reopenTitle() const;
    QString cancelTitle() const;
    bool hasKeyringNotice() const { return state().keyring != Keyring::fine; }
    QString keyringNotice() const;
    QString retryTitle() const;

    Q_INVOKABLE void copyAddress();
    Q_INVOKABLE void reopen();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void retrySave();
    // The state changed.
    void notifyChanged();

signals:
    void changed();

private:
    State state() const { return services_.state ? services_.state() : State(); }
    LocalizationBundle bundle() const { return services_.bundle ? services_.bundle() : uiLocalizationBundle(); }

    Services services_;
    QString copiedAddress_;  // the address last copied, for the button's confirmation
};

}  // namespace murvo
