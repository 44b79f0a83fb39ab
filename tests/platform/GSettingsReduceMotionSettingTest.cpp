// The desktop's reduce-motion setting read from GSettings, over a key file instead of the
// user's settings store; the schema is the installed desktop schema.
#include "platform/linux/GSettingsReduceMotionSetting.h"

#include "TestSupport.h"

#include <QSaveFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;
using namespace std::chrono_literals;

namespace {

// QSaveFile writes to a temporary file and puts it in place on commit, so a setting that watches
// the path does not see a half-written file.
void writeKeyFile(const QString& path, const QByteArray& body) {
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(body);
    ASSERT_TRUE(file.commit());
}

// Redirects only the storage; the schema and key names keep the defaults that Source gives them.
GSettingsReduceMotionSetting::Source keyFileSource(const QString& path) {
    GSettingsReduceMotionSetting::Source source;
    source.keyFile = path;
    return source;
}

TEST(GSettingsReduceMotionSettingTest, ReadsTheAnimationsSwitch) {
    struct Case {
        const char* name;
        std::optional<QByteArray> keyFile;
        bool reduce;
    };
    // The sense is inverted: enable-animations=false means reduce motion is true. The case without
    // a key file writes none at all, which differs from a file lacking the key.
    const Case cases[] = {
        {"nothing stored: the schema's default, animations on", std::nullopt, false},
        {"animations off", "[org/gnome/desktop/interface]\nenable-animations=false\n", true},
        {"animations on", "[org/gnome/desktop/interface]\nenable-animations=true\n", false},
        {"an unreadable value counts as the default", "[org/gnome/desktop/interface]\nenable-animations=maybe\n", false},
        {"another key only", "[org/gnome/desktop/interface]\ngtk-theme='Adwaita'\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const QString path = folder.path("keyfile");
        if (c.keyFile) writeKeyFile(path, *c.keyFile);
        GSettingsReduceMotionSetting setting(keyFileSource(path));
        // True even where nothing is stored, because it tells whether the schema and key can be
        // used, not whether the user has set a value.
        EXPECT_TRUE(setting.readsDesktop());
        EXPECT_EQ(setting.reduceMotion(), c.reduce);
    }
}

TEST(GSettingsReduceMotionSettingTest, WithoutAUsableKeyMotionStaysOn) {
    struct Case {
        const char* schema;
        const char* key;
    };
    const Case cases[] = {
        {"org.example.murvo.no-such-schema", "enable-animations"},
        {"org.gnome.desktop.interface", "no-such-key"},
        {"org.gnome.desktop.interface", "gtk-theme"},  // a text, not a switch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.schema) + " " + c.key);
        TempFolder folder;
        // The file turns animations off, so a setting that still read it would answer true. The
        // false expected below therefore shows that the unusable schema or key was left alone.
        writeKeyFile(folder.path("keyfile"), "[org/gnome/desktop/interface]\nenable-animations=false\ngtk-theme='x'\n");
        GSettingsReduceMotionSetting::Source source = keyFileSource(folder.path("keyfile"));
        source.schema = QString::fromLatin1(c.schema);
        source.animationsKey = QString::fromLatin1(c.key);
        // GLib ends the process when g_settings_new gets a schema that is not installed, so coming
        // through construction is part of what the first case checks.
        GSettingsReduceMotionSetting setting(source);
        EXPECT_FALSE(setting.readsDesktop());
        EXPECT_FALSE(setting.reduceMotion());
    }
}

TEST(GSettingsReduceMotionSettingTest, FollowsChangesWhileRunning) {
    TempFolder folder;
    const QString path = folder.path("keyfile");
    writeKeyFile(path, "[org/gnome/desktop/interface]\nenable-animations=true\n");
    GSettingsReduceMotionSetting setting(keyFileSource(path));
    // Attached after construction, so only later changes are counted, not the first read.
    QSignalSpy changes(&setting, &ReduceMotionSetting::changed);
    ASSERT_FALSE(setting.reduceMotion());

    writeKeyFile(path, "[org/gnome/desktop/interface]\nenable-animations=false\n");
    ASSERT_TRUE(spinUntil([&] { return setting.reduceMotion(); }, 5s));
    // Asserted before the entry is read, since indexing an empty spy would be out of range. The
    // signal's first argument is the new value.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toBool(), true);

    // A change elsewhere in the file is no change of the setting.
    writeKeyFile(path, "[org/gnome/desktop/interface]\nenable-animations=false\ngtk-theme='Adwaita'\n");
    // The predicate never holds, so this gives an unwanted signal 300 ms to show up. The count has
    // to stay at 1.
    spinUntil([] { return false; }, 300ms);
    EXPECT_EQ(changes.count(), 1);

    // The key reset: back to the schema's default.
    writeKeyFile(path, "[org/gnome/desktop/interface]\ngtk-theme='Adwaita'\n");
    // The file no longer names the key, so false can only come from the default. That makes two
    // signals in all, one for each real change.
    ASSERT_TRUE(spinUntil([&] { return !setting.reduceMotion(); }, 5s));
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes[1][0].toBool(), false);
}

}  // namespace
