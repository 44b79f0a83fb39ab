// Crash and hang reports leave the machine only when a data-source name is configured: then the
// reports in the folder, an earlier run's crash among them, are sent and kept under "sent/".
#include "platform/linux/LocalCrashReporter.h"

#include "TestSupport.h"
#include "support/LocalHttpServer.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace murvo {
namespace {

// A failed ASSERT returns only from this helper, not from the test that called it. The file closes
// when it goes out of scope, so the bytes are written out before a reporter reads the folder.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(CrashReportingTest, ReportsAreSentToTheConfiguredEndpointAndKeptAsSent) {
    test::TempFolder folder;
    const QString reports = folder.path("reports");
    ASSERT_TRUE(QDir().mkpath(reports));
    // Written before the reporter exists, so it stands for a crash left by an earlier run.
    writeFile(reports + "/crash-41-20260101T000000.txt", "crash: signal 11\nrelease: ai.murvo.app@1.0\n");
    test::LocalHttpServer server;
    server.answer("/api/7/reports", "ok");

    LocalCrashReporter reporter(reports, false);
    reporter.start([&](CrashReporterOptions& options) {
        // The part before the @ is the key, which must arrive in a request header of its own.
        options.dataSourceName = QStringLiteral("http://pubkey123@127.0.0.1:%1/api/7/reports").arg(server.port());
    });
    ASSERT_TRUE(test::spinUntil([&] { return QFile::exists(reports + "/sent/crash-41-20260101T000000.txt"); }));
    EXPECT_FALSE(QFile::exists(reports + "/crash-41-20260101T000000.txt"));

    reporter.captureMessage("the service signed the user out", [](CrashScope& scope) { scope.tags.insert("auth_code", "401"); });
    // A request can reach the server before its report is moved, so both conditions are waited
    // for; otherwise the two sent files could be counted too early.
    ASSERT_TRUE(test::spinUntil([&] { return server.requests().size() == 2 && reporter.pendingReports().isEmpty(); }));
    const auto& first = server.requests().at(0);
    EXPECT_EQ(first.method, "POST");
    EXPECT_TRUE(first.headers.contains("X-Murvo-Report-Key: pubkey123")) << first.headers.toStdString();
    EXPECT_TRUE(first.body.startsWith("crash: signal 11"));
    EXPECT_FALSE(first.headers.contains("pubkey123@"));
    EXPECT_TRUE(server.requests().at(1).body.startsWith("message: the service signed the user out"));
    EXPECT_EQ(QDir(reports + "/sent").entryList(QDir::Files).size(), 2);
}

TEST(CrashReportingTest, WithoutADataSourceOrWithAnUnsafeOneReportsStayLocal) {
    test::LocalHttpServer server;
    server.answer("/r", "ok");
    // A null name means nothing is configured. The other one uses plain http to a host that is not
    // this machine, unlike the loopback endpoint accepted above.
    for (const QString& dsn : {QString(), QStringLiteral("http://key@example.com/r")}) {
        SCOPED_TRACE(dsn.toStdString());
        test::TempFolder folder;
        LocalCrashReporter reporter(folder.path("reports"), false);
        reporter.start([&](CrashReporterOptions& options) { options.dataSourceName = dsn; });
        reporter.captureError("stream start failed");
        // The condition never holds, so this waits the full 300 ms and gives an unwanted send time
        // to show up.
        test::spinUntil([] { return false; }, std::chrono::milliseconds(300));
        EXPECT_EQ(reporter.pendingReports().size(), 1);
        EXPECT_FALSE(QDir(folder.path("reports/sent")).exists());
    }
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace murvo
