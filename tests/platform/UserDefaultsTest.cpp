/*
 * Pins down how UserDefaults layers registered defaults under stored values, and how stored values
 * travel through a JSON file and come back with their types. Several tests write through one
 * object and read through a second one on the same path, which checks what reached the disk and
 * not what is in memory. Writing is put off to a later turn of the event loop, so a test that
 * needs the file sooner calls synchronize(), drains the events or ends the object's scope. Each
 * test has its own temporary folder.
 */
#include "platform/Log.h"
#include "platform/UserDefaults.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPoint>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace murvo;

namespace {

// The file sits in a subfolder. Tests that put a file there by hand create that folder first, the
// others leave it to UserDefaults.
QString filePath(const test::TempFolder& folder) { return folder.path(QStringLiteral("ai.murvo.app/defaults.json")); }

}  // namespace

TEST(UserDefaultsTest, RegisteredDefaultsAreSeenButNeverStored) {
    test::TempFolder folder;
    {
        UserDefaults defaults(filePath(folder));
        defaults.registerDefaults({{"retentionDays", 30}, {"showInDock", false}});
        // A read falls through to the registered value, while hasStoredValue() and
        // persistentDomain() look at stored values only.
        EXPECT_EQ(defaults.integerValue("retentionDays"), 30);
        EXPECT_FALSE(defaults.hasStoredValue("retentionDays"));
        EXPECT_TRUE(defaults.persistentDomain().isEmpty());

        defaults.setValue("retentionDays", 90);
        EXPECT_TRUE(defaults.hasStoredValue("retentionDays"));
        EXPECT_EQ(defaults.integerValue("retentionDays"), 90);
        defaults.remove("retentionDays");
        EXPECT_EQ(defaults.integerValue("retentionDays"), 30);  // the registered default shows again
        defaults.setValue("showInDock", true);
    }
    // The first object is gone, so this one knows only the file. retentionDays was set to 90 and
    // then removed, which leaves showInDock as the single stored key, and no defaults are
    // registered here yet.
    UserDefaults reopened(filePath(folder));
    EXPECT_FALSE(reopened.hasStoredValue("retentionDays"));
    EXPECT_EQ(reopened.persistentDomain(), (QVariantMap{{"showInDock", true}}));
    // A later launch that registers another default reaches a user who never changed it.
    reopened.registerDefaults({{"retentionDays", 60}});
    EXPECT_EQ(reopened.integerValue("retentionDays"), 60);
}

TEST(UserDefaultsTest, EveryValueTypeAndVerbatimKeysSurviveARestart) {
    test::TempFolder folder;
    // The 250 milliseconds would expose a format that keeps whole seconds only.
    const QDateTime when(QDate(2026, 12, 16), QTime(8, 30, 15, 250), Qt::UTC);
    // The explicit length 2 keeps the zero byte, at which a plain literal would end. The 0xff byte
    // is never valid in UTF-8, so this value cannot pass through the file as ordinary text.
    const QByteArray shortcut = QByteArray("{\"keyCode\":54,\"modifiers\":0,\"modifierKeyCodes\":[]}") + QByteArray("\x00\xff", 2);
    const QVariantMap nested{{"com.example.app", 3}, {"names", QVariantList{"甲", "乙"}}};
    // The values include kinds JSON has no type for, such as bytes and dates, and a number beyond
    // 32 bits (1 << 40 is 1099511627776). Keys with dots, slashes, spaces or a leading '$' must be
    // kept as they are, not split into paths or read as markers.
    const QVariantMap values{
        {"flag", true},
        {"count", qint64(1) << 40},
        {"volume", 0.4},
        {"appearanceMode", QStringLiteral("深色")},
        {"globalHotkeyShortcut", shortcut},
        {"SyncManager.lastSyncTime.date", when},
        {"list", QVariantList{1, "two", false, 2.5}},
        {"screenOCRAppUsageCount", nested},
        {"usageBackfillDone.someone@example.com", true},
        {"NSWindow Frame MainWindow", QStringLiteral("10 10 800 600")},
        {"a/b/c", QStringLiteral("slashes kept")},
        {"$data", QStringLiteral("a key that looks like a tag")},
    };
    {
        UserDefaults defaults(filePath(folder));
        // No synchronize() and no event turn follows, so the end of this scope has to bring
        // pending values to the disk.
        for (auto it = values.cbegin(); it != values.cend(); ++it) defaults.setValue(it.key(), it.value());
    }
    UserDefaults reopened(filePath(folder));
    EXPECT_TRUE(reopened.loadError().isEmpty());
    // QVariantMap keeps its keys sorted, so equal lists mean that no key was lost, added or
    // renamed.
    EXPECT_EQ(reopened.persistentDomain().keys(), values.keys());
    // The type is checked besides the value because QVariant converts readily: text that reads
    // "true" would also pass a toBool() test.
    EXPECT_EQ(reopened.value("flag").typeId(), QMetaType::Bool);
    EXPECT_EQ(reopened.value("count").toLongLong(), qint64(1) << 40);
    EXPECT_EQ(reopened.value("volume").typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(reopened.doubleValue("volume"), 0.4);
    EXPECT_EQ(reopened.stringValue("appearanceMode"), "深色");
    EXPECT_EQ(reopened.value("globalHotkeyShortcut").typeId(), QMetaType::QByteArray);
    EXPECT_EQ(reopened.dataValue("globalHotkeyShortcut"), shortcut);
    EXPECT_EQ(reopened.value("SyncManager.lastSyncTime.date").typeId(), QMetaType::QDateTime);
    EXPECT_EQ(reopened.dateValue("SyncManager.lastSyncTime.date"), when);
    // QVariant compares integers by value, so the 1 may come back as a wider integer type and
    // still match.
    EXPECT_EQ(reopened.arrayValue("list"), (QVariantList{1, "two", false, 2.5}));
    EXPECT_EQ(reopened.dictionaryValue("screenOCRAppUsageCount"), nested);
    EXPECT_TRUE(reopened.boolValue("usageBackfillDone.someone@example.com"));
    EXPECT_EQ(reopened.stringValue("NSWindow Frame MainWindow"), "10 10 800 600");
    EXPECT_EQ(reopened.stringValue("a/b/c"), "slashes kept");
    EXPECT_EQ(reopened.stringValue("$data"), "a key that looks like a tag");
}

// Typed reads do not convert between text and numbers: "yes" read as an integer gives the fallback
// 30, and 7 read as a string gives "fallback". Only numbers cross over, so the integer 7 reads as
// 7.0.
TEST(UserDefaultsTest, TypedReadsUseTheFallbackForMissingOrUnusableValues) {
    test::TempFolder folder;
    UserDefaults defaults(filePath(folder));
    defaults.setValue("text", QStringLiteral("yes"));
    defaults.setValue("whole", 2.0);
    defaults.setValue("number", 7);
    EXPECT_TRUE(defaults.boolValue("missing", true));
    EXPECT_EQ(defaults.integerValue("text", 30), 30);
    EXPECT_EQ(defaults.stringValue("number", "fallback"), "fallback");
    EXPECT_DOUBLE_EQ(defaults.doubleValue("whole"), 2.0);
    EXPECT_DOUBLE_EQ(defaults.doubleValue("number"), 7.0);
    EXPECT_EQ(defaults.dataValue("text", "x"), "x");
    EXPECT_FALSE(defaults.optionalString("number").has_value());
    EXPECT_EQ(defaults.optionalString("text"), QStringLiteral("yes"));

    // A type the file cannot keep is refused, not stored half-way.
    defaults.setValue("bad", QVariant::fromValue(QPoint(1, 2)));
    // The refusal shows at once in memory, without waiting for a write.
    EXPECT_FALSE(defaults.hasStoredValue("bad"));
}

TEST(UserDefaultsTest, ChangedIsEmittedOnceForEachRealChange) {
    test::TempFolder folder;
    UserDefaults defaults(filePath(folder));
    // The spy is attached before the first write, so no signal can be missed.
    QSignalSpy spy(&defaults, &UserDefaults::changed);
    defaults.setValue("speechLanguage", QStringLiteral("ja"));
    defaults.setValue("speechLanguage", QStringLiteral("ja"));  // same value: no change
    defaults.setValue("speechLanguage", QStringLiteral("ko"));
    defaults.remove("speechLanguage");
    defaults.remove("speechLanguage");  // nothing stored: no change
    defaults.registerDefaults({{"speechLanguage", "zh-TW"}});  // registration is not a change
    // The three signals are the first "ja", the change to "ko" and the first removal.
    ASSERT_EQ(spy.count(), 3);
    for (const auto& arguments : spy) EXPECT_EQ(arguments.at(0).toString(), "speechLanguage");
}

TEST(UserDefaultsTest, ChangesMadeInOneStepAreWrittenOnTheNextTurn) {
    test::TempFolder folder;
    UserDefaults defaults(filePath(folder));
    defaults.setValue("a", 1);
    defaults.setValue("b", 2);
    // Both values exist only in memory at this point. drainEvents() then lets the postponed write
    // run, and the file holds both.
    EXPECT_FALSE(QFile::exists(filePath(folder)));
    test::drainEvents();
    ASSERT_TRUE(QFile::exists(filePath(folder)));
    UserDefaults other(filePath(folder));
    EXPECT_EQ(other.persistentDomain(), (QVariantMap{{"a", 1}, {"b", 2}}));
}

TEST(UserDefaultsTest, ADamagedFileIsReportedAndKeptAside) {
    test::TempFolder folder;
    const QString path = filePath(folder);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Both pairs are complete and only the closing brace is missing. Even so nothing is salvaged:
    // the stored values start out empty.
    const QByteArray damaged = "{\"retentionDays\": 60, \"speechLanguage\": \"ja\"";  // cut off mid-write
    {
        // The inner scope closes the file, so its bytes are on disk before UserDefaults reads
        // them.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    // The capture has to exist before the UserDefaults object, because the damage is found and
    // logged during construction.
    LogCapture log;
    UserDefaults defaults(path);
    EXPECT_FALSE(defaults.loadError().isEmpty());
    EXPECT_TRUE(defaults.persistentDomain().isEmpty());
    EXPECT_TRUE(log.contains("damaged", "UserDefaults"));
    ASSERT_FALSE(defaults.damagedFilePath().isEmpty());

    // New writes go to a fresh file; the damaged one is still there, byte for byte.
    defaults.setValue("retentionDays", 90);
    // Writes now instead of on the next turn, so the checks below see the final state of both
    // files.
    ASSERT_TRUE(defaults.synchronize());
    QFile kept(defaults.damagedFilePath());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
    EXPECT_EQ(UserDefaults(path).integerValue("retentionDays"), 90);
}

TEST(UserDefaultsTest, NullsInTheFileSurviveTheNextWrite) {
    // Another version or a hand edit may leave nulls; the next write used to put another
    // value's bytes in their place.
    test::TempFolder folder;
    const QString path = filePath(folder);
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Nulls at each place they can occur: as a top-level value, as a list element, in a map
        // inside a list, and in a map.
        file.write(R"({"gone": null, "retentionDays": 30, "list": [1, null, {"k": null}], "map": {"a": null}})");
    }
    QVariantMap written;
    {
        UserDefaults defaults(path);
        EXPECT_FALSE(defaults.hasStoredValue("gone"));  // a key stored as null has no value
        // Setting an unrelated key forces a write, which takes the loaded nulls through the
        // writer.
        defaults.setValue("speechLanguage", "ja");
        ASSERT_TRUE(defaults.synchronize());
        // Taken after the write and compared with the reopened file below, so what is in memory
        // and what was written have to agree.
        written = defaults.persistentDomain();
    }
    UserDefaults reopened(path);
    EXPECT_TRUE(reopened.loadError().isEmpty());
    EXPECT_EQ(reopened.persistentDomain(), written);
    EXPECT_EQ(reopened.integerValue("retentionDays"), 30);
    const QVariantList list = reopened.arrayValue("list");
    // Three elements mean the null kept its place and did not shift the map after it. The
    // assertion also guards the at() calls below.
    ASSERT_EQ(list.size(), 3);
    // The type tells a kept null from a lost one: value() on a map without the key returns an
    // invalid QVariant, whose type is not Nullptr.
    EXPECT_EQ(list.at(1).typeId(), QMetaType::Nullptr);
    EXPECT_EQ(list.at(2).toMap().value("k").typeId(), QMetaType::Nullptr);
    EXPECT_EQ(reopened.dictionaryValue("map").value("a").typeId(), QMetaType::Nullptr);
}

TEST(UserDefaultsTest, AnUnwritableFolderIsReportedAndTheValueKeptInMemory) {
    test::TempFolder folder;
    // A plain file stands where the folder should be, so the folder cannot be created. Unlike
    // removed write permission, this also fails for a root user.
    const QString blocker = folder.path(QStringLiteral("not-a-folder"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    UserDefaults defaults(blocker + QStringLiteral("/defaults.json"));
    defaults.setValue("x", 1);
    // The failed write is reported through the return value, and the value in memory stays
    // readable.
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_EQ(defaults.integerValue("x"), 1);
}
