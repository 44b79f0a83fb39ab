#include "app/UpdateProgram.h"

#include "platform/UserDefaults.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace murvo {
namespace {

// The release updater is made only for a release installation and a usable signing key.
TEST(UpdateProgramTest, UpdaterNeedsAReleaseFolderAndAValidKey) {
    const QString validKey = QString::fromLatin1(QByteArray(32, 'k').toBase64());
    struct Case {
        const char* name;
        bool releaseFolder;
        QString key;
        bool hasUpdater;
    };
    const std::vector<Case> cases = {
        {"release folder and key", true, validKey, true},
        {"no release folder", false, validKey, false},
        {"built-in key only (none in this build)", true, QString(), !builtInUpdatePublicKey().isEmpty()},
        {"key of the wrong size", true, QString::fromLatin1(QByteArray(16, 'k').toBase64()), false},
        {"key that is no base64", true, QStringLiteral("not a key!"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        UserDefaults defaults{folder.path("defaults.json")};
        if (!c.key.isEmpty()) defaults.setValue(QString::fromLatin1(updateKeys::publicKey), c.key);
        UpdateProgramOptions options;
        options.defaults = &defaults;
        if (c.releaseFolder) {
            ASSERT_TRUE(QDir().mkpath(folder.path("murvo/bin")));
            options.installDir = folder.path("murvo");
        }
        const auto program = makeUpdateProgram(options);
        ASSERT_TRUE(program->manager);
        ASSERT_TRUE(program->window);
        EXPECT_EQ(program->updater != nullptr, c.hasUpdater);
        program->manager->attachUpdater();
        EXPECT_EQ(program->manager->isUpdaterAttached(), c.hasUpdater);
        // The feed defaults to the service's release address.
        EXPECT_TRUE(defaults.stringValue(QString::fromLatin1(updateKeys::feedURL)).endsWith("api/v1/releases/linux"));
    }
}

}  // namespace
}  // namespace murvo
