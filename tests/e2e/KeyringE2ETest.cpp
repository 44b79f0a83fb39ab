// The running program on a desktop whose session bus has no Secret Service: signing in still
// completes, the account page says the sign-in will not be remembered and offers a retry, and
// the program goes on working with the session for this run.
#include "E2EHarness.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace murvo::e2e {
namespace {

TEST(KeyringE2ETest, SignInWithoutSecretServiceIsToldAndWorksForThisRun) {
    Session session;
    session.withoutSecretService();
    ASSERT_TRUE(session.start()) << session.problem().toStdString();
    ASSERT_TRUE(session.signIn()) << session.problem().toStdString();
    ASSERT_TRUE(waitUntil([&] {
        return session.programLog().contains(QLatin1String("Could not save the session in the keyring"));
    })) << session.programLog().toStdString();
    const QString log = session.programLog();
    EXPECT_TRUE(log.contains(QLatin1String("Could not save the session in the keyring: no Secret Service or keyring is available")))
        << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("-25291")) || log.contains(QLatin1String("OSStatus"))) << log.toStdString();

    // The account page comes forward with the notice; its retry button is there to press.
    int status = 0;
    QString errors;
    const QString pressed = tool(QStringLiteral(MURVO_E2E_PRESS), {QString::number(session.programPid()), QStringLiteral("再試一次"),
                                                                   QStringLiteral("15")},
                                 &status, 30000, &errors);
    tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                    QStringLiteral(MURVO_E2E_SCREENSHOT_DIR "/keyring-notice.png")});
    EXPECT_EQ(status, 0) << pressed.toStdString() << errors.toStdString();
    EXPECT_TRUE(waitUntil([&] {
        return session.programLog().contains(QLatin1String("The session still cannot be saved in the keyring"));
    })) << session.programLog().toStdString();

    // The session works for this run: the sync after the sign-in used it.
    EXPECT_TRUE(waitUntil([&] {
        for (const auto& entry : session.service().log(QStringLiteral("/api/v1/sync/pull"))) {
            if (entry.toObject().value(QStringLiteral("status")).toInt() == 200) return true;
        }
        return false;
    })) << session.programLog().toStdString();
    // A dictation typed into the capsule is polished with the session held in memory and lands.
    ASSERT_TRUE(session.field().focus());
    ASSERT_TRUE(session.silentInput(QStringLiteral("keyring test"))) << session.problem().toStdString();
    EXPECT_TRUE(session.field().waitForText(QStringLiteral("Keyring test.")))
        << session.field().text().toStdString() << "\n" << session.programLog().toStdString();
}

}  // namespace
}  // namespace murvo::e2e
