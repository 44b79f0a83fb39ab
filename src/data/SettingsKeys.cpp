/*
 * Holds one table describing the settings keys, with type, fallback, owner and flags, and answers
 * reads from it. The typed readers look up a key's row through findSettingsKey and hand its
 * fallback to UserDefaults along with the key. registeredSettingDefaults collects the fallbacks of
 * the rows marked as registered into a map. The last functions add rules that a plain read lacks:
 * a range for the retention days, a non-empty speech language and a key built per account.
 */
#include "data/SettingsKeys.h"

#include <QLatin1String>

namespace murvo {

namespace {

// Builds one row. The two flags are positional: a prefix row that is not registered has to spell
// out both, as the usage backfill row does with false, true.
SettingsKeyInfo key(const char* name, SettingType type, QVariant fallback, const char* owner, bool registered = false,
                    bool prefix = false) {
    return SettingsKeyInfo{QString::fromUtf8(name), type, std::move(fallback), registered, prefix,
                           QString::fromUtf8(owner)};
}

std::vector<SettingsKeyInfo> buildTable() {
    using T = SettingType;
    // Names the flag, so the registered rows can be told apart at a glance from those whose
    // fallback is used only when a reader asks for it.
    const bool reg = true;
    // A fallback of {} is an invalid QVariant. The typed readers turn it into false, 0, 0.0 or an
    // empty string, so such a row cannot tell its caller about the default described in its owner
    // text.
    return {
        // Settings.
        key(keys::saveAudioRecording, T::Boolean, true, "dictation pipeline", reg),
        key(keys::retentionDays, T::Integer, 30, "history retention; settings pin", reg),
        key(keys::speechLanguage, T::Text, QStringLiteral("zh-TW"), "dictation pipeline; sync; entry; settings pin", reg),
        key(keys::enableSoundEffects, T::Boolean, true, "audio", reg),
        key(keys::soundEffectVolume, T::Double, 0.4, "main window; settings snapshot", reg),
        key(keys::systemVolumeMode, T::Text, QStringLiteral("low"), "audio", reg),
        key(keys::showInDock, T::Boolean, false, "launch sequence; windows; update window", reg),
        key(keys::screenContextEnabled, T::Boolean, true, "keyboard and target app; dictation pipeline; permissions", reg),
        key(keys::alwaysListening, T::Boolean, false, "audio; entry; windows", reg),
        key(keys::appearanceMode, T::Text, QStringLiteral("系統"), "settings page; windows"),
        key(keys::showIndicatorMicLabel, T::Boolean, false, "recording indicator"),
        key(keys::showIndicatorModeLabel, T::Boolean, true, "recording indicator"),
        key(keys::modeSwitchModifier, T::Text, QStringLiteral("option"), "dictation pipeline; indicator; settings page"),
        key(keys::usagePingEnabled, T::Boolean, true, "service client; settings page"),
        key(keys::globalHotkeyShortcut, T::Data, {}, "keyboard (default: the built-in dictation hotkey)"),
        key(keys::silentInputShortcut, T::Data, {}, "keyboard; status menu (default: Option-Shift-Space)"),
        // Bookkeeping.
        key(keys::onboardingCompleted, T::Boolean, false, "onboarding; entry; hotkey wiring; windows; settings pin"),
        key(keys::onboardingCurrentStep, T::Integer, 0, "onboarding; windows"),
        key(keys::onboardingTool, T::Text, {}, "onboarding"),
        key(keys::selectedAudioDeviceUID, T::Text, {}, "audio (default: the system's default input)"),
        key(keys::selectedAudioDeviceID, T::Integer, {}, "audio (default: the system's default input)"),
        key(keys::selectedAudioDeviceName, T::Text, {}, "audio (default: the system's default input)"),
        key(keys::screenOCRAppUsageCount, T::Dictionary, QVariantMap(), "keyboard and target app"),
        key(keys::screenOCRAppUsageNames, T::Dictionary, QVariantMap(), "keyboard and target app"),
        key(keys::deviceId, T::Text, {}, "service client (created on first use)"),
        key(keys::authSignedOut, T::Boolean, false, "account"),
        key(keys::authNeedsFreshWebLogin, T::Boolean, false, "account"),
        key(keys::keychainMigratedV3, T::Boolean, false, "keychain"),
        key(keys::keychainACLFixedV1, T::Boolean, false, "keychain"),
        key(keys::userDefaultsMigratedFromLegacy, T::Boolean, false, "legacy settings import"),
        key(keys::legacyPinnedV1, T::Boolean, false, "settings pin"),
        key(keys::dictionaryCategoryMigrationCompleted, T::Boolean, false, "category migration"),
        key(keys::dictionaryCategoryIcons, T::Dictionary, {}, "category migration"),
        key(keys::dictionaryCategoryRenamedDefaults, T::Dictionary, {}, "category migration"),
        key(keys::dictionarySidebarWidth, T::Double, {}, "dictionary page (default: the page's width)"),
        key(keys::usageBackfillDonePrefix, T::Boolean, false, "usage backfill; home page", false, true),
        key(keys::syncLastSyncTime, T::Text, {}, "sync"),
        key(keys::syncHasCompletedInitialPush, T::Boolean, false, "sync"),
        key(keys::syncCreatedAtBackfillDoneV1, T::Boolean, false, "sync"),
        key(keys::relaunchInProgress, T::Boolean, false, "launch sequence; update installation"),
        key(keys::relaunchWindowWasVisible, T::Boolean, false, "launch sequence; update installation"),
        key(keys::legacyToggleRecordingShortcut, T::Data, {}, "keyboard"),
        key(keys::sttProvider, T::Text, QStringLiteral("openai"), "service client (settings snapshot)"),
        key(keys::polishProvider, T::Text, QStringLiteral("gemini"), "service client (settings snapshot)"),
        // Platform keys.
        key(keys::appleLanguages, T::Array, {}, "entry (removed at every launch)"),
        key(keys::mainWindowFrame, T::Text, {}, "windows (frame autosave)"),
    };
}

}  // namespace

const std::vector<SettingsKeyInfo>& allSettingsKeys() {
    // Built on the first call and not changed afterwards, so the pointers findSettingsKey returns
    // into it stay valid while the program runs.
    static const std::vector<SettingsKeyInfo> table = buildTable();
    return table;
}

const SettingsKeyInfo* findSettingsKey(const QString& name) {
    for (const SettingsKeyInfo& info : allSettingsKeys()) {
        // The first match in table order wins, so a prefix row also claims any later key that
        // begins with its name. A prefix row matches the bare prefix as well.
        if (info.prefix ? name.startsWith(info.name) : name == info.name) return &info;
    }
    return nullptr;
}

// Rows that are not registered are left out of the map; their fallback reaches callers only
// through the readers below.
QVariantMap registeredSettingDefaults(const QString& speechLanguageForLocale) {
    QVariantMap defaults;
    for (const SettingsKeyInfo& info : allSettingsKeys()) {
        if (info.registered) defaults.insert(info.name, info.fallback);
    }
    // Must follow the loop: the insert replaces the table's "zh-TW" with the language chosen for
    // the locale.
    defaults.insert(QString::fromLatin1(keys::speechLanguage), speechLanguageForLocale);
    return defaults;
}

namespace {
QVariant fallbackOf(const char* key) {
    const SettingsKeyInfo* info = findSettingsKey(QString::fromUtf8(key));
    // The assertion stops debug builds only. With assertions off, an unknown key yields an invalid
    // QVariant, which the readers convert to a zero, false or empty fallback.
    Q_ASSERT_X(info, "SettingsKeys", "key missing from the settings table");
    return info ? info->fallback : QVariant();
}
}  // namespace

// The fallback is looked up before the stored value is read, so a key absent from the table trips
// the assertion even when a value is stored. The other typed readers work the same way.
bool readBool(const UserDefaults& defaults, const char* key) {
    return defaults.boolValue(QString::fromUtf8(key), fallbackOf(key).toBool());
}

qint64 readInteger(const UserDefaults& defaults, const char* key) {
    return defaults.integerValue(QString::fromUtf8(key), fallbackOf(key).toLongLong());
}

double readDouble(const UserDefaults& defaults, const char* key) {
    return defaults.doubleValue(QString::fromUtf8(key), fallbackOf(key).toDouble());
}

QString readText(const UserDefaults& defaults, const char* key) {
    return defaults.stringValue(QString::fromUtf8(key), fallbackOf(key).toString());
}

int readRetentionDays(const UserDefaults& defaults) {
    const qint64 days = readInteger(defaults, keys::retentionDays);
    // The limit is applied in 64 bits before the cast, so a huge stored number cannot wrap into a
    // wrong int. A stored 0 or -5 gives 30, 7 stays 7 and 50000 becomes 36500.
    return days < 1 ? 30 : static_cast<int>(std::min<qint64>(days, 36500));
}

QString readSpeechLanguage(const UserDefaults& defaults) {
    const QString language = readText(defaults, keys::speechLanguage);
    // Covers a stored empty string, which the fallback for a missing value need not catch. The
    // literal repeats the one in the table, so the two have to be changed together.
    return language.isEmpty() ? QStringLiteral("zh-TW") : language;
}

// Appends the address unchanged, so accounts that differ only in letter case get separate keys.
// findSettingsKey still finds the result through the prefix row.
QString usageBackfillDoneKey(const QString& email) {
    return QString::fromLatin1(keys::usageBackfillDonePrefix) + email;
}

}  // namespace murvo
