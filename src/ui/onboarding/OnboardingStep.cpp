/*
 * Maps onboarding steps and tools to their stored values, key names and texts, and works out which
 * step follows or precedes another. Movement goes by position in allSteps, not by the stored
 * number, because the two orders differ: hotkey is stored as 2 but sits last, at index 4. Nothing
 * here keeps state, so the caller says on each call whether sign-in is to be skipped.
 */
#include "ui/onboarding/OnboardingStep.h"

#include <algorithm>

namespace murvo::onboarding {

int rawValue(OnboardingStep step) { return static_cast<int>(step); }

std::optional<OnboardingStep> stepFromRaw(qint64 raw) {
    // The comparison is made in 64 bits, so a stored number too large for int matches nothing
    // instead of being cut down to a valid step.
    for (OnboardingStep step : allSteps)
        if (rawValue(step) == raw) return step;
    return std::nullopt;
}

OnboardingStep restoredStep(qint64 stored) {
    // Tested before the general lookup, which finds no step for 4 and would send the user back to
    // welcome.
    if (stored == 4) return OnboardingStep::hotkey;
    return stepFromRaw(stored).value_or(OnboardingStep::welcome);
}

int indexOf(OnboardingStep step) {
    const auto found = std::find(allSteps.begin(), allSteps.end(), step);
    // A value outside the list counts as position 0, so callers always get a usable index.
    return found == allSteps.end() ? 0 : static_cast<int>(found - allSteps.begin());
}

std::optional<OnboardingStep> nextStep(OnboardingStep step, bool skipSignIn) {
    if (step == OnboardingStep::welcome && skipSignIn) return OnboardingStep::practice;
    // From practice this gives 2 + 1 = 3, personalize. From hotkey it gives 5, the size of the
    // list, so there is no next step and the view model completes the flow.
    const int index = indexOf(step) + 1;
    if (index >= static_cast<int>(allSteps.size())) return std::nullopt;
    return allSteps[static_cast<size_t>(index)];
}

std::optional<OnboardingStep> previousStep(OnboardingStep step, bool skipSignIn) {
    if (step == OnboardingStep::practice && skipSignIn) return OnboardingStep::welcome;
    // From welcome this gives -1, hence no previous step. From login it gives 0 whether or not
    // sign-in is skipped.
    const int index = indexOf(step) - 1;
    if (index < 0) return std::nullopt;
    return allSteps[static_cast<size_t>(index)];
}

QString title(OnboardingStep step) {
    switch (step) {
    case OnboardingStep::welcome: return QStringLiteral("選擇工具");
    case OnboardingStep::login: return QStringLiteral("登入 Murvo");
    case OnboardingStep::practice: return QStringLiteral("說出第一句");
    case OnboardingStep::personalize: return QStringLiteral("更懂你的工作");
    case OnboardingStep::hotkey: return QStringLiteral("測試快捷鍵");
    }
    return {};
}

QString primaryButtonTitle(OnboardingStep step) {
    switch (step) {
    case OnboardingStep::welcome:
    case OnboardingStep::login: return QStringLiteral("開始體驗");
    case OnboardingStep::practice:
    case OnboardingStep::personalize: return QStringLiteral("繼續");
    case OnboardingStep::hotkey: return QStringLiteral("完成設定，啟用快捷鍵");
    }
    return {};
}

bool isSkippable(OnboardingStep step) {
    return step == OnboardingStep::practice || step == OnboardingStep::personalize;
}

QString key(OnboardingStep step) {
    switch (step) {
    case OnboardingStep::welcome: return QStringLiteral("welcome");
    case OnboardingStep::login: return QStringLiteral("login");
    case OnboardingStep::practice: return QStringLiteral("practice");
    case OnboardingStep::personalize: return QStringLiteral("personalize");
    case OnboardingStep::hotkey: return QStringLiteral("hotkey");
    }
    return {};
}

QString rawValue(OnboardingTool tool) {
    switch (tool) {
    case OnboardingTool::claude: return QStringLiteral("claude");
    case OnboardingTool::cursor: return QStringLiteral("cursor");
    case OnboardingTool::codex: return QStringLiteral("codex");
    case OnboardingTool::other: return QStringLiteral("other");
    }
    return {};
}

std::optional<OnboardingTool> toolFromRaw(const QString& raw) {
    // A new tool must be added to this list as well as to the switch above, or its stored name
    // would not be read back.
    for (OnboardingTool tool : {OnboardingTool::claude, OnboardingTool::cursor, OnboardingTool::codex, OnboardingTool::other})
        if (rawValue(tool) == raw) return tool;
    return std::nullopt;
}

}  // namespace murvo::onboarding
