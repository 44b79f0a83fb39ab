// The program told to quit at the moments when background work is still landing: it ends with
// status 0 and without a sanitizer report, every time.
#include "E2EHarness.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>

namespace murvo::e2e {
namespace {

using namespace std::chrono_literals;

// Waits for a line of the program's log as closely as the event loop allows (a few
// milliseconds), unlike waitUntil's coarser steps.
bool waitClosely(ChildProcess& program, const QString& line, std::chrono::milliseconds timeout) {
    QDeadlineTimer deadline(timeout);
    while (!program.err().contains(line)) {
        if (deadline.hasExpired() || !program.running()) return program.err().contains(line);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(300);
    }
    return true;
}

// Start-up's fetch of the service's dictionary writes its cache on a worker thread and logs
// "System dictionary updated"; SIGTERM in the following milliseconds used to end the program
// while that work still ran.
TEST(QuitE2ETest, TerminationJustAfterStartUpWorkEndsCleanly) {
    Session session;
    ASSERT_TRUE(session.start()) << session.problem().toStdString();
    session.stopProgram();

    const QString landed = QStringLiteral("System dictionary updated");
    // Kept small for CI; a longer run: MURVO_QUIT_CYCLES=60.
    const int cycles = qEnvironmentVariableIntValue("MURVO_QUIT_CYCLES") > 0 ? qEnvironmentVariableIntValue("MURVO_QUIT_CYCLES") : 16;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        ChildProcess program(QStringLiteral("murvo"));
        ASSERT_TRUE(program.start(programBinary(), {}, session.programEnvironment()));
        ASSERT_TRUE(waitClosely(program, landed, 40s)) << program.err().right(3000).toStdString();
        // 0 to 21 ms after the line, where the fault showed.
        QThread::usleep(static_cast<unsigned long>(cycle % 8) * 3000);
        ::kill(static_cast<pid_t>(program.pid()), SIGTERM);
        const int status = program.finish(60s);
        EXPECT_EQ(status, 0) << program.err().right(3000).toStdString();
        EXPECT_EQ(sanitizerReports(program.pid()).toStdString(), "");
        if (HasFailure()) break;
    }
    std::cout << "[ quit     ] " << cycles << " start-SIGTERM cycles\n";
}

}  // namespace
}  // namespace murvo::e2e
