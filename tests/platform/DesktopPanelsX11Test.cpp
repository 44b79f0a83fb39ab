// The desktop's settings panels: found on PATH and started, and the notification server seen on
// the test session bus while one holds its name.
#include "platform/DesktopPanels.h"

#include "TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace murvo;

namespace {

// A failed ASSERT leaves only this helper, not the calling test. The file is closed on return, so
// a script written here is complete before it is started.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that does not exist yet reads as empty, which lets the tests poll for output before a
// panel has written any.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct DesktopPanelsX11Test : ::testing::Test {
    void SetUp() override {
        savedPath = qgetenv("PATH");
        QDir().mkpath(folder.path("bin"));
    }
    void TearDown() override { qputenv("PATH", savedPath); }
    // A panel program that records that it ran, with its arguments.
    void install(const char* name) {
        const QString script = folder.path(QStringLiteral("bin/%1").arg(QString::fromLatin1(name)));
        // Appends one line per run, so several programs can share the log. The script names its
        // shell by absolute path, because PATH holds only the test's bin folder while it runs.
        writeFile(script, QStringLiteral("#!/bin/sh\necho \"%1 $*\" >> '%2'\n")
                                    .arg(QString::fromLatin1(name), folder.path("ran"))
                                    .toUtf8());
        // Without the execute permission the script would not count as a program on PATH.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    test::TempFolder folder;
    QByteArray savedPath;
};

TEST_F(DesktopPanelsX11Test, PanelsOnThePathOpenAndMissingOnesAreNotOffered) {
    // Replaces PATH instead of extending it, so panels installed on the machine cannot be found.
    // The bin folder is still empty for the first checks.
    qputenv("PATH", folder.path("bin").toUtf8());
    auto none = createDesktopPanels();
    EXPECT_FALSE(none->hasSoundSettings());
    EXPECT_FALSE(none->openSoundSettings());
    EXPECT_FALSE(none->hasNotificationSettings());
    EXPECT_FALSE(none->openNotificationSettings());

    install("gnome-control-center");
    install("pavucontrol");
    auto panels = createDesktopPanels();
    ASSERT_TRUE(panels->hasSoundSettings());
    ASSERT_TRUE(panels->hasNotificationSettings());
    EXPECT_TRUE(panels->openSoundSettings());
    EXPECT_TRUE(panels->openNotificationSettings());
    // The panels run as separate processes, so their output comes later and in no fixed order. Two
    // newlines mean two finished lines, and the checks below look for each line without regard to
    // order.
    ASSERT_TRUE(test::spinUntil([&] { return readFile(folder.path("ran")).count('\n') == 2; }));
    const QString ran = QString::fromUtf8(readFile(folder.path("ran")));
    // On its input devices: the program opens it for a microphone.
    EXPECT_TRUE(ran.contains(QStringLiteral("pavucontrol --tab=4\n"))) << ran.toStdString();
    EXPECT_TRUE(ran.contains(QStringLiteral("gnome-control-center notifications\n"))) << ran.toStdString();
}

// The desktops that bring neither pavucontrol nor GNOME's panel open their own, on the page meant.
TEST_F(DesktopPanelsX11Test, PlasmaAndCinnamonOpenTheirOwnSettingsPages) {
    qputenv("PATH", folder.path("bin").toUtf8());
    struct Case {
        const char* program;
        const char* sound;
        const char* notifications;
    };
    // Each expected text ends in a newline, so an extra argument after the page name would not
    // match.
    const Case cases[] = {
        {"systemsettings", "systemsettings kcm_pulseaudio\n", "systemsettings kcm_notifications\n"},
        {"cinnamon-settings", "cinnamon-settings sound\n", "cinnamon-settings notifications\n"},
    };
    for (const Case& c : cases) {
        // The last case's two lines would satisfy the wait below at once, so the log goes first.
        // Emptying bin then leaves this case's program as the only one to find.
        QFile::remove(folder.path("ran"));
        QDir(folder.path("bin")).removeRecursively();
        QDir().mkpath(folder.path("bin"));
        install(c.program);
        auto panels = createDesktopPanels();
        ASSERT_TRUE(panels->openSoundSettings()) << c.program;
        ASSERT_TRUE(panels->openNotificationSettings()) << c.program;
        ASSERT_TRUE(test::spinUntil([&] { return readFile(folder.path("ran")).count('\n') == 2; })) << c.program;
        const QString ran = QString::fromUtf8(readFile(folder.path("ran")));
        EXPECT_TRUE(ran.contains(QString::fromLatin1(c.sound))) << ran.toStdString();
        EXPECT_TRUE(ran.contains(QString::fromLatin1(c.notifications))) << ran.toStdString();
    }
}

TEST_F(DesktopPanelsX11Test, NotificationServerAnswersWhileItsNameIsHeld) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    const QString name = QStringLiteral("org.freedesktop.Notifications");
    // The test desktop may run none; this test holds the name itself for a while.
    const bool heldBefore = bus.interface()->isServiceRegistered(name).value();
    // The same object is asked before, during and after the name is held, so its answer has to
    // follow the bus and not what it saw when created.
    auto panels = createDesktopPanels();
    EXPECT_EQ(panels->notificationServerAnswers(), heldBefore);
    // When a server already holds the name, this test cannot take it, and only the check above
    // applies.
    if (!heldBefore) {
        ASSERT_TRUE(bus.registerService(name));
        EXPECT_TRUE(panels->notificationServerAnswers());
        bus.unregisterService(name);
        EXPECT_FALSE(panels->notificationServerAnswers());
    }
}

}  // namespace
