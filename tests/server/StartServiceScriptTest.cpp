// scripts/start-service, as scripts/test and the tests use it.
#include "support/ServiceHarness.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <csignal>

namespace murvo::test {
namespace {

TEST(StartServiceScriptTest, PrintsABaseUrlThatAnswersAndAPidThatStopsIt) {
    QTemporaryDir dir;
    QProcess script;
    script.start(QStringLiteral(MURVO_SOURCE_DIR "/scripts/start-service"),
                 {"--bin", MURVO_SERVICE_BINARY, "--data", dir.filePath("data"), "--pid-file", dir.filePath("pid"),
                  "--url-file", dir.filePath("url")});
    // The script has to exit by itself while the service it started goes on running.
    ASSERT_TRUE(script.waitForFinished(30000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    const QString printed = QString::fromUtf8(script.readAllStandardOutput()).trimmed();
    QFile urlFile(dir.filePath("url"));
    ASSERT_TRUE(urlFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(urlFile.readAll()).trimmed(), printed);
    const QUrl base(printed);
    EXPECT_EQ(base.scheme(), "http");
    EXPECT_EQ(base.host(), "127.0.0.1");
    // The printed address ends in a slash.
    EXPECT_EQ(base.path(), "/");

    QFile pidFile(dir.filePath("pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = pidFile.readAll().trimmed().toInt();
    // `toInt` gives 0 for text that is no number, and `kill` with 0 would signal the test's own
    // process group, so the test stops here first.
    ASSERT_GT(pid, 0);

    httplib::Client client("127.0.0.1", base.port());
    const auto res = client.Get("/api/v1/system-dictionary");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // The script's own readiness ping is the first request the service saw.
    const auto log = jsonObject(client.Get("/__control/log")->body)["entries"].toArray();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log[0].toObject()["path"].toString(), "/api/v1/ping");

    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    // Signal 0 sends nothing and only asks whether the process still exists. The wait lasts at
    // most 200 * 25 ms, which is 5 s.
    for (int i = 0; i < 200 && ::kill(pid, 0) == 0; ++i) QThread::msleep(25);
    // An empty result means that no connection could be made, not that an error status came back.
    EXPECT_FALSE(client.Get("/api/v1/system-dictionary")) << "the service stopped";
}

TEST(StartServiceScriptTest, ReportsAServiceThatExitsInsteadOfWaiting) {
    QTemporaryDir dir;
    QProcess script;
    // `/bin/false` exits at once with a failure, so the script has to notice the dead process and
    // not wait for an answer that cannot come.
    script.start(QStringLiteral(MURVO_SOURCE_DIR "/scripts/start-service"),
                 {"--bin", "/bin/false", "--data", dir.filePath("data")});
    ASSERT_TRUE(script.waitForFinished(30000));
    EXPECT_NE(script.exitCode(), 0);
    // Callers take standard output as the address, so the reason for the failure goes to standard
    // error alone.
    EXPECT_TRUE(script.readAllStandardOutput().isEmpty()) << "no URL for a service that is not there";
    EXPECT_TRUE(script.readAllStandardError().contains("murvo-service exited"));
}

}  // namespace
}  // namespace murvo::test
