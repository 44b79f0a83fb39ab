/*
 * Covers two users of UserDefaults: the settings snapshot sent as a service event, and the
 * one-time import of settings from a legacy file. The snapshot tests fill a Sources struct with
 * fakes and callbacks, then either await the whole report and inspect the recorded event, or call
 * entries() directly to see the order. The import tests write a legacy file, run the import
 * against a separate standard store and check which keys arrived. A marker key in the standard
 * store makes the import run once, so repeating it in a test needs that key removed.
 */
#include "app/LegacySettingsImport.h"
#include "app/SettingsSnapshotReport.h"
#include "data/SettingsKeys.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

#include "TestSupport.h"
#include "support/ShellFakes.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <gtest/gtest.h>

namespace murvo {
namespace {

class SettingsSnapshotReportTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    // Declared before the fakes, which take a reference to it when they are constructed.
    test::CallLog log;
    test::FakeAccount account{log};
    test::FakeServiceClient client{log};

    // Gives the baseline without any callbacks. Tests add the ones they need, and leaving the
    // others unset exercises the fallbacks, such as the hotkey reported as "none".
    SettingsSnapshotReport::Sources sources() {
        SettingsSnapshotReport::Sources s;
        s.defaults = &defaults;
        s.account = &account;
        s.serviceClient = &client;
        s.machine = MachineFacts::current();
        return s;
    }
};

TEST_F(SettingsSnapshotReportTest, EventHoldsTheTwentyOneEntriesWithTheirFallbacks) {
    defaults.registerDefaults(registeredSettingDefaults("ja"));
    // A stored value next to registered ones: 0.25 must win, while settings that were not stored
    // show their registered defaults.
    defaults.setValue("soundEffectVolume", 0.25);
    // Without a signed-in account the report sends no event, and the size check below would fail.
    account.signedIn = true;
    auto s = sources();
    s.currentInputDevice = []() -> QCoro::Task<InputDeviceInfo> { co_return InputDeviceInfo{"USB Mic", false}; };
    s.dictionaryWordCount = [] { return std::optional<qint64>(12); };
    s.modeCount = [] { return std::optional<qint64>(); };  // the store failed to count
    SettingsSnapshotReport snapshot(s);

    test::await(snapshot.reportSettingsSnapshot());
    ASSERT_EQ(client.events.size(), 1u);
    EXPECT_EQ(client.events[0].first, "app_settings_snapshot");
    const QVariantMap metadata = client.events[0].second;
    EXPECT_EQ(metadata.size(), 21);

    // These are the 14 entries with fixed values. The other seven depend on the machine or the
    // build; of those, the chip, memory and OS version are checked separately below. The failed
    // mode count must appear as 0, not be left out.
    const QVariantMap expected{
        {"speechLanguage", "ja"},
        {"enableSoundEffects", true},
        {"soundEffectVolume", 0.25},
        {"systemVolumeMode", "low"},
        {"showIndicatorMicLabel", false},
        {"showIndicatorModeLabel", true},
        {"screenContextEnabled", true},
        {"appearanceMode", "system"},
        {"showInDock", false},
        {"hotkey", "none"},
        {"defaultMic", "USB Mic"},
        {"isBluetooth", false},
        {"dictionaryCount", 12},
        {"modeCount", 0},
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        EXPECT_EQ(metadata.value(it.key()), it.value()) << it.key().toStdString();
    }
    // The machine's own architecture, not a constant.
    EXPECT_EQ(metadata.value("chip").toString(), QSysInfo::currentCpuArchitecture());
    EXPECT_FALSE(metadata.value("chip").toString().isEmpty());
    EXPECT_GT(metadata.value("memoryGB").toLongLong(), 0);
    EXPECT_FALSE(metadata.value("osVersion").toString().isEmpty());
}

TEST_F(SettingsSnapshotReportTest, EntriesComeInTheirOrderAndReadStoredValues) {
    // The two label settings sit next to each other and get opposite values, so swapping them
    // would show up at indexes 4 and 5.
    defaults.setValue("showIndicatorModeLabel", false);
    defaults.setValue("showIndicatorMicLabel", true);
    defaults.setValue("speechLanguage", 5);  // not text: the fallback
    auto s = sources();
    s.machine.regionCode = "unknown";
    s.shortcutDisplayText = [](const QByteArray& stored) -> std::optional<QString> {
        if (stored == "fn") return QString("fn");
        return std::nullopt;
    };
    SettingsSnapshotReport snapshot(s);
    // An empty device and zero counts are passed in directly, so no coroutine has to run. The
    // empty device yields "Unknown" at index 13.
    const auto entries = snapshot.entries({}, 0, 0);
    // Order is checked on this list because the event's QVariantMap sorts by key and loses it.
    QStringList keys;
    for (const auto& [key, value] : entries) keys << key;
    EXPECT_EQ(keys, (QStringList{"speechLanguage", "enableSoundEffects", "soundEffectVolume", "systemVolumeMode",
                                 "showIndicatorMicLabel", "showIndicatorModeLabel", "screenContextEnabled",
                                 "appearanceMode", "showInDock", "hotkey", "machineModel", "chip", "memoryGB",
                                 "defaultMic", "isBluetooth", "systemLocale", "regionCode", "dictionaryCount",
                                 "modeCount", "appVersion", "osVersion"}));
    EXPECT_EQ(entries[0].second, "zh-TW");
    EXPECT_EQ(entries[4].second, true);
    EXPECT_EQ(entries[5].second, false);
    EXPECT_EQ(entries[13].second, "Unknown");
    EXPECT_EQ(entries[16].second, "unknown");

    // Three cases: nothing stored, a shortcut the callback can name, and one for which it returns
    // nullopt. The first and last both give "none". The same snapshot object sees each change
    // because it reads the defaults on every call.
    EXPECT_EQ(snapshot.hotkeyDescription(), "none");
    defaults.setValue("globalHotkeyShortcut", QByteArray("fn"));
    EXPECT_EQ(snapshot.hotkeyDescription(), "fn");
    defaults.setValue("globalHotkeyShortcut", QByteArray("garbage"));
    EXPECT_EQ(snapshot.hotkeyDescription(), "none");
}

TEST_F(SettingsSnapshotReportTest, SignedOutSendsNothing) {
    // Shows that the sign-in check comes before the device query, so a signed-out user's
    // microphone is not even looked up.
    bool askedForDevice = false;
    auto s = sources();
    s.currentInputDevice = [&]() -> QCoro::Task<InputDeviceInfo> {
        askedForDevice = true;
        co_return InputDeviceInfo{};
    };
    SettingsSnapshotReport snapshot(s);
    test::await(snapshot.reportSettingsSnapshot());
    EXPECT_TRUE(client.events.empty());
    EXPECT_FALSE(askedForDevice);
}

class LegacySettingsImportTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    UserDefaults standard{folder.path("defaults.json")};
    QString legacyPath() const { return folder.path("legacy/defaults.json"); }

    // Writes through a separate UserDefaults and synchronizes it, so the import finds the values
    // on disk. A second call adds to the file and keeps the earlier keys. The function returns
    // void because ASSERT_TRUE requires it; a failure leaves this helper but not the calling test.
    void writeLegacy(const QVariantMap& values) {
        UserDefaults legacy(legacyPath());
        for (auto it = values.cbegin(); it != values.cend(); ++it) legacy.setValue(it.key(), it.value());
        ASSERT_TRUE(legacy.synchronize());
    }
};

TEST_F(LegacySettingsImportTest, CopiesOnlyOwnKeysAndNeverOverwrites) {
    writeLegacy({{"NSWindow Frame MainWindow", "0 0 800 600"},
                 {"AppleLanguages", QVariantList{"en"}},
                 {"com.apple.something", 1},
                 {"retentionDays", 60},
                 {"enableSoundEffects", false}});
    standard.registerDefaults(registeredSettingDefaults("en-US"));  // registered defaults do not block
    standard.setValue("enableSoundEffects", true);                  // the program's own value does

    // Must exist before the import runs in order to catch its log line.
    LogCapture log;
    LegacySettingsImport::migrateLegacyDefaults(standard, legacyPath());
    EXPECT_TRUE(log.contains("Migrated 2 UserDefaults keys from legacy domain", "AppDelegate"));
    EXPECT_EQ(standard.integerValue("retentionDays"), 60);
    EXPECT_TRUE(standard.boolValue("enableSoundEffects"));
    EXPECT_FALSE(standard.hasStoredValue("AppleLanguages"));
    EXPECT_FALSE(standard.hasStoredValue("NSWindow Frame MainWindow"));
    EXPECT_TRUE(standard.boolValue("UserDefaultsMigratedFromLegacy"));

    // Once per installation: a second launch copies and logs nothing.
    writeLegacy({{"showInDock", true}});
    // Without clearing, the line from the first run would still match "Migrated" below.
    log.clear();
    LegacySettingsImport::migrateLegacyDefaults(standard, legacyPath());
    EXPECT_FALSE(log.contains("Migrated"));
    EXPECT_FALSE(standard.hasStoredValue("showInDock"));
    // The legacy file is only read.
    EXPECT_TRUE(UserDefaults(legacyPath()).hasStoredValue("retentionDays"));
}

TEST_F(LegacySettingsImportTest, MissingOrUnreadableLegacyFileMarksTheImportDone) {
    EXPECT_EQ(LegacySettingsImport::copyLegacyDefaults(standard, legacyPath()), std::nullopt);
    EXPECT_TRUE(standard.boolValue("UserDefaultsMigratedFromLegacy"));

    // The missing file has already set the marker. Removing it lets the second import get as far
    // as the damaged file, and makes the later check of the marker meaningful.
    standard.remove("UserDefaultsMigratedFromLegacy");
    // QFile::open does not create missing directories.
    QDir().mkpath(folder.path("legacy"));
    QFile damaged(legacyPath());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{not json");
    // Closing flushes the text, so the import reads the damaged content and not an empty file.
    damaged.close();
    EXPECT_EQ(LegacySettingsImport::copyLegacyDefaults(standard, legacyPath()), std::nullopt);
    EXPECT_TRUE(standard.boolValue("UserDefaultsMigratedFromLegacy"));
    EXPECT_TRUE(QFile::exists(legacyPath()));  // left where it was
}

}  // namespace
}  // namespace murvo
