/*
 * Checks the one-time step that writes explicit retention and language settings for an install
 * that already existed, and the rule that decides whether an install did. The pin receives that
 * decision and the language as callbacks, so the table can drive it without a store. The second
 * test asks the real rule, using a settings file and a database in the fixture's folder.
 */
#include "data/LegacyDefaultsPin.h"
#include "data/SettingsKeys.h"
#include "StoreFixture.h"

namespace murvo {
namespace {

TEST(LegacyDefaultsPinTest, pinsMissingSettingsOfExistingInstallsOnce) {
    struct Case {
        const char* what;
        bool existing;
        bool alreadyPinned;
        std::optional<qint64> storedRetention;
        std::optional<QString> storedLanguage;
        std::optional<qint64> expectedRetention;  // stored afterwards; none: nothing stored
        std::optional<QString> expectedLanguage;
    };
    const std::vector<Case> cases{
        {"a fresh install gets only the flag", false, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"an existing install gets both", true, false, std::nullopt, std::nullopt, 90, QStringLiteral("ja")},
        {"a chosen retention stays", true, false, 60, std::nullopt, 60, QStringLiteral("ja")},
        {"a stored 0 counts as present", true, false, 0, std::nullopt, 0, QStringLiteral("ja")},
        {"a chosen language stays", true, false, std::nullopt, QStringLiteral("ko"), 90, QStringLiteral("ko")},
        {"the second launch does nothing", true, true, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, so neither the flag nor a setting carries over into the
        // next one.
        test::TempFolder folder;
        UserDefaults defaults(folder.path(QStringLiteral("defaults.json")));
        // Registered defaults are what the pin stands in for, never a reason to skip it.
        defaults.registerDefaults(registeredSettingDefaults(QStringLiteral("en-US")));
        if (c.alreadyPinned) defaults.setValue(keys::legacyPinnedV1, true);
        if (c.storedRetention) defaults.setValue(keys::retentionDays, *c.storedRetention);
        if (c.storedLanguage) defaults.setValue(keys::speechLanguage, *c.storedLanguage);
        int asked = 0;

        // The callback's language differs from the registered en-US, so a stored "ja" can only
        // have come from the callback.
        pinLegacyDefaults(
            defaults, [&] { ++asked; return c.existing; }, [] { return QStringLiteral("ja"); });

        EXPECT_TRUE(defaults.boolValue(keys::legacyPinnedV1));
        // Once the flag is set, the question whether the install existed is not even asked.
        EXPECT_EQ(asked, c.alreadyPinned ? 0 : 1);
        const auto stored = defaults.persistentDomain();
        // Presence is checked apart from the value because a missing entry also converts to 0,
        // which would look the same as the stored 0 case.
        EXPECT_EQ(stored.contains(keys::retentionDays), c.expectedRetention.has_value());
        if (c.expectedRetention) {
            EXPECT_EQ(stored.value(keys::retentionDays).toLongLong(), *c.expectedRetention);
        }
        EXPECT_EQ(stored.contains(keys::speechLanguage), c.expectedLanguage.has_value());
        if (c.expectedLanguage) {
            EXPECT_EQ(stored.value(keys::speechLanguage).toString(), *c.expectedLanguage);
        }
    }
}

class ExistingInstallTest : public test::StoreFixture {
protected:
    UserDefaults defaults{folder.path(QStringLiteral("defaults.json"))};
};

TEST_F(ExistingInstallTest, onboardingOrAnyRecordMakesAnInstallExisting) {
    EXPECT_FALSE(isExistingInstall(defaults, main()));
    defaults.setValue(keys::onboardingCompleted, true);
    EXPECT_TRUE(isExistingInstall(defaults, main()));
    defaults.setValue(keys::onboardingCompleted, false);
    // The onboarding flag is false again, so this record alone has to make the install an existing
    // one.
    addRecord(QStringLiteral("made while signed out"), clock.wallNow(), std::nullopt);
    EXPECT_TRUE(isExistingInstall(defaults, main()));

    auto db = SqliteDatabase::open(folder.path(QStringLiteral("murvo.store")));
    ASSERT_TRUE(db);
    // With the table renamed, the next count fails although the record is still in the database.
    ASSERT_TRUE((*db)->exec("ALTER TABLE DictationRecord RENAME TO DictationRecordMoved"));
    EXPECT_FALSE(isExistingInstall(defaults, main())) << "a failed count counts as none";
}

}  // namespace
}  // namespace murvo
