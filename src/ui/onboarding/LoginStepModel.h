#pragma once

#include "ui/onboarding/OnboardingServices.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace murvo {

class Timer;

// The sign-in step: opens the browser sign-in and shows who is signed in. It never moves the
// flow when the sign-in completes; the host does.
class LoginStepModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showsSignedInCard READ showsSignedInCard NOTIFY changed)
    Q_PROPERTY(QString userEmail READ userEmail NOTIFY changed)
    Q_PROPERTY(bool awaitingBrowser READ awaitingBrowser NOTIFY changed)
    Q_PROPERTY(bool exiting READ exiting NOTIFY changed)
    Q_PROPERTY(QString googleButtonTitle READ googleButtonTitle NOTIFY changed)
    Q_PROPERTY(QString privacyNote READ privacyNote NOTIFY changed)
    Q_PROPERTY(QString privacySymbol READ privacySymbol NOTIFY changed)
    Q_PROPERTY(QObject* signInStatus READ signInStatus CONSTANT)

public:
    // `onPreviewContinue` is given only in a preview: the Google button then plays its exit and
    // hands over without signing in.
    LoginStepModel(OnboardingServices services, std::function<void()> onContinue,
                   std::function<void()> onPreviewContinue, QObject* parent = nullptr);
    ~LoginStepModel() override;

    bool showsSignedInCard() const;
    QString userEmail() const;
    bool awaitingBrowser() const { return awaitingBrowser_; }
    bool exiting() const { return exitTimer_ != nullptr; }
    QString googleButtonTitle() const;
    QString privacyNote() const;
    QString privacySymbol() const;
    // Where the sign-in stands, the address to open by hand, the keyring notice; none in a preview.
    QObject* signInStatus() const;

    Q_INVOKABLE void continueWithGoogle();
    Q_INVOKABLE void useOtherAccount();
    Q_INVOKABLE void startUsing();

signals:
    void changed();

private:
    bool notesBrowser() const;

    OnboardingServices services_;
    std::function<void()> onContinue_;
    std::function<void()> onPreviewContinue_;
    bool awaitingBrowser_ = false;
    std::unique_ptr<Timer> exitTimer_;
};

}  // namespace murvo
