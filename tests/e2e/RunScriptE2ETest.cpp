// The README's run command on the test desktop: scripts/run brings up the stand-in service and
// the program, the tray icon shows, and text typed into silent input lands in a text field.
#include "E2EHarness.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace murvo::e2e {
namespace {

TEST(RunScriptE2ETest, RunCommandStartsServiceAndProgramAndATypedDictationLands) {
    // scripts/run makes the release build before it starts anything; from nothing that takes far
    // longer than this test may run, so it runs where that build is already there.
    if (!QFileInfo::exists(QStringLiteral(MURVO_SOURCE_DIR "/build/src/app/murvo"))) {
        GTEST_SKIP() << "no release build in build/ (scripts/build makes it)";
    }
    Session session(Session::Launch::RunScript);
    ASSERT_TRUE(session.start()) << session.problem().toStdString();

    bool answers = false;
    session.service().control("GET", QStringLiteral("/__control/config"), {}, &answers);
    EXPECT_TRUE(answers) << "the service scripts/run announced does not answer at " << session.service().baseURL().toStdString();
    EXPECT_TRUE(session.programLog().contains(QLatin1String("Status item shown; tray available: true")))
        << session.programLog().toStdString();
    EXPECT_TRUE(waitUntil([&] { return !session.trayIcon().isEmpty(); })) << "no tray icon";

    if (!session.signIn()) {
        if (session.problem().startsWith(QLatin1String("not in this build"))) GTEST_SKIP() << session.problem().toStdString();
        FAIL() << session.problem().toStdString();
    }
    ASSERT_TRUE(session.field().set(QString()));
    if (!session.silentInput(QStringLiteral("typed through the run command"))) {
        if (session.problem().startsWith(QLatin1String("not in this build"))) GTEST_SKIP() << session.problem().toStdString();
        FAIL() << session.problem().toStdString();
    }
    // The stand-in's own polishing: tidied, capitalised, with a full stop.
    EXPECT_TRUE(session.field().waitForText(QStringLiteral("Typed through the run command.")))
        << "field: " << session.field().text().toStdString() << "\n" << session.programLog().toStdString();

    session.stopProgram();
    EXPECT_FALSE(session.service().running() && [&] {
        bool ok = false;
        session.service().control("GET", QStringLiteral("/__control/config"), {}, &ok);
        return ok;
    }()) << "scripts/run left its service running";
}

}  // namespace
}  // namespace murvo::e2e
