/*
 * Checks how makeUpdateProgram puts together an update manager, its window and an optional updater
 * from a set of options. Each test keeps its defaults in a temporary folder, hands them over by
 * pointer and then asks the resulting manager what it can do. The last test goes furthest: it
 * serves a feed and an archive over loopback HTTP, runs a manual check until it ends in ready or
 * error, and compares the outcome with the key that signed the release.
 */
#include "app/UpdateProgram.h"

#include "platform/UserDefaults.h"

#include "../platform/support/ReleaseFixture.h"
#include "TestSupport.h"
#include "support/LocalHttpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWindow>

#include <gtest/gtest.h>

namespace murvo {
namespace {

// The release updater is made only for a release installation and a usable signing key.
TEST(UpdateProgramTest, UpdaterNeedsAReleaseFolderAndAValidKey) {
    struct Case {
        const char* name;
        bool releaseFolder;
        QByteArray injectedKey;
        bool hasUpdater;
    };
    // The built-in row computes its expectation by decoding that key and asking for 32 bytes, so
    // it holds whether or not the build carries a key of that length.
    const std::vector<Case> cases = {
        {"release folder and a key", true, QByteArray(32, 'k'), true},
        {"no release folder", false, QByteArray(32, 'k'), false},
        {"the built-in key", true, {}, QByteArray::fromBase64(builtInUpdatePublicKey().toLatin1()).size() == 32},
        {"key of the wrong size", true, QByteArray(16, 'k'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        UserDefaults defaults{folder.path("defaults.json")};
        UpdateProgramOptions options;
        options.defaults = &defaults;
        options.publicKey = c.injectedKey;
        if (c.releaseFolder) {
            ASSERT_TRUE(QDir().mkpath(folder.path("murvo/bin")));
            options.installDir = folder.path("murvo");
        }
        const auto program = makeUpdateProgram(options);
        ASSERT_TRUE(program->manager);
        ASSERT_TRUE(program->window);
        EXPECT_EQ(program->updater != nullptr, c.hasUpdater);
        EXPECT_EQ(program->manager->canUpdateItself(), c.hasUpdater);
        // Called in every row, also where no updater was made: the call must then do no harm and
        // isUpdaterAttached must stay false.
        program->manager->attachUpdater();
        EXPECT_EQ(program->manager->isUpdaterAttached(), c.hasUpdater);
        // Nothing of the updater's trust is put into the user's settings.
        EXPECT_FALSE(defaults.hasStoredValue("updatePublicKey"));
        EXPECT_EQ(defaults.value("updatePublicKey"), QVariant());
    }
    // Only the end of the address is compared, which leaves the host open.
    EXPECT_TRUE(builtInUpdateFeedURL().toString().endsWith("api/v1/releases/linux"));
}

// An automatic install waits while onboarding is on screen, as it does for a modal window.
TEST(UpdateProgramTest, OnboardingWindowHoldsAnAutomaticInstallBack) {
    test::TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    bool onboarding = false;
    UpdateProgramOptions options;
    options.defaults = &defaults;
    // The lambda reads the flag by reference, so flipping it changes the manager's next answer
    // without making the program again. The flag is declared before the program and so outlives
    // it.
    options.isOnboardingWindowVisible = [&] { return onboarding; };
    const auto program = makeUpdateProgram(options);
    EXPECT_FALSE(program->manager->hasBlockingWindow());
    onboarding = true;
    EXPECT_TRUE(program->manager->hasBlockingWindow());
    onboarding = false;
    // The onboarding flag is false again, so this modal window is the only reason left for a
    // blocking answer.
    QWindow dialog;
    dialog.setModality(Qt::ApplicationModal);
    dialog.show();
    EXPECT_TRUE(program->manager->hasBlockingWindow());
    dialog.hide();
    EXPECT_FALSE(program->manager->hasBlockingWindow());
}

// Another program of the same user can write the defaults file; naming its own key and feed
// there changes nothing: only releases signed by the program's key install, from its own feed.
TEST(UpdateProgramTest, DefaultsNamingAnotherKeyOrFeedChangeNothing) {
    const test::ReleaseKey trusted;
    const test::ReleaseKey other;
    const QString program = QStringLiteral("bin/") + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QByteArray archive = test::makeArchive({{program, "#!/bin/sh\n", test::ArchiveEntry::Type::File, 0755}});
    // The archive address has no host, so fetching it depends on resolving it against the feed's
    // own URL.
    const auto feed = [](const QByteArray& signature) {
        return QJsonDocument(QJsonObject{{"version", "99.0.0"},
                                         {"archive", "/archive"},
                                         {"signature", QString::fromLatin1(signature.toBase64())}})
            .toJson(QJsonDocument::Compact);
    };
    struct Case {
        const char* name;
        QByteArray signature;
        bool installs;
    };
    // Both rows sign the same version and the same archive bytes. Only the signing key differs, so
    // a different outcome can come from nothing else.
    const Case cases[] = {
        {"signed by the key the defaults name", other.signRelease("99.0.0", archive), false},
        {"signed by the program's key", trusted.signRelease("99.0.0", archive), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        test::LocalHttpServer server;
        server.answer("/feed", feed(c.signature));
        server.answer("/archive", archive);
        // What the other program wrote: its key, and a feed of its own offering its release.
        server.answer("/other-feed", feed(other.signRelease("99.0.0", archive)));
        UserDefaults defaults{folder.path("defaults.json")};
        // Both values are stored before the program is made, so they are there to be read while it
        // is put together as well as later.
        defaults.setValue("updatePublicKey", QString::fromLatin1(other.publicKey().toBase64()));
        defaults.setValue("updateFeedURL", server.url("/other-feed"));
        ASSERT_TRUE(QDir().mkpath(folder.path("murvo/bin")));

        UpdateProgramOptions options;
        options.defaults = &defaults;
        options.publicKey = trusted.publicKey();  // the composition's key, as the built-in one
        options.feedURL = QUrl(server.url("/feed"));
        options.installDir = folder.path("murvo");
        options.userIdleSeconds = [] { return 0.0; };
        const auto update = makeUpdateProgram(options);
        UpdateManager& manager = *update->manager;
        manager.attachUpdater();
        manager.checkForUpdatesManually();
        // Error ends the wait as well as ReadyToInstall, so a wrong outcome fails in the checks
        // below and not as a timeout. A timeout prints the state's text.
        ASSERT_TRUE(test::spinUntil([&] {
            return manager.updateCheckState().is(UpdateCheckState::Kind::ReadyToInstall) ||
                   manager.updateCheckState().is(UpdateCheckState::Kind::Error);
        })) << manager.updateCheckState().text.toStdString();
        EXPECT_EQ(manager.isReadyToInstall(), c.installs);
        if (c.installs) {
            EXPECT_EQ(manager.updateCheckState(), UpdateCheckState::readyToInstall("99.0.0"));
        } else {
            // The text is compared too, so the refusal has to come from the signature and not,
            // say, from a failed download.
            EXPECT_EQ(manager.updateCheckState(), UpdateCheckState::error("the update's signature is not valid"));
            EXPECT_FALSE(QFileInfo::exists(folder.path("murvo.staging/99.0.0")));
        }
        EXPECT_FALSE(server.paths().contains("/other-feed"));
    }
}

}  // namespace
}  // namespace murvo
