/*
 * Writes two earlier defaults into the settings of an install that already existed, once, and
 * decides from the onboarding flag or the record count whether an install is such a one.
 */
#include "data/LegacyDefaultsPin.h"

#include "data/DictationRecord.h"
#include "data/SettingsKeys.h"

namespace murvo {

void pinLegacyDefaults(UserDefaults& defaults, const std::function<bool()>& isExistingInstall,
                       const std::function<QString()>& legacySpeechLanguage) {
    const QString pinned = QString::fromLatin1(keys::legacyPinnedV1);
    if (defaults.boolValue(pinned)) return;
    if (isExistingInstall && isExistingInstall()) {
        // Only stored values count: a registered default is exactly what this replaces.
        const QString retention = QString::fromLatin1(keys::retentionDays);
        // A stored 30 stays 30; with nothing stored, 90 is written.
        if (!defaults.hasStoredValue(retention)) defaults.setValue(retention, qint64(90));
        const QString language = QString::fromLatin1(keys::speechLanguage);
        if (!defaults.hasStoredValue(language) && legacySpeechLanguage) defaults.setValue(language, legacySpeechLanguage());
    }
    // Set last, so an interrupted run is repeated; set for new installs too, which would otherwise
    // count as existing once they hold records.
    defaults.setValue(pinned, true);
}

bool isExistingInstall(const UserDefaults& defaults, ModelContext& context) {
    if (readBool(defaults, keys::onboardingCompleted)) return true;
    return context.fetchCount<DictationRecord>().valueOr(0) > 0;
}

}  // namespace murvo
