/*
 * Checks the settings header, which is a JSON object of 14 settings in base64. build() makes it
 * straight from the user defaults, while a SettingsSnapshot object keeps the text it made and
 * follows later changes once its observer is installed. The tests decode the header again and
 * compare values, so they do not depend on key order.
 */
#include "TestSupport.h"

#include "data/SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "service/SettingsSnapshot.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace murvo::test {
namespace {

// Text that cannot be decoded ends as an empty object, so a broken header shows up as failed
// comparisons.
QJsonObject decoded(const QString& header) {
    return QJsonDocument::fromJson(QByteArray::fromBase64(header.toLatin1())).object();
}

TEST(SettingsSnapshotTest, FallbacksOfEmptyDefaults) {
    TempFolder folder;
    UserDefaults defaults(folder.path("d.json"));
    const QJsonObject object = decoded(SettingsSnapshot::build(defaults));
    const QJsonObject expected{
        {"screenContextEnabled", false}, {"alwaysListening", false},     {"showIndicatorMicLabel", false},
        {"showIndicatorModeLabel", true}, {"enableSoundEffects", false}, {"saveAudioRecording", true},
        {"showInDock", false},           {"speechLanguage", "zh-TW"},    {"appearanceMode", "system"},
        {"polishProvider", "gemini"},    {"sttProvider", "openai"},      {"systemVolumeMode", "low"},
        {"retentionDays", 30},           {"onboardingCompleted", false},
    };
    // Comparing whole objects also catches a setting that was added to the header or dropped from
    // it.
    EXPECT_EQ(object, expected);
}

TEST(SettingsSnapshotTest, StoredValuesAndTheirRules) {
    TempFolder folder;
    UserDefaults defaults(folder.path("d.json"));
    defaults.setValue(keys::saveAudioRecording, QStringLiteral("no"));  // not a Boolean: fallback true
    defaults.setValue(keys::showIndicatorModeLabel, false);
    defaults.setValue(keys::polishProvider, QStringLiteral("openai"));
    // The bare name is a different key from keys::polishProvider; a value stored under it must not
    // reach the header.
    defaults.setValue(QStringLiteral("polishProvider"), QStringLiteral("ignored"));
    defaults.setValue(keys::globalHotkeyShortcut, QStringLiteral("{}"));
    defaults.registerDefaults({{keys::screenContextEnabled, true}});
    // Retention has to be positive: 0 and -5 fall back to 30, while 60 is sent as stored.
    for (auto [stored, sent] : std::vector<std::pair<int, int>>{{0, 30}, {-5, 30}, {60, 60}}) {
        defaults.setValue(keys::retentionDays, stored);
        const QJsonObject object = decoded(SettingsSnapshot::build(defaults));
        EXPECT_EQ(object.value("retentionDays").toInt(), sent);
        EXPECT_EQ(object.value("saveAudioRecording"), true);
        EXPECT_EQ(object.value("showIndicatorModeLabel"), false);
        EXPECT_EQ(object.value("screenContextEnabled"), true);  // a registered default counts
        EXPECT_EQ(object.value("polishProvider"), "openai");
        // Still 14 entries, so the stored hotkey shortcut is not sent.
        EXPECT_EQ(object.size(), 14);
    }
}

TEST(SettingsSnapshotTest, CacheFollowsChangesOnceObserved) {
    TempFolder folder;
    UserDefaults defaults(folder.path("d.json"));
    SettingsSnapshot snapshot(defaults);
    EXPECT_EQ(decoded(snapshot.current()).value("showInDock"), false);
    defaults.setValue(keys::showInDock, true);
    EXPECT_EQ(decoded(snapshot.current()).value("showInDock"), false);  // not observed yet
    snapshot.installObserver();
    // A second call must do no harm.
    snapshot.installObserver();
    defaults.setValue(keys::speechLanguage, QStringLiteral("en"));
    drainEvents();
    const QJsonObject object = decoded(snapshot.current());
    // showInDock was changed before there was an observer, and that change has to show up as well.
    EXPECT_EQ(object.value("showInDock"), true);
    EXPECT_EQ(object.value("speechLanguage"), "en");
}

}  // namespace
}  // namespace murvo::test
