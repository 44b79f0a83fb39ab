/*
 * Pins the settings table and the readers on top of it. Registered defaults answer for keys that
 * have no stored value, stored values win over them, and a reader may still apply a rule or a last
 * fallback of its own. Each test that reads settings uses a UserDefaults file in a temporary
 * folder, so no state carries over between tests.
 */
#include "data/SettingsKeys.h"

#include "TestSupport.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace murvo;

TEST(SettingsKeysTest, AFreshInstallReadsTheTableFallbacks) {
    test::TempFolder folder;
    UserDefaults defaults(folder.path(QStringLiteral("defaults.json")));
    defaults.registerDefaults(registeredSettingDefaults(QStringLiteral("ja")));

    EXPECT_EQ(readRetentionDays(defaults), 30);
    EXPECT_TRUE(readBool(defaults, keys::saveAudioRecording));
    EXPECT_EQ(readText(defaults, keys::systemVolumeMode), "low");
    EXPECT_TRUE(readBool(defaults, keys::showIndicatorModeLabel));
    EXPECT_FALSE(readBool(defaults, keys::showIndicatorMicLabel));
    EXPECT_EQ(readText(defaults, keys::modeSwitchModifier), "option");
    EXPECT_EQ(readText(defaults, keys::appearanceMode), "系統");
    EXPECT_DOUBLE_EQ(readDouble(defaults, keys::soundEffectVolume), 0.4);
    EXPECT_EQ(readSpeechLanguage(defaults), "ja");  // the locale's language, registered
    EXPECT_EQ(readText(defaults, keys::sttProvider), "openai");
    EXPECT_EQ(readText(defaults, keys::polishProvider), "gemini");
    EXPECT_TRUE(defaults.persistentDomain().isEmpty()) << "registration never stores";
}

TEST(SettingsKeysTest, ReaderRulesForStoredValues) {
    test::TempFolder folder;
    UserDefaults defaults(folder.path(QStringLiteral("defaults.json")));
    defaults.registerDefaults(registeredSettingDefaults(QStringLiteral("en")));
    // Zero and negative day counts read as the default of 30, while 60 and 90 come back as stored.
    // A stored 0 therefore cannot turn retention off through this reader.
    for (const auto& [stored, expected] : std::vector<std::pair<int, int>>{{0, 30}, {-5, 30}, {60, 60}, {90, 90}}) {
        defaults.setValue(keys::retentionDays, stored);
        EXPECT_EQ(readRetentionDays(defaults), expected) << "stored " << stored;
    }
    defaults.setValue(keys::speechLanguage, QStringLiteral("ko"));
    // Registers a second time with another language, after "ko" was stored, to show that the order
    // of the two does not matter to the reader.
    defaults.registerDefaults(registeredSettingDefaults(QStringLiteral("de")));
    EXPECT_EQ(readSpeechLanguage(defaults), "ko") << "a stored language is never replaced by the registered one";

    // Nothing is registered or stored here, so the answer can only be the reader's own fallback.
    UserDefaults bare(folder.path(QStringLiteral("bare.json")));
    EXPECT_EQ(readSpeechLanguage(bare), "zh-TW");
}

TEST(SettingsKeysTest, TheTableHasNineRegisteredKeysAndNoDuplicates) {
    QSet<QString> names;
    int registered = 0;
    for (const SettingsKeyInfo& info : allSettingsKeys()) {
        EXPECT_FALSE(names.contains(info.name)) << info.name.toStdString();
        names.insert(info.name);
        if (info.registered) ++registered;
        EXPECT_FALSE(info.owner.isEmpty()) << info.name.toStdString();
    }
    // Adding or removing a registered setting means changing both counts: this one counts flags in
    // the table, the next counts the map built for registration.
    EXPECT_EQ(registered, 9);
    EXPECT_EQ(registeredSettingDefaults("en").size(), 9);

    // Backfill flags are per account: each e-mail has its own key under the one entry.
    const QString first = usageBackfillDoneKey(QStringLiteral("a@example.com"));
    const QString second = usageBackfillDoneKey(QStringLiteral("b@example.com"));
    EXPECT_NE(first, second);
    ASSERT_NE(findSettingsKey(first), nullptr);
    // Compares pointers: both per-account keys must resolve to the very same table entry, although
    // neither full key is listed there by name.
    EXPECT_EQ(findSettingsKey(first), findSettingsKey(second));
    EXPECT_EQ(findSettingsKey(first)->type, SettingType::Boolean);
    EXPECT_EQ(findSettingsKey(QStringLiteral("noSuchKey")), nullptr);
}
