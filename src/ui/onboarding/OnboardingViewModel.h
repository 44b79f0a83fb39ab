#pragma once

#include "platform/Job.h"
#include "ui/onboarding/OnboardingServices.h"
#include "ui/onboarding/OnboardingStep.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace murvo {

class OnboardingRecordingManager;
class Timer;

// The onboarding window's content: the step machine welcome → sign-in → practice →
// personalisation → hotkey, the chosen tool, the step kept across launches, the account and
// Accessibility gates, and the completion. Each step's own view model is made fresh when the
// step is shown (`stepModel`; the welcome step uses this object) and dropped when it goes.
class OnboardingViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int step READ stepValue NOTIFY stepChanged)
    Q_PROPERTY(int stepIndex READ stepIndex NOTIFY stepChanged)
    Q_PROPERTY(QString stepKey READ stepKey NOTIFY stepChanged)
    Q_PROPERTY(QString stepTitle READ stepTitle NOTIFY stepChanged)
    Q_PROPERTY(int stepCount READ stepCount CONSTANT)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY stepChanged)
    Q_PROPERTY(bool isSkippable READ isSkippable NOTIFY stepChanged)
    Q_PROPERTY(bool goingForward READ goingForward NOTIFY stepChanged)
    Q_PROPERTY(QObject* stepModel READ stepModel NOTIFY stepChanged)
    Q_PROPERTY(QString tool READ toolName WRITE selectTool NOTIFY toolChanged)
    Q_PROPERTY(bool interactive READ interactive NOTIFY gateChanged)
    Q_PROPERTY(bool isGated READ isCurrentStepGated NOTIFY gateChanged)
    Q_PROPERTY(QString practiceResultText READ practiceResultText NOTIFY gateChanged)
    Q_PROPERTY(QString badge READ badge CONSTANT)
    Q_PROPERTY(bool isPreview READ isPreview CONSTANT)
    Q_PROPERTY(QObject* practiceManager READ practiceManagerObject CONSTANT)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)

public:
    // `currentStep` is where to start (restoredStep of the stored value: see fromDefaults).
    // `practiceManager` (may be null) is kept for the view model's whole life. `onComplete` is
    // called once, after "onboardingCompleted" has been stored. `badge` is "BETA", "DEV" or empty.
    OnboardingViewModel(OnboardingServices services, OnboardingStep currentStep,
                        OnboardingRecordingManager* practiceManager, std::function<void()> onComplete,
                        QString badge = {}, QObject* parent = nullptr);
    // The same, starting at the step stored under "onboardingCurrentStep".
    static std::unique_ptr<OnboardingViewModel> fromDefaults(OnboardingServices services,
                                                             OnboardingRecordingManager* practiceManager,
                                                             std::function<void()> onComplete, QString badge = {});
    ~OnboardingViewModel() override;

    OnboardingStep currentStep() const { return currentStep_; }
    int stepValue() const { return onboarding::rawValue(currentStep_); }
    int stepIndex() const { return onboarding::indexOf(currentStep_); }
    QString stepKey() const { return onboarding::key(currentStep_); }
    QString stepTitle() const { return onboarding::title(currentStep_); }
    int stepCount() const { return static_cast<int>(onboarding::allSteps.size()); }
    bool canGoBack() const { return currentStep_ != OnboardingStep::welcome; }
    bool isSkippable() const { return onboarding::isSkippable(currentStep_); }
    bool goingForward() const { return goingForward_; }
    QObject* stepModel() const { return stepModel_; }
    OnboardingTool tool() const { return tool_; }
    QString toolName() const { return onboarding::rawValue(tool_); }
    void selectTool(const QString& raw);
    // Until the stored sign-in is restored, only the welcome step can be used.
    bool interactive() const;
    bool isCurrentStepGated() const;
    bool accessibilityGranted() const { return accessibilityGranted_; }
    bool isPolling() const;
    QString practiceResultText() const;
    QString savedResult() const { return savedResult_; }
    QString badge() const { return badge_; }
    bool isPreview() const { return services_.isPreview; }
    bool isCompleted() const { return completed_; }
    OnboardingRecordingManager* practiceManager() const { return practiceManager_; }
    QObject* practiceManagerObject() const;
    bool reduceMotion() const;

    // Continue (every step's button and the skip button): refused on the sign-in step while
    // signed out and on the hotkey step without Accessibility; from the hotkey step it finishes.
    Q_INVOKABLE void advance();
    Q_INVOKABLE void goBack();
    // The window shows / closes the content.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();
    // Gives the engine that draws `item` what the embedded dictation capsule draws its symbols with.
    Q_INVOKABLE void prepareEngine(QObject* item);

signals:
    void stepChanged();
    void toolChanged();
    void gateChanged();
    void reduceMotionChanged();

private:
    void setStep(OnboardingStep step);
    bool skipsSignIn() const;
    void complete();
    void startPermissionPoll();
    void stopPermissionPoll();
    void pollTick();
    void authenticationChanged();
    void rebuildStepModel();

    OnboardingServices services_;
    OnboardingStep currentStep_;
    OnboardingTool tool_ = OnboardingTool::claude;
    OnboardingRecordingManager* practiceManager_ = nullptr;  // a child, or the caller keeps it longer
    std::function<void()> onComplete_;
    QString badge_;
    QString savedResult_;
    bool goingForward_ = true;
    bool accessibilityGranted_ = false;
    bool wasAuthenticated_ = false;
    bool shown_ = false;
    bool completed_ = false;
    QObject* stepModel_ = nullptr;
    std::unique_ptr<Timer> permissionPollTimer_;
    Job<> restoreJob_;
};

}  // namespace murvo
