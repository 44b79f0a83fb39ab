// The README's run command, as a newcomer meets it: from a clean home folder on the test desktop,
// with the desktop's own xdg-open and a browser registered as its http handler. scripts/run
// builds the program (here in the tests' build), registers it for murvo: links and starts it;
// the program starts its local service; sign-in goes through the browser and comes back through
// the registered handler; a dictation lands in the field; at quit the service goes too.
#include "E2EHarness.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace murvo::e2e {
namespace {

TEST(RunScriptE2ETest, FromACleanHomeTheRunCommandSignsInThroughTheDesktopAndADictationLands) {
    Session session(Session::Launch::RunScript);
    ASSERT_TRUE(session.start()) << session.problem().toStdString();
    EXPECT_TRUE(session.programLog().contains(QLatin1String("Started the local service")))
        << "the program did not start its own service:\n" << session.programLog().toStdString();
    ASSERT_EQ(session.localServiceProcesses().size(), 1) << session.programLog().toStdString();

    // The build's program is the desktop's handler of murvo: links.
    QProcess query;
    query.setProcessEnvironment(session.programEnvironment());
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/murvo")});
    ASSERT_TRUE(query.waitForFinished(20000));
    const QString handler = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    EXPECT_EQ(handler, QStringLiteral("ai.murvo.app.build.desktop"));
    QFile entry(session.path(QStringLiteral("data/applications/") + handler));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly)) << entry.fileName().toStdString();
    EXPECT_TRUE(entry.readAll().contains("Exec=" MURVO_BUILD_DIR "/src/app/murvo %u"));

    EXPECT_TRUE(session.programLog().contains(QLatin1String("Status item shown; tray available: true")))
        << session.programLog().toStdString();
    EXPECT_TRUE(waitUntil([&] { return !session.trayIcon().isEmpty(); })) << "no tray icon";

    // Sign-in: the page opens in the registered browser, which submits its form; the callback
    // comes back through xdg-open and the handler.
    const qint64 before = session.service().lastSequence();
    ASSERT_TRUE(session.signIn()) << session.problem().toStdString();
    EXPECT_EQ(session.openedPages().size(), 1) << session.openedPages().join(QLatin1Char('\n')).toStdString();
    bool submitted = false;
    for (const auto& e : session.service().log(QStringLiteral("/login/app"), before)) {
        const auto o = e.toObject();
        if (o.value(QStringLiteral("method")).toString() == QLatin1String("POST") && o.value(QStringLiteral("status")).toInt() == 302) {
            submitted = true;
        }
    }
    EXPECT_TRUE(submitted) << "the browser did not submit the sign-in form";
    EXPECT_TRUE(session.programLog().contains(QLatin1String("Accepted callback URL: murvo://auth/callback")))
        << session.programLog().toStdString();

    ASSERT_TRUE(session.field().set(QString()));
    ASSERT_TRUE(session.silentInput(QStringLiteral("typed through the run command"))) << session.problem().toStdString();
    // The stand-in's own polishing: tidied, capitalised, with a full stop.
    EXPECT_TRUE(session.field().waitForText(QStringLiteral("Typed through the run command.")))
        << "field: " << session.field().text().toStdString() << "\n" << session.programLog().toStdString();

    session.stopProgram();
    EXPECT_TRUE(session.localServiceProcesses().isEmpty()) << "the program left its service running";
    bool answers = true;
    session.service().control("GET", QStringLiteral("/__control/config"), {}, &answers);
    EXPECT_FALSE(answers) << "something still answers at " << session.service().baseURL().toStdString();
}

}  // namespace
}  // namespace murvo::e2e
