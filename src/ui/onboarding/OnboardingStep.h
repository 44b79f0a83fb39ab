#pragma once

#include <QString>

#include <array>
#include <optional>

namespace murvo {

// The five steps of the first-run flow. The numbers are what "onboardingCurrentStep" stores;
// they are not in flow order (the practice and personalisation steps came later).
enum class OnboardingStep { welcome = 0, login = 1, hotkey = 2, practice = 3, personalize = 5 };

namespace onboarding {

// Flow order, also the order of the progress marks.
inline constexpr std::array<OnboardingStep, 5> allSteps{OnboardingStep::welcome, OnboardingStep::login,
                                                        OnboardingStep::practice, OnboardingStep::personalize,
                                                        OnboardingStep::hotkey};

int rawValue(OnboardingStep step);
// 0, 1, 2, 3 and 5; anything else is no step.
std::optional<OnboardingStep> stepFromRaw(qint64 raw);
// Where a stored value resumes: 4 (a step that no longer exists) resumes at the hotkey step,
// anything unknown at welcome.
OnboardingStep restoredStep(qint64 stored);
int indexOf(OnboardingStep step);
// Signed-in users skip the sign-in step in both directions.
std::optional<OnboardingStep> nextStep(OnboardingStep step, bool skipSignIn);
std::optional<OnboardingStep> previousStep(OnboardingStep step, bool skipSignIn);

// Untranslated header texts; the view looks them up.
QString title(OnboardingStep step);
QString primaryButtonTitle(OnboardingStep step);
bool isSkippable(OnboardingStep step);
// The name the view picks the step's page by ("welcome", "login", ...).
QString key(OnboardingStep step);

}  // namespace onboarding

// The AI tool the user mostly writes in; the later steps speak of it.
enum class OnboardingTool { claude, cursor, codex, other };

namespace onboarding {
QString rawValue(OnboardingTool tool);
std::optional<OnboardingTool> toolFromRaw(const QString& raw);
}  // namespace onboarding

}  // namespace murvo
