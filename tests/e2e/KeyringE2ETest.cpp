// The running program on desktops whose keyring keeps nothing: a session bus without a Secret
// Service, and a keyring daemon whose prompt to make a keyring the user closes. Signing in still
// completes, the account page comes forward to say the sign-in will not be remembered, and the
// program goes on working with the session for this run.
#include "E2EHarness.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace murvo::e2e {
namespace {

// The account page, which holds the keyring notice and its retry, comes forward once the
// session could not be kept; a screenshot of it is kept as `shot`.
void expectAccountPageForward(Session& session, const QString& shot) {
    EXPECT_TRUE(waitUntil([&] {
        const QString now = session.programLog();
        const qsizetype told = now.indexOf(QLatin1String("Could not save the session in the keyring"));
        return told >= 0 && now.indexOf(QLatin1String("Main window page: account"), told) > told;
    })) << session.programLog().toStdString();
    screenshot(shot);
}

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

    expectAccountPageForward(session, QStringLiteral("keyring-notice.png"));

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

// Closes the keyring's password prompts as a user who does not want a keyring would, with
// Escape, and counts how often one came up.
class KeyringPromptCloser {
public:
    KeyringPromptCloser() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start(200);
    }
    int shown() const { return shown_; }

private:
    static QString visiblePrompt() {
        return tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                                                QStringLiteral("gcr-prompter")})
            .section(QLatin1Char('\n'), 0, 0);
    }

    // Each prompt is counted once: after Escape, it is waited out before the next look.
    void look() {
        const QString window = visiblePrompt();
        if (window.isEmpty()) return;
        if (++shown_ == 1) screenshot(QStringLiteral("keyring-prompt.png"));
        tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        QDeadlineTimer gone(std::chrono::seconds(5));
        while (!gone.hasExpired() && !visiblePrompt().isEmpty()) QThread::msleep(50);
    }

    QTimer timer_;
    int shown_ = 0;
};

TEST(KeyringE2ETest, ClosedKeyringPromptIsAskedOnceAndSignsInForThisRun) {
    Session session;
    session.withKeyringOfItsOwn();
    ASSERT_TRUE(session.start()) << session.problem().toStdString();
    KeyringPromptCloser user;
    ASSERT_TRUE(session.signIn()) << session.problem().toStdString();
    ASSERT_TRUE(waitUntil([&] {
        return session.programLog().contains(QLatin1String("Could not save the session in the keyring"));
    })) << session.programLog().toStdString();
    // The keyring's own answer, not a missing service; and no second prompt after it.
    EXPECT_TRUE(session.programLog().contains(
        QLatin1String("Could not save the session in the keyring: the Secret Service has no keyring to keep it in")))
        << session.programLog().toStdString();
    pause(std::chrono::seconds(3));
    EXPECT_EQ(user.shown(), 1) << session.programLog().toStdString();
    EXPECT_EQ(session.programLog().count(QLatin1String("[SecretStore] store failed")), 1) << session.programLog().toStdString();
    expectAccountPageForward(session, QStringLiteral("keyring-prompt-closed.png"));
    // The session works for this run.
    ASSERT_TRUE(session.field().focus());
    ASSERT_TRUE(session.silentInput(QStringLiteral("closed prompt"))) << session.problem().toStdString();
    EXPECT_TRUE(session.field().waitForText(QStringLiteral("Closed prompt.")))
        << session.field().text().toStdString() << "\n" << session.programLog().toStdString();
}

}  // namespace
}  // namespace murvo::e2e
