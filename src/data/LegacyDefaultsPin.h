#pragma once

#include "data/ModelContext.h"
#include "platform/UserDefaults.h"

#include <QString>

#include <functional>

namespace murvo {

// Once per user account of the machine ("AppDefaults.legacyPinned.v1"): for an install
// that already existed, stores the earlier defaults of "retentionDays" (90) and
// "speechLanguage" (`legacySpeechLanguage`, the language the legacy locale rule picks)
// where the program's stored settings lack them, so later changes of the registered
// defaults do not reach it. A new install gets only the flag.
//
// The speech-language rule lives above this layer; the start-up code passes
//     [] { return SpeechLanguage::systemDefault(true).localeCode; }
void pinLegacyDefaults(UserDefaults& defaults, const std::function<bool()>& isExistingInstall,
                       const std::function<QString()>& legacySpeechLanguage);

// An install that finished onboarding or holds a dictation record of any account; a failed
// count counts as none.
bool isExistingInstall(const UserDefaults& defaults, ModelContext& context);

}  // namespace murvo
