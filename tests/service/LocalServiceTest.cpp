// The built-in local service: started by the program only when its own default address is in
// use and nothing answers there, stopped only when the program started it.
#include "TestSupport.h"

#include "platform/fake/FakeProcessLauncher.h"
#include "service/LocalService.h"
#include "service/ServiceAddress.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace murvo::test {
namespace {

const QUrl kLocal(QStringLiteral("http://127.0.0.1:47999"));

LocalService::Dependencies fakeDependencies(FakeProcessLauncher& launcher, ChosenServiceAddress address,
                                            const QString& program = QStringLiteral("/opt/murvo/bin/murvo-service")) {
    LocalService::Dependencies deps;
    deps.launcher = &launcher;
    deps.address = [address] { return address; };
    deps.program = program;
    deps.dataFolder = QDir::tempPath() + QStringLiteral("/murvo-local-service-test");
    deps.pause = [](Duration) {};
    deps.startDeadline = std::chrono::seconds(1);
    return deps;
}

// A service launched at the local address that answers after `probes` looks; each pause
// between looks is counted.
LocalService::Dependencies slowStart(FakeProcessLauncher& launcher, int probes, int& pauses) {
    launcher.portsOfStarted = {47999};
    launcher.probesBeforeAnswer = probes;
    auto deps = fakeDependencies(launcher, {kLocal, ServiceAddressSource::builtIn});
    deps.pause = [&pauses](Duration) { ++pauses; };
    return deps;
}

TEST(LocalServiceTest, StartsOnlyForTheBuiltInAddressWhenNothingAnswers) {
    using Source = ServiceAddressSource;
    using Outcome = LocalService::Outcome;
    struct Case {
        const char* what;
        ChosenServiceAddress address;
        bool answering;
        Outcome expected;
        bool launched;
    };
    const std::vector<Case> cases{
        {"built-in, nothing there", {kLocal, Source::builtIn}, false, Outcome::started, true},
        {"built-in, already answering", {kLocal, Source::builtIn}, true, Outcome::alreadyRunning, false},
        {"MURVO_API_BASE_URL names the same port", {kLocal, Source::environment}, false, Outcome::elsewhere, false},
        {"Info.json names the same port", {kLocal, Source::bundleInfo}, false, Outcome::elsewhere, false},
        {"a build whose default is remote", {QUrl(QStringLiteral("https://service.example.test")), Source::builtIn}, false,
         Outcome::elsewhere, false},
        {"a loopback name, not the fixed address", {QUrl(QStringLiteral("http://localhost:47999")), Source::builtIn}, false,
         Outcome::elsewhere, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeProcessLauncher launcher;
        launcher.portsOfStarted = {47999};
        if (c.answering) launcher.answering = {47999};
        LocalService service(fakeDependencies(launcher, c.address));
        EXPECT_EQ(service.startIfNeeded(), c.expected);
        ASSERT_EQ(launcher.launches.size(), c.launched ? 1u : 0u);
        EXPECT_EQ(service.startedHere(), c.launched);
        if (!c.launched) continue;
        const auto& launch = launcher.launches[0];
        EXPECT_EQ(launch.program, QStringLiteral("/opt/murvo/bin/murvo-service"));
        const QString data = QDir::tempPath() + QStringLiteral("/murvo-local-service-test");
        EXPECT_EQ(launch.arguments, (QStringList{"--data", data, "--port", "47999"}));
        EXPECT_EQ(launch.logFile, data + QStringLiteral("/murvo-service.log"));
        // Quitting stops it, once.
        service.stop();
        service.stop();
        EXPECT_EQ(*launch.stops, 1);
        EXPECT_FALSE(*launch.running);
    }
}

TEST(LocalServiceTest, WaitsForTheStartedServiceAndStopsOneThatNeverAnswers) {
    {
        // Still starting for a few looks: it is waited for.
        FakeProcessLauncher launcher;
        int pauses = 0;
        auto service = std::make_unique<LocalService>(slowStart(launcher, 5, pauses));
        EXPECT_EQ(service->startIfNeeded(), LocalService::Outcome::started);
        EXPECT_EQ(pauses, 5);
        // Going away stops what it started.
        const auto stops = launcher.launches.at(0).stops;
        service.reset();
        EXPECT_EQ(*stops, 1);
    }
    {
        // In two halves: the launch does not wait, so the program's start goes on beside the
        // service's; the wait comes after, and a quit in between stops what was launched.
        FakeProcessLauncher launcher;
        int pauses = 0;
        LocalService service(slowStart(launcher, 3, pauses));
        service.beginStart();
        ASSERT_EQ(launcher.launches.size(), 1u);
        EXPECT_EQ(pauses, 0);
        EXPECT_FALSE(service.startedHere());
        EXPECT_EQ(service.finishStart(), LocalService::Outcome::started);
        EXPECT_EQ(pauses, 3);
        EXPECT_TRUE(service.startedHere());

        FakeProcessLauncher other;
        other.portsOfStarted = {47999};
        other.probesBeforeAnswer = 3;
        auto abandoned = std::make_unique<LocalService>(fakeDependencies(other, {kLocal, ServiceAddressSource::builtIn}));
        abandoned->beginStart();
        const auto stops = other.launches.at(0).stops;
        abandoned.reset();
        EXPECT_EQ(*stops, 1);
    }
    {
        // Started but never answering: given up at the deadline and stopped, not left behind.
        FakeProcessLauncher launcher;
        LocalService service(fakeDependencies(launcher, {kLocal, ServiceAddressSource::builtIn}));
        EXPECT_EQ(service.startIfNeeded(), LocalService::Outcome::failed);
        ASSERT_EQ(launcher.launches.size(), 1u);
        EXPECT_EQ(*launcher.launches[0].stops, 1);
        EXPECT_FALSE(service.startedHere());
    }
    {
        // Nothing bundled, or nothing that starts: the program goes on without it.
        FakeProcessLauncher launcher;
        LocalService service(fakeDependencies(launcher, {kLocal, ServiceAddressSource::builtIn}, QString()));
        EXPECT_EQ(service.startIfNeeded(), LocalService::Outcome::notFound);
        EXPECT_TRUE(launcher.launches.empty());
        FakeProcessLauncher broken;
        broken.startable = false;
        LocalService failing(fakeDependencies(broken, {kLocal, ServiceAddressSource::builtIn}));
        EXPECT_EQ(failing.startIfNeeded(), LocalService::Outcome::failed);
    }
}

// The real murvo-service through the desktop's process launcher, on a port of this test's own.
TEST(LocalServiceTest, TheBundledServiceStartsAnswersAndStopsWithTheProgram) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    TempFolder state;
    auto launcher = makeSystemProcessLauncher();
    const ChosenServiceAddress address{QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), ServiceAddressSource::builtIn};
    LocalService::Dependencies deps;
    deps.launcher = launcher.get();
    deps.address = [address] { return address; };
    deps.program = QStringLiteral(MURVO_SERVICE_BINARY);
    deps.dataFolder = state.path("murvo-service");
    deps.pause = [](Duration d) { QThread::msleep(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()); };

    auto first = std::make_unique<LocalService>(deps);
    ASSERT_EQ(first->startIfNeeded(), LocalService::Outcome::started);
    EXPECT_TRUE(launcher->answersOnLoopback(port, std::chrono::seconds(1)));
    EXPECT_TRUE(QFile::exists(state.path("murvo-service/accounts.sqlite")));

    // A second service on the taken port refuses to start rather than share it.
    QProcess rival;
    rival.start(QStringLiteral(MURVO_SERVICE_BINARY), {"--data", state.path("rival"), "--port", QString::number(port)});
    ASSERT_TRUE(rival.waitForFinished(20000));
    EXPECT_NE(rival.exitCode(), 0);
    EXPECT_TRUE(rival.readAllStandardError().contains("cannot listen"));

    // A second program finds it running and leaves it alone when it quits.
    auto second = std::make_unique<LocalService>(deps);
    EXPECT_EQ(second->startIfNeeded(), LocalService::Outcome::alreadyRunning);
    second.reset();
    EXPECT_TRUE(launcher->answersOnLoopback(port, std::chrono::seconds(1)));

    first.reset();
    EXPECT_FALSE(launcher->answersOnLoopback(port, std::chrono::milliseconds(300)));
    QFile log(state.path("murvo-service/murvo-service.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray written = log.readAll();
    EXPECT_TRUE(written.contains("murvo-service stopped")) << written.toStdString();
}

}  // namespace
}  // namespace murvo::test
