// The running program on a desktop whose session bus has no Secret Service: signing in still
// completes, the account page comes forward to say the sign-in will not be remembered, and the
// program goes on working with the session for this run.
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

    // The account page, which holds the notice and its retry, comes forward.
    EXPECT_TRUE(waitUntil([&] {
        const QString now = session.programLog();
        const qsizetype told = now.indexOf(QLatin1String("Could not save the session in the keyring"));
        return told >= 0 && now.indexOf(QLatin1String("Main window page: account"), told) > told;
    })) << session.programLog().toStdString();
    tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                    QStringLiteral(MURVO_E2E_SCREENSHOT_DIR "/keyring-notice.png")});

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
