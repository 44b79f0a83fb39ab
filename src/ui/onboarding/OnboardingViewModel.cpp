/*
 * Drives the onboarding flow: it holds the current step, decides whether the user may leave it,
 * stores progress and swaps in the model of the step being shown. Buttons, sign-in changes and the
 * restored session all move the flow through setStep, which stores the step, adjusts the
 * permission poll and rebuilds the model before it signals. appeared starts the step model and the
 * wait for the stored session, and disappeared ends both. Moving past the last step leads to
 * complete, which records the end and hands over to the owner. In preview the gates are open and
 * nothing is stored or polled.
 */
#include "ui/onboarding/OnboardingViewModel.h"

#include "data/SettingsKeys.h"
#include "indicator/IndicatorWindows.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/ReduceMotionSetting.h"
#include "platform/UserDefaults.h"
#include "ui/demo/OnboardingPalette.h"
#include "ui/kit/SignInStatusModel.h"
#include "ui/onboarding/HotkeyStepModel.h"
#include "ui/onboarding/LoginStepModel.h"
#include "ui/onboarding/OnboardingAccount.h"
#include "ui/onboarding/OnboardingRecordingManager.h"
#include "ui/onboarding/PersonalizeStepModel.h"
#include "ui/onboarding/PracticeStepModel.h"

#include <QJSEngine>
#include <QQmlEngine>

#include <chrono>
#include <mutex>

namespace murvo {

using namespace std::chrono_literals;

namespace {
// While the hotkey step waits for Accessibility, the permission is asked for again at this
// interval, since a grant is noticed here only by looking.
constexpr auto permissionPollInterval = 1500ms;
MURVO_LOG_CATEGORY(lc, "Onboarding")
}

namespace {

// The onboarding palette for the steps' QML ("import Murvo.Onboarding", OnboardingPaletteValues
// .light / .dark keyed like OnboardingPalette::forScheme). Registered before any onboarding
// view can be loaded: its model is always made first.
void registerPaletteForQml() {
    // QML types are registered for the whole process, so a second view model must not register
    // again. The inner callback runs later, when an engine first needs the singleton.
    static std::once_flag once;
    std::call_once(once, [] {
        qmlRegisterSingletonType("Murvo.Onboarding", 1, 0, "OnboardingPaletteValues", [](QQmlEngine*, QJSEngine* js) {
            QJSValue schemes = js->newObject();
            schemes.setProperty(QStringLiteral("light"), js->toScriptValue(OnboardingPalette::forScheme(false)));
            schemes.setProperty(QStringLiteral("dark"), js->toScriptValue(OnboardingPalette::forScheme(true)));
            return schemes;
        });
    });
}

}  // namespace

OnboardingViewModel::OnboardingViewModel(OnboardingServices services, OnboardingStep currentStep,
                                         OnboardingRecordingManager* practiceManager, std::function<void()> onComplete,
                                         QString badge, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      currentStep_(currentStep),
      practiceManager_(practiceManager),
      onComplete_(std::move(onComplete)),
      badge_(std::move(badge)) {
    registerPaletteForQml();
    // Only a manager without a parent is adopted; one that already has an owner stays with it and
    // must outlive this object.
    if (practiceManager && !practiceManager->parent()) practiceManager->setParent(this);
    tool_ = onboarding::toolFromRaw(services_.defaults->stringValue(QString::fromLatin1(keys::onboardingTool)))
                .value_or(OnboardingTool::claude);
    accessibilityGranted_ = services_.isAccessibilityTrusted && services_.isAccessibilityTrusted();
    // Taken before the signal is connected, so that authenticationChanged compares its first call
    // with the real starting state.
    wasAuthenticated_ = services_.account->isAuthenticated();
    connect(services_.account, &OnboardingAccount::isAuthenticatedChanged, this, &OnboardingViewModel::authenticationChanged);
    connect(services_.account, &OnboardingAccount::hasRestoredSessionChanged, this, &OnboardingViewModel::gateChanged);
    if (services_.reduceMotion)
        connect(services_.reduceMotion, &ReduceMotionSetting::changed, this, &OnboardingViewModel::reduceMotionChanged);
    if (practiceManager_)
        connect(practiceManager_, &OnboardingRecordingManager::stateChanged, this, &OnboardingViewModel::gateChanged);
    // Comes last because the step models are built from the services and the manager set up above.
    // shown_ is still false, so the model is made but not started; appeared does that.
    rebuildStepModel();
}

std::unique_ptr<OnboardingViewModel> OnboardingViewModel::fromDefaults(OnboardingServices services,
                                                                       OnboardingRecordingManager* practiceManager,
                                                                       std::function<void()> onComplete, QString badge) {
    // With no stored step the default 0 resumes at welcome. The value is read before services is
    // moved into the new object.
    const qint64 stored = services.defaults->integerValue(QString::fromLatin1(keys::onboardingCurrentStep), 0);
    const OnboardingStep step = onboarding::restoredStep(stored);
    return std::make_unique<OnboardingViewModel>(std::move(services), step, practiceManager, std::move(onComplete),
                                                 std::move(badge));
}

OnboardingViewModel::~OnboardingViewModel() {
    restoreJob_.cancel();
    // The step model is ended here because child objects are deleted only after this body, and an
    // adopted practice manager may go before the step model that refers to it. Having disappeared
    // already, PracticeStepModel leaves the manager alone in its own destructor.
    if (auto* hotkey = qobject_cast<HotkeyStepModel*>(stepModel_)) hotkey->disappeared();
    if (auto* practice = qobject_cast<PracticeStepModel*>(stepModel_)) practice->disappeared();
}

QObject* OnboardingViewModel::practiceManagerObject() const { return practiceManager_; }

bool OnboardingViewModel::reduceMotion() const { return services_.reduceMotion && services_.reduceMotion->reduceMotion(); }

void OnboardingViewModel::selectTool(const QString& raw) {
    const auto tool = onboarding::toolFromRaw(raw);
    // An unknown name keeps the current tool, and choosing the same tool again neither writes nor
    // signals.
    if (!tool || *tool == tool_) return;
    tool_ = *tool;
    if (!isPreview()) services_.defaults->setValue(QString::fromLatin1(keys::onboardingTool), onboarding::rawValue(tool_));
    emit toolChanged();
}

// Asked afresh on each move, so a sign-in or sign-out during the flow changes the route at once.
// Preview answers false and therefore visits the sign-in step too.
bool OnboardingViewModel::skipsSignIn() const { return !isPreview() && services_.account->isAuthenticated(); }

bool OnboardingViewModel::interactive() const {
    return currentStep_ == OnboardingStep::welcome || isPreview() || services_.account->hasRestoredSession();
}

// These conditions mirror the refusals in advance. Keep the two in line, or the view would offer a
// button that does nothing.
bool OnboardingViewModel::isCurrentStepGated() const {
    if (isPreview()) return false;
    if (currentStep_ == OnboardingStep::hotkey) return !accessibilityGranted_;
    if (currentStep_ == OnboardingStep::login) return !services_.account->isAuthenticated();
    return false;
}

bool OnboardingViewModel::isPolling() const { return permissionPollTimer_ && permissionPollTimer_->isActive(); }

QString OnboardingViewModel::practiceResultText() const {
    // A completed recording is used on whichever step is current. Otherwise the practice step
    // reports no text, so an earlier result is not taken for a new one, while the other steps fall
    // back on the text saved when practice was left.
    if (practiceManager_ && practiceManager_->state() == OnboardingRecordingManager::State::completed)
        return practiceManager_->resultText();
    if (currentStep_ == OnboardingStep::practice) return {};
    return savedResult_;
}

void OnboardingViewModel::advance() {
    if (completed_) return;
    if (!isPreview()) {
        if (currentStep_ == OnboardingStep::login && !services_.account->isAuthenticated()) return;
        if (currentStep_ == OnboardingStep::hotkey && !accessibilityGranted_) return;
    }
    // Must precede setStep, which ends the practice model and thereby cancels the manager holding
    // the text. Leaving without a completed recording saves an empty text over any earlier one.
    if (currentStep_ == OnboardingStep::practice) savedResult_ = practiceResultText();
    goingForward_ = true;
    // A signed-in user goes from welcome straight to practice. On hotkey nextStep returns nothing,
    // and the flow completes.
    if (const auto next = onboarding::nextStep(currentStep_, skipsSignIn())) setStep(*next);
    else complete();
}

void OnboardingViewModel::goBack() {
    if (completed_) return;
    // Set before the step changes because the view learns of the direction through stepChanged.
    goingForward_ = false;
    if (const auto previous = onboarding::previousStep(currentStep_, skipsSignIn())) setStep(*previous);
    else emit stepChanged();
}

void OnboardingViewModel::setStep(OnboardingStep step) {
    if (step == currentStep_) return;
    currentStep_ = step;
    if (!isPreview()) {
        services_.defaults->setValue(QString::fromLatin1(keys::onboardingCurrentStep), onboarding::rawValue(step));
        // The poll runs for the hotkey step alone and only while the permission is missing;
        // entering another step stops it.
        if (step == OnboardingStep::hotkey && !accessibilityGranted_) startPermissionPoll();
        else stopPermissionPoll();
    }
    // Rebuilt before stepChanged goes out, so that a view reading stepModel in response gets the
    // new step's model.
    rebuildStepModel();
    qCInfo(lc()).noquote() << "Onboarding step:" << onboarding::key(step);
    emit stepChanged();
    emit gateChanged();
}

// A step's view state lives exactly as long as the step is shown, so returning to a step
// starts it afresh. The old model is released later: this may run inside one of its callbacks.
void OnboardingViewModel::rebuildStepModel() {
    QObject* old = stepModel_;
    // Cleared first, so that anything signalled while the old model shuts down finds no model
    // instead of the one going away.
    stepModel_ = nullptr;
    if (auto* hotkey = qobject_cast<HotkeyStepModel*>(old)) hotkey->disappeared();
    // Ended now and not at the later deletion: the practice model removes the hotkey handler as it
    // disappears, and doing so late could undo what the next model has set up.
    if (auto* practice = qobject_cast<PracticeStepModel*>(old)) practice->disappeared();
    if (old) old->deleteLater();

    auto advance = [this] { this->advance(); };
    switch (currentStep_) {
    case OnboardingStep::welcome: break;
    case OnboardingStep::login:
        stepModel_ = new LoginStepModel(services_, advance, isPreview() ? std::function<void()>(advance) : nullptr, this);
        break;
    case OnboardingStep::practice:
        // Without a manager the practice step has no model, so stepModel is null there just as it
        // is on welcome.
        if (practiceManager_) stepModel_ = new PracticeStepModel(services_, *practiceManager_, advance, this);
        break;
    case OnboardingStep::personalize: stepModel_ = new PersonalizeStepModel(services_, advance, this); break;
    case OnboardingStep::hotkey: stepModel_ = new HotkeyStepModel(services_, this); break;
    }
    // A model made while the content is hidden waits for appeared; one made during a visible step
    // change has to be started here.
    if (shown_) {
        if (auto* hotkey = qobject_cast<HotkeyStepModel*>(stepModel_)) hotkey->appeared();
        if (auto* practice = qobject_cast<PracticeStepModel*>(stepModel_)) practice->appeared();
    }
}

void OnboardingViewModel::complete() {
    // Set before anything is posted or called, so that an advance, goBack or sign-in change
    // arriving in response does nothing.
    completed_ = true;
    qCInfo(lc()) << "Onboarding completed";
    if (!isPreview()) {
        stopPermissionPoll();
        // With the step removed, fromDefaults would begin at welcome again.
        services_.defaults->remove(QString::fromLatin1(keys::onboardingCurrentStep));
        services_.defaults->setValue(QString::fromLatin1(keys::onboardingCompleted), true);
        // Written at once: the start gate of dictation reads it right after the hand-over.
        services_.defaults->synchronize();
        services_.center->post(QString::fromLatin1(notifications::onboardingDidComplete));
    }
    // Reached in preview too, where nothing has been stored or posted.
    if (onComplete_) onComplete_();
}

void OnboardingViewModel::appeared() {
    if (shown_) return;
    shown_ = true;
    if (auto* hotkey = qobject_cast<HotkeyStepModel*>(stepModel_)) hotkey->appeared();
    if (auto* practice = qobject_cast<PracticeStepModel*>(stepModel_)) practice->appeared();
    if (isPreview()) return;
    if (currentStep_ == OnboardingStep::hotkey && !accessibilityGranted_) startPermissionPoll();

    // The coroutine may resume after this object is gone, so it holds a guarded pointer and tests
    // it after the wait. The account is held by a plain pointer and must outlive the wait.
    QPointer<OnboardingViewModel> self(this);
    OnboardingAccount* account = services_.account;
    restoreJob_ = Job<>::start([self, account](CancellationToken token) -> QCoro::Task<void> {
        co_await account->awaitRestoredSession();
        if (!self || token.isCancelled()) co_return;
        // A stored step past welcome needs an account. For example, a launch that resumes at
        // practice (3) without a session moves to login and stores 1.
        if (!account->isAuthenticated() && self->currentStep_ != OnboardingStep::welcome) {
            self->setStep(OnboardingStep::login);
        }
        // The opposite case: the flow resumed at sign-in, but the session was restored, so the
        // step has nothing left to do.
        if (account->isAuthenticated() && self->currentStep_ == OnboardingStep::login) {
            self->setStep(OnboardingStep::practice);
        }
        // Sent even when the step stays the same, because interactive depends on the session
        // having been restored.
        emit self->gateChanged();
    });
}

void OnboardingViewModel::prepareEngine(QObject* item) {
    // A null item, or one that belongs to no engine, is ignored.
    if (QQmlEngine* engine = item ? qmlEngine(item) : nullptr) IndicatorWindows::addSymbolProvider(*engine);
}

void OnboardingViewModel::disappeared() {
    if (!shown_) return;
    shown_ = false;
    restoreJob_.cancel();
    stopPermissionPoll();
    if (auto* hotkey = qobject_cast<HotkeyStepModel*>(stepModel_)) hotkey->disappeared();
    if (auto* practice = qobject_cast<PracticeStepModel*>(stepModel_)) practice->disappeared();
    // Covers the case where another step is current; the practice model, when shown, has already
    // cancelled the manager.
    if (practiceManager_) practiceManager_->cancel();
}

void OnboardingViewModel::authenticationChanged() {
    const bool now = services_.account->isAuthenticated();
    // The remembered state is updated before any signal or early return, so a repeated
    // notification with the same value is not taken for a second sign-in or sign-out.
    const bool was = std::exchange(wasAuthenticated_, now);
    emit gateChanged();
    if (isPreview() || now == was || completed_) return;
    if (now && currentStep_ == OnboardingStep::login) {
        // A sign-in the keyring could not keep stays on the step, whose card says so; the
        // user moves on with its button.
        const SignInStatusModel* status = services_.account->signInStatus();
        if (status && status->hasKeyringNotice()) return;
        // The account is signed in by now, so the check in advance passes and the flow moves from
        // login to practice.
        advance();
    } else if (!now && (currentStep_ == OnboardingStep::practice || currentStep_ == OnboardingStep::personalize ||
                        currentStep_ == OnboardingStep::hotkey)) {
        // Losing the account on a later step leads back to sign-in, and the view is told that this
        // is a backward move. Welcome is left alone because it needs no account.
        goingForward_ = false;
        setStep(OnboardingStep::login);
    }
}

void OnboardingViewModel::startPermissionPoll() {
    stopPermissionPoll();
    permissionPollTimer_ = services_.clock->createTimer();
    // The callback may capture this because the timer belongs to this object and is destroyed with
    // it.
    permissionPollTimer_->setCallback([this] { pollTick(); });
    permissionPollTimer_->startRepeating(permissionPollInterval);
}

void OnboardingViewModel::stopPermissionPoll() {
    // The timer is stopped but kept: pollTick gets here from inside the timer's own callback,
    // where destroying it would destroy the code being run.
    if (permissionPollTimer_) permissionPollTimer_->stop();
}

void OnboardingViewModel::pollTick() {
    const bool trusted = services_.isAccessibilityTrusted && services_.isAccessibilityTrusted();
    // Signals only when the answer changes, not on each tick. The new value must be in place
    // first, since isGated is read again on gateChanged.
    if (trusted != accessibilityGranted_) {
        accessibilityGranted_ = trusted;
        emit gateChanged();
    }
    if (trusted) stopPermissionPoll();
}

}  // namespace murvo
