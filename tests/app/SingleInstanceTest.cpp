/*
 * Exercises the hand-over between launches of the program through a local socket. The first
 * instance to start on a path becomes Primary and listens; a later one sends its URLs there, ends
 * as Forwarded, and the running instance emits urlsReceived. Because that instance is served by
 * the test thread's event loop, later launches run in a second thread while the test keeps
 * spinning. Other tests cover stale socket files, broken requests, shutdown and a missing path.
 */
#include "app/SingleInstance.h"

#include "TestSupport.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>

#include <atomic>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace murvo {
namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    QString socketPath() const { return folder.path("murvo.socket"); }

    // A later launch in its own thread: its hand-over blocks until the running instance,
    // served by this thread's event loop, answers.
    QString laterSawVersion;

    SingleInstance::Outcome launchLater(const QStringList& urls) {
        std::atomic<bool> done{false};
        SingleInstance::Outcome outcome{};
        std::thread launch([&] {
            // Created inside the thread because a QObject belongs to the thread that constructs
            // it, and start() does its blocking socket work here.
            SingleInstance later(socketPath());
            outcome = later.start(urls, std::chrono::seconds(5));
            laterSawVersion = later.runningVersion();
            done = true;
        });
        // Joining straight away would stop the event loop that has to answer, and the launch would
        // wait out its five seconds. The loop therefore runs until done is set, after outcome and
        // laterSawVersion have been written.
        test::spinUntil([&] { return done.load(); });
        launch.join();
        return outcome;
    }
};

TEST_F(SingleInstanceTest, LaterLaunchesHandTheirURLsToTheRunningInstance) {
    SingleInstance running(socketPath());
    ASSERT_EQ(running.start({}), SingleInstance::Outcome::Primary) << running.errorString().toStdString();
    // Only the user may connect.
    EXPECT_EQ(QFileInfo(socketPath()).permissions() & (QFile::WriteGroup | QFile::WriteOther), QFile::Permissions());
    QSignalSpy received(&running, &SingleInstance::urlsReceived);

    // The second URL contains a raw space, which must arrive as %20, while the %40 already in the
    // first must not be encoded again.
    const QStringList urls{"murvo://auth/callback?token=abc&email=a%40b.c", "https://example.com/a b"};
    EXPECT_EQ(launchLater(urls), SingleInstance::Outcome::Forwarded);
    // The signal may come after the later launch has its answer, so the test waits for it.
    ASSERT_TRUE(test::spinUntil([&] { return received.count() == 1; }));
    EXPECT_EQ(received.at(0).at(0).toStringList(),
              (QStringList{"murvo://auth/callback?token=abc&email=a%40b.c", "https://example.com/a%20b"}));

    // Started again without any URL.
    EXPECT_EQ(launchLater({}), SingleInstance::Outcome::Forwarded);
    // An empty launch still emits the signal, with an empty list.
    ASSERT_TRUE(test::spinUntil([&] { return received.count() == 2; }));
    EXPECT_EQ(received.at(1).at(0).toStringList(), QStringList());
}

TEST_F(SingleInstanceTest, SocketLeftByAnEndedInstanceIsTakenOver) {
    // A bound socket file with nobody listening, as a crash leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Zeroed, so the path copied below without its terminator still ends in a null byte.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath());
    std::memcpy(address.sun_path, path.constData(), path.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    // Closing a bound Unix socket does not remove its file, which is the situation this test
    // needs.
    ASSERT_TRUE(QFileInfo::exists(socketPath()));

    SingleInstance running(socketPath());
    EXPECT_EQ(running.start({}), SingleInstance::Outcome::Primary) << running.errorString().toStdString();
    EXPECT_EQ(launchLater({"murvo://auth/callback"}), SingleInstance::Outcome::Forwarded);
}

TEST_F(SingleInstanceTest, SocketFileIsRemovedWhenTheRunningInstanceEnds) {
    {
        // The inner scope runs the destructor before the file is checked again.
        SingleInstance running(socketPath());
        ASSERT_EQ(running.start({}), SingleInstance::Outcome::Primary);
        EXPECT_TRUE(QFileInfo::exists(socketPath()));
    }
    EXPECT_FALSE(QFileInfo::exists(socketPath()));
}

TEST_F(SingleInstanceTest, UnfinishedOrOversizedRequestsDeliverNothing) {
    SingleInstance running(socketPath());
    ASSERT_EQ(running.start({}), SingleInstance::Outcome::Primary);
    QSignalSpy received(&running, &SingleInstance::urlsReceived);

    QLocalSocket oversized;
    oversized.connectToServer(socketPath());
    ASSERT_TRUE(oversized.waitForConnected(2000));
    // 102400 bytes without a line break. The running instance has to drop the connection itself,
    // which the client sees as UnconnectedState.
    oversized.write(QByteArray(100 * 1024, 'a'));
    oversized.flush();
    ASSERT_TRUE(test::spinUntil([&] { return oversized.state() == QLocalSocket::UnconnectedState; }));

    QLocalSocket unfinished;
    unfinished.connectToServer(socketPath());
    ASSERT_TRUE(unfinished.waitForConnected(2000));
    unfinished.write("murvo://auth/callback?token=x\n");
    unfinished.flush();
    // Lets the instance read the partial request before the connection is cut, so it has a URL in
    // hand that it must discard.
    test::drainEvents();
    unfinished.abort();
    test::drainEvents();

    EXPECT_EQ(received.count(), 0);
    // The instance still serves well-formed requests.
    EXPECT_EQ(launchLater({"murvo://auth/callback"}), SingleInstance::Outcome::Forwarded);
    EXPECT_TRUE(test::spinUntil([&] { return received.count() == 1; }));
}

// A later launch learns which version runs; once the running instance stops listening (it is
// quitting, or about to be replaced by an update), a later launch starts on its own.
TEST_F(SingleInstanceTest, LaterLaunchLearnsTheRunningVersionAndAQuittingInstanceIsNotReached) {
    SingleInstance running(socketPath(), QStringLiteral("1.4.2"));
    ASSERT_EQ(running.start({}), SingleInstance::Outcome::Primary);
    EXPECT_EQ(launchLater({}), SingleInstance::Outcome::Forwarded);
    EXPECT_EQ(laterSawVersion, "1.4.2");

    running.stopListening();
    EXPECT_FALSE(QFileInfo::exists(socketPath()));
    // Primary although the first object still exists: what counts is whether it listens. The later
    // instance is destroyed at the end of its thread.
    EXPECT_EQ(launchLater({}), SingleInstance::Outcome::Primary);
    running.stopListening();  // a second time changes nothing
}

TEST_F(SingleInstanceTest, NoSocketPathMeansRunningAlone) {
    // Braces are needed here; with parentheses this line would declare a function.
    SingleInstance alone{QString()};
    EXPECT_EQ(alone.start({}), SingleInstance::Outcome::Unavailable);
}

}  // namespace
}  // namespace murvo
