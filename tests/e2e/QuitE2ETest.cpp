// The program told to quit at the moments when background work is still landing: it ends with
// status 0 and without a sanitizer report, every time.
#include "E2EHarness.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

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
        // Taken while it runs: an ended program has no pid, and reports of every program would count.
        const qint64 pid = program.pid();
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        const int status = program.finish(60s);
        EXPECT_EQ(status, 0) << program.err().right(3000).toStdString();
        EXPECT_EQ(sanitizerReports(pid).toStdString(), "");
        // A quit that went as it should has nothing to warn about (a frame drawn at the end on
        // nothing used to log nine painter warnings at every quit). The one error that may come
        // is not the quit's: the window's activation started a pull, which fails signed out,
        // and on a busy machine its answer comes after the termination was asked for.
        QString quitting = program.err().mid(program.err().indexOf(QStringLiteral("Termination requested")));
        quitting.remove(QRegularExpression(QStringLiteral("[^\\n]* E \\[SyncManager\\] pull failed: [^\\n]*\\n")));
        EXPECT_FALSE(quitting.contains(QRegularExpression(QStringLiteral(" [WE] \\[")))) << quitting.toStdString();
        if (HasFailure()) break;
    }
    std::cout << "[ quit     ] " << cycles << " start-SIGTERM cycles\n";
}


// A dictation's screen capture loads the text-recognition engine on a worker, which cannot be
// interrupted (seconds in a sanitizer build). SIGTERM before any dictation, once a dictation's
// capture is recognised, and during the load ends the program at once, with status 0 and no
// sanitizer report. During it, the models are named pipes nobody writes: the load never ends, so
// a quit that waited for it would never end either.
TEST(QuitE2ETest, TerminationAroundTheTextRecognitionLoadEndsAtOnce) {
    Session session;
    ASSERT_TRUE(session.start()) << session.problem().toStdString();
    const QString stalledModels = session.path(QStringLiteral("stalled-models"));
    ASSERT_TRUE(QDir().mkpath(stalledModels));
    for (const char* model : {"chi_tra", "chi_sim", "eng", "jpn"}) {
        const QByteArray pipe = QFile::encodeName(stalledModels + QStringLiteral("/%1.traineddata").arg(QLatin1String(model)));
        ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0) << pipe.constData();
    }

    const QString leftBehind = QStringLiteral("ai.murvo.ScreenOCR: not waiting for the job in progress");
    enum class Load { notYet, done, stalled };
    struct Moment {
        const char* name;
        Load load;
        QString reached;  // the line after which SIGTERM is sent
    } moments[] = {
        {"before any dictation", Load::notYet, QStringLiteral("System dictionary updated")},
        {"after a dictation's capture", Load::done, QStringLiteral("Screen OCR [")},
        // Last: the program's models stay the stalled ones from here on.
        {"during the load", Load::stalled, QStringLiteral("Loading text recognition")},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        session.stopProgram();
        if (moment.load == Load::stalled) session.setProgramVariable(QStringLiteral("TESSDATA_PREFIX"), stalledModels);
        ASSERT_TRUE(session.start()) << session.problem().toStdString();
        ASSERT_TRUE(session.signIn()) << session.problem().toStdString();
        ChildProcess& program = *session.program();
        ASSERT_TRUE(waitClosely(program, QStringLiteral("System dictionary updated"), 90s)) << program.err().right(3000).toStdString();
        if (moment.load != Load::notYet) {
            EXPECT_FALSE(program.err().contains(QLatin1String("Loading text recognition"))) << "loaded before a dictation asked";
            ASSERT_TRUE(session.field().focus()) << "focus is on " << focusedWindow().toStdString();
            keyboard::tap(kHotkey);
        }
        ASSERT_TRUE(waitClosely(program, moment.reached, 90s)) << program.err().right(3000).toStdString();
        QElapsedTimer sinceTermination;
        sinceTermination.start();
        const qint64 pid = program.pid();
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        // Generous (a starved sanitizer build can spend many seconds on its windows): a program
        // that waited for the stalled load would never end at all.
        const int status = program.finish(60s);
        std::cout << "[ quit     ] SIGTERM " << moment.name << ": ended after " << sinceTermination.elapsed() << " ms\n";
        EXPECT_EQ(status, 0) << program.err().right(3000).toStdString();
        EXPECT_EQ(sanitizerReports(pid).toStdString(), "");
        // Left behind while the load is under way; after a capture the idle worker just ends.
        EXPECT_EQ(program.err().contains(leftBehind), moment.load == Load::stalled) << program.err().right(3000).toStdString();
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace murvo::e2e
