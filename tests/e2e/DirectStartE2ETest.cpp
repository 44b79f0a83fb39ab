// The program started directly, as the desktop launcher, the autostart entry or the murvo: link
// handler start it: no service address given and no service running. It starts the local
// service at its built-in address, signs in to it, a spoken dictation lands (the stand-in
// recognises no speech, so it is its placeholder sentence), and quitting stops the service.
// It uses the built-in port itself, so it runs while no other test holds the desktop.
#include "E2EHarness.h"

#include <gtest/gtest.h>

namespace murvo::e2e {
namespace {

TEST(DirectStartE2ETest, StartedWithoutAServiceTheProgramStartsItsOwnAndStopsItAtQuit) {
    Session session(Session::Launch::Direct);
    ASSERT_TRUE(session.start()) << session.problem().toStdString();
    EXPECT_TRUE(session.programLog().contains(QStringLiteral("Started the local service")))
        << session.programLog().toStdString();
    EXPECT_EQ(session.service().baseURL(), QStringLiteral("http://127.0.0.1:%1/").arg(MURVO_LOCAL_SERVICE_PORT));
    ASSERT_EQ(session.localServiceProcesses().size(), 1) << session.programLog().toStdString();

    ASSERT_TRUE(session.signIn()) << session.problem().toStdString();

    QString problem;
    const auto spoken = speak(QStringLiteral("Hello from a program started on its own."), session.path(QStringLiteral("direct.wav")), &problem);
    ASSERT_TRUE(spoken) << problem.toStdString();
    ASSERT_TRUE(session.field().set(QString()));
    ASSERT_TRUE(session.field().focus());
    keyboard::tap(kHotkey);
    ASSERT_TRUE(waitUntil([] { return showsOnScreen(kCapsule); })) << session.programLog().toStdString();
    pause(std::chrono::milliseconds(300));
    ASSERT_TRUE(playIntoMicrophone(spoken->path));
    pause(std::chrono::milliseconds(300));
    keyboard::tap(kHotkey);
    EXPECT_TRUE(waitUntil([&] {
        const QString text = session.field().text();
        return text.startsWith(QLatin1String("Stand-in transcript")) && text.contains(QLatin1String("no speech recogniser runs here"));
    })) << "field: " << session.field().text().toStdString() << "\n" << session.programLog().toStdString();

    session.stopProgram();
    EXPECT_TRUE(session.programLog().contains(QStringLiteral("Stopped the local service it started")))
        << session.programLog().toStdString();
    EXPECT_TRUE(session.localServiceProcesses().isEmpty()) << "the program left its service running";
    bool answers = true;
    session.service().control("GET", QStringLiteral("/__control/config"), {}, &answers);
    EXPECT_FALSE(answers) << "something still answers at " << session.service().baseURL().toStdString();
}

}  // namespace
}  // namespace murvo::e2e
