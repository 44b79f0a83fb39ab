#include "support/AccountFixture.h"

#include "app/MurvoApp.h"
#include "app/SingleInstance.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace murvo {
namespace {

using test::standIn;

class SignInRoundTripTest : public test::AccountFixture {
protected:
    // Starts the program again with `url`, as the desktop does for a murvo: link; it hands
    // the URL to the running instance listening in `runtimeDir` and exits.
    int launchProgramWith(const QString& url, const QString& runtimeDir) {
        QProcess later;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        later.setProcessEnvironment(env);
        later.setProcessChannelMode(QProcess::ForwardedChannels);
        later.start(QStringLiteral(MURVO_PROGRAM_BINARY), {url});
        EXPECT_TRUE(later.waitForStarted(10000));
        // The running instance answers from this thread's event loop.
        EXPECT_TRUE(test::spinUntil([&] { return later.state() == QProcess::NotRunning; }, std::chrono::seconds(30)));
        return later.exitCode();
    }
};

TEST_F(SignInRoundTripTest, BrowserSignInReachesTheRunningProgramThroughASecondLaunch) {
    test::TempFolder runtime;
    SingleInstance running(runtime.path("ai.murvo.app.socket"));
    ASSERT_EQ(running.start({}), SingleInstance::Outcome::Primary) << running.errorString().toStdString();
    MurvoApp app{MurvoApp::Environment{}};
    QObject::connect(&running, &SingleInstance::urlsReceived, &app, &MurvoApp::handleLaterLaunch);
    auto auth = makeAuth();
    QObject::connect(&app, &MurvoApp::callbackURLOpened, auth.get(), &AuthManager::acceptCallback);

    // The user signs in on the page the program opened; the browser is sent to the callback.
    standIn().createAccount("round@murvo.test", "Round Trip");
    standIn().configure(QJsonObject{{"autoSignInEmail", "round@murvo.test"}});
    auth->signIn(false);
    ASSERT_EQ(browser.opened.size(), 1u);
    const QUrl page = browser.opened[0];
    auto reply = standIn().http().Get((page.path() + "?" + page.query(QUrl::FullyEncoded)).toStdString());
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 302);
    const QString callback = QString::fromStdString(reply->get_header_value("Location"));
    ASSERT_TRUE(callback.startsWith("murvo://auth/callback?")) << callback.toStdString();

    EXPECT_EQ(launchProgramWith(callback, runtime.path()), 0);
    ASSERT_TRUE(test::spinUntil([&] { return auth->isAuthenticated() && auth->profileFetchedAt().has_value(); }));
    EXPECT_EQ(auth->userEmail(), "round@murvo.test");
    EXPECT_EQ(auth->userName(), "Round Trip");
    ASSERT_TRUE(keychain->flushWrites(std::chrono::seconds(5)));
    const QUrlQuery query{QUrl(callback)};
    EXPECT_EQ(item("jwt-token"), query.queryItemValue("token"));
    EXPECT_EQ(item("refresh-token"), query.queryItemValue("refresh"));
    EXPECT_EQ(item("user-email"), "round@murvo.test");
    EXPECT_EQ(authStateChanges, 1);

    // The same link opened again later (or by another page) changes nothing.
    EXPECT_EQ(launchProgramWith(callback, runtime.path()), 0);
    test::drainEvents();
    EXPECT_EQ(test::requestCount("/api/v1/me"), 1);

    // A restart brings the session back from the keychain.
    auth.reset();
    auto restarted = makeAuth();
    run(restarted->awaitRestoredSession());
    EXPECT_TRUE(restarted->isAuthenticated());
    EXPECT_EQ(restarted->userEmail(), "round@murvo.test");
    EXPECT_EQ(restarted->userName(), "Round Trip");
    EXPECT_EQ(restarted->cachedToken()->reveal(), query.queryItemValue("token"));
    ASSERT_TRUE(test::spinUntil([&] { return restarted->profileFetchedAt().has_value(); }));
    EXPECT_EQ(test::requestCount("/api/v1/me"), 2);
}

}  // namespace
}  // namespace murvo
