// Cloud sync in the running program: a sign-in sends the local data once and pulls the
// account's, through the stand-in service.
#include "E2EHarness.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace murvo::e2e {
namespace {

class SyncE2ETest : public ::testing::Test {
protected:
    static inline std::unique_ptr<Session> session;

    static void SetUpTestSuite() { session = std::make_unique<Session>(); }
    static void TearDownTestSuite() { session.reset(); }

    void SetUp() override { ASSERT_TRUE(session->start()) << session->problem().toStdString(); }

    // The statuses the service answered on `path`, oldest first.
    static std::vector<int> statuses(const QString& path) {
        std::vector<int> out;
        for (const auto& entry : session->service().log(path)) out.push_back(entry.toObject()[QStringLiteral("status")].toInt());
        return out;
    }
};

TEST_F(SyncE2ETest, SigningInPushesTheLocalDataOnceAndPullsTheAccounts) {
    if (!session->signIn()) {
        if (session->problem().startsWith(QLatin1String("not in this build"))) GTEST_SKIP() << session->problem().toStdString();
        FAIL() << session->problem().toStdString();
    }
    ASSERT_TRUE(waitUntil([] { return session->programLog().contains(QLatin1String("[SyncManager] pull OK")); }))
        << session->programLog().toStdString();
    const QString log = session->programLog();
    EXPECT_TRUE(log.contains(QLatin1String("pushAll OK, serverTime: "))) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("pushAll failed"))) << log.toStdString();
    EXPECT_EQ(statuses(QStringLiteral("/api/v1/sync/push")), std::vector<int>{200});
    const std::vector<int> pulls = statuses(QStringLiteral("/api/v1/sync/pull"));
    ASSERT_FALSE(pulls.empty());
    EXPECT_EQ(pulls.back(), 200);
}

}  // namespace
}  // namespace murvo::e2e
