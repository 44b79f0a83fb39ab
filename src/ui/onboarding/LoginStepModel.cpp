/*
 * Drives the sign-in step by passing button presses to the shared account object and relaying that
 * object's changes to the view through changed(). Completing a sign-in only switches the view to
 * the signed-in card; leaving the step takes startUsing(). When a preview callback was given, the
 * Google button runs a short exit and calls it instead of signing in.
 */
#include "ui/onboarding/LoginStepModel.h"

#include "platform/Clock.h"
#include "ui/kit/SignInStatusModel.h"
#include "ui/onboarding/OnboardingAccount.h"

#include <chrono>

namespace murvo {

using namespace std::chrono_literals;

LoginStepModel::LoginStepModel(OnboardingServices services, std::function<void()> onContinue,
                               std::function<void()> onPreviewContinue, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      onContinue_(std::move(onContinue)),
      onPreviewContinue_(std::move(onPreviewContinue)) {
    connect(services_.account, &OnboardingAccount::isAuthenticatedChanged, this, &LoginStepModel::changed);
    connect(services_.account, &OnboardingAccount::userEmailChanged, this, &LoginStepModel::changed);
}

LoginStepModel::~LoginStepModel() = default;

bool LoginStepModel::showsSignedInCard() const { return !services_.isPreview && services_.account->isAuthenticated(); }

QString LoginStepModel::userEmail() const { return services_.account->userEmail(); }

// awaitingBrowser_ is not cleared once set, so the button keeps offering to reopen, and another
// press calls signIn again.
QString LoginStepModel::googleButtonTitle() const {
    return awaitingBrowser_ ? QStringLiteral("重新開啟登入") : QStringLiteral("使用 Google 繼續");
}

// With a sign-in status below, that status says where the sign-in stands.
bool LoginStepModel::notesBrowser() const { return awaitingBrowser_ && !signInStatus(); }

QString LoginStepModel::privacyNote() const {
    return notesBrowser() ? QStringLiteral("請在瀏覽器完成登入，再回到這裡。")
                          : QStringLiteral("只用 Google 驗證身分，不會存取你的文件或郵件。");
}

QString LoginStepModel::privacySymbol() const { return notesBrowser() ? QStringLiteral("safari") : QStringLiteral("lock.fill"); }

QObject* LoginStepModel::signInStatus() const {
    return services_.isPreview ? nullptr : static_cast<QObject*>(services_.account->signInStatus());
}

void LoginStepModel::continueWithGoogle() {
    // Checked before isPreview, because a preview without this callback must do nothing at all.
    if (onPreviewContinue_) {
        if (exitTimer_) return;  // the exit already runs; one hand-over is enough
        exitTimer_ = services_.clock->singleShot(520ms, [this] {
            // The copy keeps the callable alive even if the call destroys this model along with
            // its member.
            auto next = onPreviewContinue_;
            if (next) next();
        });
        emit changed();
        return;
    }
    if (services_.isPreview) return;
    // Set and announced before signIn, so the view already shows the waiting state when the
    // account starts its work.
    awaitingBrowser_ = true;
    emit changed();
    services_.account->signIn(false);
}

void LoginStepModel::useOtherAccount() {
    if (services_.isPreview) return;
    // Passes true where the Google button passes false, and leaves awaitingBrowser_ as it was.
    services_.account->signIn(true);
}

void LoginStepModel::startUsing() {
    if (onContinue_) onContinue_();
}

}  // namespace murvo
