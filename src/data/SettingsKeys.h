#pragma once

#include "platform/UserDefaults.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace murvo {

// Every settings and bookkeeping key the program keeps in the user defaults, so no two
// subsystems choose the same key or read one with a different type.
namespace keys {
// Settings the user changes.
inline constexpr char saveAudioRecording[] = "saveAudioRecording";
inline constexpr char retentionDays[] = "retentionDays";
inline constexpr char speechLanguage[] = "speechLanguage";
inline constexpr char enableSoundEffects[] = "enableSoundEffects";
inline constexpr char soundEffectVolume[] = "soundEffectVolume";
inline constexpr char systemVolumeMode[] = "systemVolumeMode";
inline constexpr char showInDock[] = "showInDock";
inline constexpr char screenContextEnabled[] = "screenContextEnabled";
inline constexpr char alwaysListening[] = "alwaysListening";
inline constexpr char appearanceMode[] = "appearanceMode";
inline constexpr char showIndicatorMicLabel[] = "showIndicatorMicLabel";
inline constexpr char showIndicatorModeLabel[] = "showIndicatorModeLabel";
inline constexpr char modeSwitchModifier[] = "modeSwitchModifier";
inline constexpr char usagePingEnabled[] = "usagePingEnabled";
inline constexpr char globalHotkeyShortcut[] = "globalHotkeyShortcut";
inline constexpr char silentInputShortcut[] = "silentInputShortcut";
// Bookkeeping written by the program.
inline constexpr char onboardingCompleted[] = "onboardingCompleted";
inline constexpr char onboardingCurrentStep[] = "onboardingCurrentStep";
inline constexpr char onboardingTool[] = "onboardingTool";
inline constexpr char selectedAudioDeviceUID[] = "selectedAudioDeviceUID";
inline constexpr char selectedAudioDeviceID[] = "selectedAudioDeviceID";
inline constexpr char selectedAudioDeviceName[] = "selectedAudioDeviceName";
inline constexpr char screenOCRAppUsageCount[] = "screenOCRAppUsageCount";
inline constexpr char screenOCRAppUsageNames[] = "screenOCRAppUsageNames";
inline constexpr char deviceId[] = "murvo.deviceId";
inline constexpr char authSignedOut[] = "authSignedOut";
inline constexpr char authNeedsFreshWebLogin[] = "authNeedsFreshWebLogin";
inline constexpr char keychainMigratedV3[] = "KeychainMigratedV3";
inline constexpr char keychainACLFixedV1[] = "KeychainACLFixedV1";
inline constexpr char userDefaultsMigratedFromLegacy[] = "UserDefaultsMigratedFromLegacy";
inline constexpr char legacyPinnedV1[] = "AppDefaults.legacyPinned.v1";
inline constexpr char dictionaryCategoryMigrationCompleted[] = "DictionaryCategoryMigration.completed";
inline constexpr char dictionaryCategoryIcons[] = "DictionaryCategoryIcons";
inline constexpr char dictionaryCategoryRenamedDefaults[] = "DictionaryCategoryRenamedDefaults";
inline constexpr char dictionarySidebarWidth[] = "dictionarySidebarWidth";
inline constexpr char usageBackfillDonePrefix[] = "usageBackfillDone.";
inline constexpr char syncLastSyncTime[] = "SyncManager.lastSyncTime";
inline constexpr char syncHasCompletedInitialPush[] = "SyncManager.hasCompletedInitialPush";
inline constexpr char syncCreatedAtBackfillDoneV1[] = "SyncManager.createdAtBackfillDone.v1";
// When the synchronised settings were last chosen here or taken from a pull (a sync timestamp).
inline constexpr char syncPreferencesChangedAt[] = "SyncManager.preferencesChangedAt";
inline constexpr char relaunchInProgress[] = "glintRelaunchInProgress";
inline constexpr char relaunchWindowWasVisible[] = "glintRelaunchWindowWasVisible";
inline constexpr char legacyToggleRecordingShortcut[] = "Keyfold_toggleRecording";
inline constexpr char sttProvider[] = "sttProvider";
// Read for the snapshot member "polishProvider"; deliberately not that name.
inline constexpr char polishProvider[] = "polishModelProvider";
// Platform keys the program touches.
inline constexpr char appleLanguages[] = "AppleLanguages";
inline constexpr char mainWindowFrame[] = "NSWindow Frame MainWindow";
}  // namespace keys

enum class SettingType { Boolean, Integer, Double, Text, Data, Dictionary, Array };

struct SettingsKeyInfo {
    QString name;
    SettingType type;
    // What a reader gets when nothing is stored. For registered keys it is the registered
    // default; invalid where the key has none ("none" in the table, or set by its owner).
    QVariant fallback;
    // One of the nine defaults the launch sequence registers at every launch.
    bool registered = false;
    // The key is a prefix followed by a variable part (an e-mail address).
    bool prefix = false;
    QString owner;
};

// The whole table, in a stable order.
const std::vector<SettingsKeyInfo>& allSettingsKeys();

// The entry for `key` (prefix keys match any key that starts with them), or nullptr.
const SettingsKeyInfo* findSettingsKey(const QString& key);

// The nine registered defaults; "speechLanguage" takes `speechLanguageForLocale`, the
// language chosen for the system locale at this launch.
QVariantMap registeredSettingDefaults(const QString& speechLanguageForLocale);

// Typed reads that apply the key's own fallback from the table.
bool readBool(const UserDefaults& defaults, const char* key);
qint64 readInteger(const UserDefaults& defaults, const char* key);
double readDouble(const UserDefaults& defaults, const char* key);
QString readText(const UserDefaults& defaults, const char* key);

// "retentionDays" with its reader rule: a value below 1 counts as 30.
int readRetentionDays(const UserDefaults& defaults);
// "speechLanguage", falling back to "zh-TW".
QString readSpeechLanguage(const UserDefaults& defaults);

// The per-account key of the usage backfill flag.
QString usageBackfillDoneKey(const QString& email);

}  // namespace murvo
