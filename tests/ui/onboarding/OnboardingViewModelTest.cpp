// The onboarding host: step order and skipping, the step kept across launches, the account
// and Accessibility gates, the restore corrections and the completion.
#include "OnboardingFixture.h"
#include "data/SettingsKeys.h"
#include "ui/onboarding/HotkeyStepModel.h"
#include "ui/onboarding/LoginStepModel.h"
#include "ui/onboarding/OnboardingViewModel.h"

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;
using namespace std::chrono_literals;
using S = OnboardingStep;

namespace {

// Holds a step's raw number, which is not its place in the flow: practice is stored as 3 but has
// stepIndex() 2, and hotkey is stored as 2 but comes last.
const QString stepKey = QString::fromLatin1(keys::onboardingCurrentStep);

// Tests seed the defaults and the account, call make() to resume the host from them, then drive it
// with advance(), goBack(), account changes and the fake clock. They check the current step
// together with what was stored and posted. The model's completion callback writes into this
// fixture, so a model must not outlive it.
struct OnboardingViewModelTest : ::testing::Test, OnboardingFixture {
    std::unique_ptr<OnboardingViewModel> make(bool preview = false) {
        auto model = OnboardingViewModel::fromDefaults(services(preview), nullptr, [this] {
            ++completions;
            // Samples the stored flag at the moment of the callback, which lets a test prove that
            // completion was saved before the callback ran.
            completedWhenCalled = defaults.boolValue(QString::fromLatin1(keys::onboardingCompleted));
        });
        model->appeared();
        // Runs work queued by creation and appearance, so tests start from a settled step.
        drainEvents();
        return model;
    }
    int completions = 0;
    bool completedWhenCalled = false;
};

TEST(OnboardingStepTest, RestoredStepOfStoredValues) {
    // 4 is no step of its own, as stepFromRaw() confirms below, yet a stored 4 resumes at hotkey.
    // Other unknown numbers, negative or too large for 32 bits, fall back to welcome.
    const std::vector<std::pair<qint64, S>> cases{{0, S::welcome}, {1, S::login},       {2, S::hotkey},
                                                  {3, S::practice}, {4, S::hotkey},     {5, S::personalize},
                                                  {6, S::welcome},  {7, S::welcome},    {-1, S::welcome},
                                                  {1LL << 40, S::welcome}};
    for (const auto& [stored, expected] : cases) EXPECT_EQ(onboarding::restoredStep(stored), expected) << stored;
    EXPECT_FALSE(onboarding::stepFromRaw(4));
}

TEST(OnboardingStepTest, NextAndPreviousWithAndWithoutSignInSkip) {
    struct Case { S step; bool skip; std::optional<S> next; std::optional<S> previous; };
    // The flow is welcome, login, practice, personalize, hotkey. Skipping removes login alone, so
    // it changes only what follows welcome and what precedes practice. The two ends give no value.
    const std::vector<Case> cases{
        {S::welcome, false, S::login, std::nullopt},       {S::welcome, true, S::practice, std::nullopt},
        {S::login, false, S::practice, S::welcome},        {S::practice, false, S::personalize, S::login},
        {S::practice, true, S::personalize, S::welcome},   {S::personalize, false, S::hotkey, S::practice},
        {S::hotkey, false, std::nullopt, S::personalize},  {S::hotkey, true, std::nullopt, S::personalize},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(onboarding::nextStep(c.step, c.skip), c.next) << onboarding::rawValue(c.step) << c.skip;
        EXPECT_EQ(onboarding::previousStep(c.step, c.skip), c.previous) << onboarding::rawValue(c.step) << c.skip;
    }
}

TEST_F(OnboardingViewModelTest, ResumesAtTheStoredStepAndTool) {
    // An invalid QVariant stands for a key that was never stored, and "x" for a stored value that
    // is not a number. Both resume at welcome.
    const std::vector<std::pair<QVariant, S>> cases{
        {QVariant(), S::welcome}, {2, S::hotkey}, {4, S::hotkey}, {3, S::practice}, {5, S::personalize},
        {7, S::welcome},          {-1, S::welcome}, {QStringLiteral("x"), S::welcome}};
    account.authenticated = true;
    for (const auto& [stored, expected] : cases) {
        if (stored.isValid()) defaults.setValue(stepKey, stored);
        else defaults.remove(stepKey);
        // Built without make(), so the step is read straight after creation, before appeared() has
        // run.
        auto model = OnboardingViewModel::fromDefaults(services(), nullptr, {});
        EXPECT_EQ(model->currentStep(), expected) << stored.toString().toStdString();
    }
    defaults.setValue(QString::fromLatin1(keys::onboardingTool), QStringLiteral("codex"));
    EXPECT_EQ(make()->tool(), OnboardingTool::codex);
    // An unknown tool name falls back to claude.
    defaults.setValue(QString::fromLatin1(keys::onboardingTool), QStringLiteral("vim"));
    EXPECT_EQ(make()->tool(), OnboardingTool::claude);
}

TEST_F(OnboardingViewModelTest, SignedOutFlowWaitsOnSignInThenMovesOnByItself) {
    auto model = make();
    EXPECT_FALSE(defaults.hasStoredValue(stepKey));  // nothing written at creation
    model->selectTool(QStringLiteral("cursor"));
    EXPECT_EQ(defaults.stringValue(QString::fromLatin1(keys::onboardingTool)), QStringLiteral("cursor"));

    model->advance();
    EXPECT_EQ(model->currentStep(), S::login);
    EXPECT_EQ(defaults.integerValue(stepKey), 1);
    EXPECT_TRUE(model->isCurrentStepGated());
    ASSERT_TRUE(qobject_cast<LoginStepModel*>(model->stepModel()));

    model->advance();  // refused while signed out
    EXPECT_EQ(model->currentStep(), S::login);

    // No advance() follows: the change of account alone must carry the flow past login.
    account.setAuthenticated(true);
    EXPECT_EQ(model->currentStep(), S::practice);
    // Practice has raw value 3 but is third in the flow, hence index 2.
    EXPECT_EQ(defaults.integerValue(stepKey), 3);
    EXPECT_EQ(model->stepIndex(), 2);  // the login mark counts as passed

    model->goBack();  // signed in: straight back to welcome
    EXPECT_EQ(model->currentStep(), S::welcome);
    EXPECT_FALSE(model->goingForward());
    model->advance();
    EXPECT_EQ(model->currentStep(), S::practice);
}

TEST_F(OnboardingViewModelTest, SigningOutBeyondWelcomeReturnsToSignIn) {
    for (S step : {S::practice, S::personalize, S::hotkey}) {
        // Setting the field prepares the state before a model exists. Once one is running,
        // setAuthenticated() is used, as the model has to react to the change.
        account.authenticated = true;
        defaults.setValue(stepKey, onboarding::rawValue(step));
        auto model = make();
        ASSERT_EQ(model->currentStep(), step);
        account.setAuthenticated(false);
        EXPECT_EQ(model->currentStep(), S::login) << onboarding::rawValue(step);
        EXPECT_EQ(defaults.integerValue(stepKey), 1);
    }
    // On welcome a sign-out changes nothing.
    account.authenticated = true;
    defaults.setValue(stepKey, 0);
    auto model = make();
    account.setAuthenticated(false);
    EXPECT_EQ(model->currentStep(), S::welcome);
}

TEST_F(OnboardingViewModelTest, RestoreCorrectsTheResumedStep) {
    // Until the restore ends it is unknown whether the stored step may stay. Stored 3 while signed
    // out goes back to login, because practice needs an account; stored 1 while signed in moves on
    // to practice, because login is already done.
    struct Case { int stored; bool signedIn; S expected; };
    const std::vector<Case> cases{{3, false, S::login},  {5, false, S::login},  {0, false, S::welcome},
                                  {1, true, S::practice}, {5, true, S::personalize}, {1, false, S::login}};
    for (const Case& c : cases) {
        account.restored = false;
        account.authenticated = false;
        defaults.setValue(stepKey, c.stored);
        auto model = make();
        EXPECT_EQ(model->interactive(), c.stored == 0) << "only welcome works until the restore";
        account.finishRestore(c.signedIn);
        // Lets any correction queued by the restore take effect before the step is read.
        drainEvents();
        EXPECT_EQ(model->currentStep(), c.expected) << c.stored << c.signedIn;
        EXPECT_TRUE(model->interactive());
    }
}

TEST_F(OnboardingViewModelTest, HotkeyStepPollsForAccessibilityAndGatesTheFinish) {
    account.authenticated = true;
    // 5 is personalize, the step just before hotkey, so a single advance() enters the polled step.
    defaults.setValue(stepKey, 5);
    auto model = make();
    EXPECT_FALSE(model->isPolling());
    model->advance();
    ASSERT_EQ(model->currentStep(), S::hotkey);
    EXPECT_TRUE(model->isPolling());
    EXPECT_TRUE(model->isCurrentStepGated());
    model->advance();  // refused without Accessibility
    EXPECT_EQ(completions, 0);

    // Leaving the step must stop the polling, and coming back must start it again with a full
    // interval.
    model->goBack();
    EXPECT_FALSE(model->isPolling());
    model->advance();
    EXPECT_TRUE(model->isPolling());

    clock.advance(1400ms);
    accessibilityTrusted = true;
    // The permission is already there, but the gate follows the last poll. Polling restarted on
    // re-entry, so at 1400 ms nothing has been read yet; the poll at 1500 ms opens the gate and
    // ends the polling.
    EXPECT_TRUE(model->isCurrentStepGated());
    clock.advance(100ms);
    EXPECT_FALSE(model->isCurrentStepGated());
    EXPECT_FALSE(model->isPolling());

    model->advance();
    EXPECT_EQ(completions, 1);
    // The completed flag was already stored when the callback ran, so code called from there can
    // rely on it.
    EXPECT_TRUE(completedWhenCalled);
    EXPECT_TRUE(defaults.boolValue(QString::fromLatin1(keys::onboardingCompleted)));
    // The saved step is removed on completion, leaving no old position to resume from.
    EXPECT_FALSE(defaults.hasStoredValue(stepKey));
    EXPECT_EQ(posts(notifications::onboardingDidComplete), 1);
    model->advance();  // a second press after the end does nothing more
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(posts(notifications::onboardingDidComplete), 1);
}

TEST_F(OnboardingViewModelTest, ShownOnHotkeyWithAccessibilityDoesNotPoll) {
    account.authenticated = true;
    accessibilityTrusted = true;
    // 2 is hotkey, so the host opens directly on the last step.
    defaults.setValue(stepKey, 2);
    auto model = make();
    EXPECT_FALSE(model->isPolling());
    EXPECT_FALSE(model->isCurrentStepGated());
    // The step itself tells the hotkey manager to start, once.
    EXPECT_EQ(posts(notifications::onboardingAccessibilityGranted), 1);
    EXPECT_TRUE(static_cast<bool>(hotkeyHandler));
    // The host passes its own disappearance on to the step, which removes the hotkey handler.
    model->disappeared();
    EXPECT_FALSE(static_cast<bool>(hotkeyHandler));
}

TEST_F(OnboardingViewModelTest, SkipRulesFollowTheStep) {
    account.authenticated = true;
    auto model = make();
    // Login is missing from the list because a signed-in flow goes from welcome straight to
    // practice.
    const std::vector<std::pair<S, bool>> expected{{S::welcome, false}, {S::practice, true}, {S::personalize, true}, {S::hotkey, false}};
    for (const auto& [step, skippable] : expected) {
        EXPECT_EQ(model->currentStep(), step);
        EXPECT_EQ(model->isSkippable(), skippable) << onboarding::rawValue(step);
        EXPECT_EQ(model->canGoBack(), step != S::welcome);
        // On the last pass this is refused: hotkey is gated, since the fixture starts without
        // Accessibility.
        model->advance();
    }
    // Leaving the practice without a result carried an empty text on.
    EXPECT_EQ(model->savedResult(), QString());
}

TEST_F(OnboardingViewModelTest, PreviewPersistsNothingAndOpensTheGates) {
    // The stored tool is still read in a preview. Selecting another one below must leave this
    // value untouched.
    defaults.setValue(QString::fromLatin1(keys::onboardingTool), QStringLiteral("codex"));
    auto model = make(/*preview=*/true);
    EXPECT_EQ(model->tool(), OnboardingTool::codex);
    model->selectTool(QStringLiteral("other"));
    model->advance();
    EXPECT_EQ(model->currentStep(), S::login);  // never skipped in a preview
    // Three advances lead from login through practice and personalize to hotkey. The first would
    // be refused outside a preview, as nobody is signed in.
    model->advance();
    model->advance();
    model->advance();
    ASSERT_EQ(model->currentStep(), S::hotkey);
    EXPECT_FALSE(model->isPolling());
    EXPECT_FALSE(model->isCurrentStepGated());
    // Finishes without Accessibility, which a normal run would not allow.
    model->advance();
    EXPECT_EQ(completions, 1);
    // The tool stored at the start is the only key left, so neither the step nor the completion
    // was written.
    EXPECT_EQ(defaults.persistentDomain().keys(), QStringList{QString::fromLatin1(keys::onboardingTool)});
    EXPECT_EQ(defaults.stringValue(QString::fromLatin1(keys::onboardingTool)), QStringLiteral("codex"));
    EXPECT_TRUE(posted.isEmpty());
}

}  // namespace
