// How often a session renews its access token in ordinary use, counted in the stand-in's request
// log: five minutes of use in virtual time (a dictation every 30 s, the window activated every
// minute, the profile timer every 5 min), the program's clock set to the stand-in's real time.
// With the stand-in's own token lifetime the session renews at most once; with tokens that live
// inside the renewal window (one hour), it renews before nearly every request.
#include "support/AccountFixture.h"

#include "service/MurvoAPIClient.h"

#include <iostream>

namespace murvo {
namespace {

using test::standIn;

class TokenRenewalCountTest : public test::AccountFixture {
protected:
    struct Counts {
        int renewals = 0;
        int requests = 0;
    };

    // Signs in through the page, then uses the program for five virtual minutes.
    Counts scriptedUse(const std::string& email) {
        clock.setWallTime(QDateTime::currentDateTimeUtc());
        auto auth = makeAuth();
        MurvoAPIClient client(MurvoAPIClient::Dependencies{
            &session, keychain.get(), &clock, [] { return test::standInURL(); }, [] { return QString(); },
            [] { return QStringLiteral("Test Microphone"); }, auth->tokenRefresher().recovery()});
        auth->signIn(false);
        run(auth->handleCallback(followSignInPage(email)));
        EXPECT_TRUE(auth->isAuthenticated());
        // The sign-in's own profile fetch and check are done before the count starts.
        EXPECT_TRUE(test::spinUntil([&] { return auth->profileFetchedAt().has_value() && !auth->tokenRefresher().isRunning(); }));
        EXPECT_TRUE(keychain->flushWrites(std::chrono::seconds(5)));
        standIn().http().Delete("/__control/log");

        // Each step ends when its profile fetch and any renewal are through, so nothing is in
        // flight when the next one starts (or when the account goes).
        const auto settle = [&] {
            EXPECT_TRUE(test::spinUntil([&] { return auth->profileFetchedAt().has_value() && !auth->tokenRefresher().isRunning(); }));
            EXPECT_TRUE(keychain->flushWrites(std::chrono::seconds(5)));
        };
        for (int second = 10; second <= 300; second += 10) {
            clock.advance(std::chrono::seconds(10));
            if (second % 30 == 0) {
                // A dictation: the account's check before it starts, then a request with the token.
                auth->refreshProfileIfStale();
                settle();
                run(client.reportEvent(QStringLiteral("dictation"), std::nullopt));
            }
            if (second % 60 == 0) {
                auth->refreshProfile();  // the window comes back after a while away
                settle();
            }
            if (second % 300 == 0) {
                auth->refreshProfile();  // the profile timer
                settle();
            }
        }
        test::drainEvents();
        std::map<QString, int> byPath;
        Counts counts;
        for (const auto& entry : standIn().log()) {
            const QString path = entry.toObject().value(QStringLiteral("path")).toString();
            ++byPath[path];
            ++counts.requests;
            if (path == QLatin1String("/api/v1/auth/refresh") || path == QLatin1String("/api/v1/auth/exchange")) ++counts.renewals;
        }
        std::cout << "[ requests ] over 5 minutes of use:";
        for (const auto& [path, count] : byPath) std::cout << " " << path.toStdString() << " " << count;
        std::cout << "\n";
        EXPECT_TRUE(keychain->flushWrites(std::chrono::seconds(5)));
        return counts;
    }
};

TEST_F(TokenRenewalCountTest, TheStandInsTokensOutliveTheRenewalWindowSoAFiveMinuteUseRenewsAtMostOnce) {
    const QJsonObject config = test::jsonObject(standIn().http().Get("/__control/config")->body);
    const qint64 ownLifetime = config.value(QStringLiteral("accessTokenLifetimeSeconds")).toInteger();
    EXPECT_GT(ownLifetime, std::chrono::seconds(TokenRefresher::kRenewBefore).count());

    const Counts own = scriptedUse("renewals@murvo.test");
    EXPECT_GE(own.requests, 10 + 5);  // the dictations' requests and the profile fetches
    EXPECT_LE(own.renewals, 1);

    // Tokens that live inside the window: the count shows the renewal before nearly every request.
    standIn().configure(QJsonObject{{"accessTokenLifetimeSeconds", 3600}});
    const Counts shortLived = scriptedUse("short@murvo.test");
    standIn().configure(QJsonObject{{"accessTokenLifetimeSeconds", ownLifetime}});
    EXPECT_GE(shortLived.renewals, 10);
}

}  // namespace
}  // namespace murvo
