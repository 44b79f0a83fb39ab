// Cloud sync in the running program: a sign-in sends the local data once and pulls the
// account's, through the stand-in service; a mark left by a killed program goes out with the
// next start.
#include "E2EHarness.h"

#include "platform/UserDefaults.h"

#include <csignal>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace murvo::e2e {
namespace {

class SyncE2ETest : public ::testing::Test {
protected:
    static inline std::unique_ptr<Session> session;

    static void SetUpTestSuite() { session = std::make_unique<Session>(); }
    static void TearDownTestSuite() { session.reset(); }

    // A fatal failure here makes GoogleTest skip the test body, so the tests can use the session
    // without checking that it started.
    void SetUp() override { ASSERT_TRUE(session->start()) << session->problem().toStdString(); }

    // The statuses the service answered on `path`, oldest first.
    static std::vector<int> statuses(const QString& path) {
        std::vector<int> out;
        // An entry without a numeric status is listed as 0, so it fails a comparison with 200
        // instead of vanishing from the count.
        for (const auto& entry : session->service().log(path)) out.push_back(entry.toObject()[QStringLiteral("status")].toInt());
        return out;
    }
};

TEST_F(SyncE2ETest, SigningInPushesTheLocalDataOnceAndPullsTheAccounts) {
    if (!session->signIn()) {
        // A build that cannot sign in is reported as skipped; any other sign-in problem fails the
        // test.
        if (session->problem().startsWith(QLatin1String("not in this build"))) GTEST_SKIP() << session->problem().toStdString();
        FAIL() << session->problem().toStdString();
    }
    ASSERT_TRUE(waitUntil([] { return session->programLog().contains(QLatin1String("[SyncManager] pull OK")); }))
        << session->programLog().toStdString();
    const QString log = session->programLog();
    EXPECT_TRUE(log.contains(QLatin1String("pushAll OK, serverTime: "))) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("pushAll failed"))) << log.toStdString();
    // Comparing the whole list checks the count too: a repeated push {200, 200} or a retried one
    // {503, 200} would both fail.
    EXPECT_EQ(statuses(QStringLiteral("/api/v1/sync/push")), std::vector<int>{200});
    const std::vector<int> pulls = statuses(QStringLiteral("/api/v1/sync/pull"));
    // Has to be fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(pulls.empty());
    EXPECT_EQ(pulls.back(), 200);
}

TEST_F(SyncE2ETest, AnEditMarkLeftByAKilledProgramIsPushedByTheNextStart) {
    if (!session->signedIn()) ASSERT_TRUE(session->signIn()) << session->problem().toStdString();
    // The sign-in's own sync must be over before pushes are counted, or a late one would be taken
    // for the restart's.
    ASSERT_TRUE(waitUntil([] { return session->programLog().contains(QLatin1String("[SyncManager] pull OK")); }))
        << session->programLog().toStdString();
    const qint64 pushesBefore = statuses(QStringLiteral("/api/v1/sync/push")).size();

    // Killed right after an edit of the speech language was marked: the mark is all that is on disk.
    ASSERT_EQ(::kill(static_cast<pid_t>(session->programPid()), SIGKILL), 0);
    session->stopProgram();
    {
        UserDefaults defaults(session->path(QStringLiteral("config/ai.murvo.app/defaults.json")));
        defaults.setValue(QStringLiteral("SyncManager.pendingChanges"), QVariantMap{{QStringLiteral("dirtyPrefs"), true}});
        ASSERT_TRUE(defaults.synchronize());
    }
    ASSERT_TRUE(session->startProgram()) << session->problem().toStdString();
    ASSERT_TRUE(waitUntil([] {
        return session->programLog().contains(QLatin1String("prefs: true, serverTime:"));
    })) << session->programLog().toStdString();
    const std::vector<int> pushes = statuses(QStringLiteral("/api/v1/sync/push"));
    // With one push before the kill, exactly two are expected now.
    ASSERT_EQ(static_cast<qint64>(pushes.size()), pushesBefore + 1);
    EXPECT_EQ(pushes.back(), 200);
    const QJsonArray sent = session->service().log(QStringLiteral("/api/v1/sync/push"));
    EXPECT_TRUE(sent.last().toObject()[QStringLiteral("json")].toObject().contains(QStringLiteral("preferences")))
        << QJsonDocument(sent.last().toObject()).toJson().toStdString();
    // Accepted by the service: no longer marked.
    ASSERT_TRUE(waitUntil([] {
        // A new UserDefaults on each turn reads the file afresh, since another process clears the
        // mark.
        return !UserDefaults(session->path(QStringLiteral("config/ai.murvo.app/defaults.json")))
                    .hasStoredValue(QStringLiteral("SyncManager.pendingChanges"));
    }));
}

TEST_F(SyncE2ETest, AnEditTheServiceRefusedUntilTheQuitArrivesAfterTheRestartThatFindsItUp) {
    if (!session->signedIn()) ASSERT_TRUE(session->signIn()) << session->problem().toStdString();
    const QString settings = session->path(QStringLiteral("config/ai.murvo.app/defaults.json"));
    session->stopProgram();
    {
        UserDefaults defaults(settings);
        defaults.setValue(QStringLiteral("SyncManager.pendingChanges"), QVariantMap{{QStringLiteral("dirtyPrefs"), true}});
        ASSERT_TRUE(defaults.synchronize());
    }
    // The service fails every push of this run, the one at quit included.
    QJsonArray failures;
    // Ten refusals are more than the two attempts this run waits for, at start and at quit.
    for (int i = 0; i < 10; ++i) failures.append(QJsonObject{{QStringLiteral("status"), 503}});
    session->service().script(QStringLiteral("/api/v1/sync/push"), failures);
    ASSERT_TRUE(session->startProgram()) << session->problem().toStdString();
    // Stopping only after failure 1/5 makes the quit's attempt the one logged as 2/5.
    ASSERT_TRUE(waitUntil([] { return session->programLog().contains(QLatin1String("pushDirty failed (1/5)")); }))
        << session->programLog().toStdString();
    session->stopProgram();
    const QString quitLog = session->programLog();
    EXPECT_TRUE(quitLog.contains(QLatin1String("Pushing marked changes before quit"))) << quitLog.toStdString();
    EXPECT_TRUE(quitLog.contains(QLatin1String("pushDirty failed (2/5)"))) << quitLog.toStdString();
    EXPECT_TRUE(UserDefaults(settings).hasStoredValue(QStringLiteral("SyncManager.pendingChanges")));

    // Unused 503 replies would otherwise meet the next start's push.
    session->service().dropScripts();
    ASSERT_TRUE(session->startProgram()) << session->problem().toStdString();
    ASSERT_TRUE(waitUntil([] { return session->programLog().contains(QLatin1String("prefs: true, serverTime:")); }))
        << session->programLog().toStdString();
    // Only the last status counts, as the refused pushes are still in the list.
    EXPECT_EQ(statuses(QStringLiteral("/api/v1/sync/push")).back(), 200);
    ASSERT_TRUE(waitUntil([&] { return !UserDefaults(settings).hasStoredValue(QStringLiteral("SyncManager.pendingChanges")); }));
}

}  // namespace
}  // namespace murvo::e2e
