#include "support/AccountFixture.h"

#include "service/MurvoAPIClient.h"
#include "service/TokenRefresher.h"

#include <QTimeZone>

namespace murvo {
namespace {

using test::standIn;
using Kind = TokenRefreshOutcome::Kind;

// A refresher over the stand-in whose sign-out is recorded (and resets it, as the
// account's does).
class TokenRefresherTest : public test::AccountFixture {
protected:
    // The code comes from the service's reply, or is "unknown" if the body cannot be read. The
    // endpoint is "refresh" or "exchange", and the source is "proactive" or the path of the
    // request that was refused.
    struct SignOut {
        QString code, endpoint, source;
    };

    // Builds the refresher on first use. A test can thus drop it with refresher_.reset() and get a
    // new one at the next call, which is not the same as refresher().reset(), where the object
    // stays and forgets its session.
    TokenRefresher& refresher() {
        if (!refresher_) {
            TokenRefresher::Dependencies deps;
            deps.session = &session;
            deps.keychain = keychain.get();
            deps.clock = &clock;
            deps.baseURL = test::standInURL();
            // The lambda looks up refresher_ when a sign-out happens; at this point the pointer is
            // still empty.
            deps.signOut = [this](const QString& code, const QString& endpoint, const QString& source) {
                signOuts.push_back({code, endpoint, source});
                refresher_->reset();
            };
            deps.reporter.captureMessage = [this](const QString& m, const QVariantMap& tags) {
                reportedMessages.push_back({m, tags});
            };
            refresher_ = std::make_unique<TokenRefresher>(deps);
        }
        return *refresher_;
    }

    test::ServiceHarness::Account account(const std::string& email = "renew@murvo.test") {
        return standIn().createAccount(email);
    }

    // Adopts a fresh account's tokens with an expiry `left` from now (virtual wall time).
    test::ServiceHarness::Account adoptAccount(std::optional<std::chrono::seconds> left, bool withRefresh = true) {
        auto a = account();
        std::optional<QDateTime> expiry;
        // With no value the expiry stays unknown, which the proactive check treats as due.
        if (left) expiry = clock.wallNow().addSecs(left->count());
        // Without a refresh token, the exchange endpoint is what the refresher has left to renew
        // with.
        refresher().adopt(Secret(QString::fromStdString(a.access)),
                          withRefresh ? std::optional(Secret(QString::fromStdString(a.refresh))) : std::nullopt, expiry,
                          false);
        return a;
    }

    // Waits for a renewal that adopt may have started, then handles the events still queued, so
    // that the checks after it see the final state.
    void settle() {
        ASSERT_TRUE(test::spinUntil([&] { return !refresher().isRunning(); }));
        test::drainEvents();
    }

    // `used` is the token the refused request was sent with, not necessarily the one held now. The
    // refresher compares the two to decide whether a renewal is needed at all.
    TokenRefreshOutcome onDemand(std::optional<QString> used, const QString& source = QStringLiteral("/api/v1/dictate")) {
        return test::await(refresher().refreshOnDemand(used ? std::optional(Secret(*used)) : std::nullopt, source));
    }

    std::unique_ptr<TokenRefresher> refresher_;
    std::vector<SignOut> signOuts;
};

TEST_F(TokenRefresherTest, ProactiveCheckRenewsOnlyWithinTwelveHoursOfExpiry) {
    struct Row {
        const char* name;
        std::optional<std::chrono::seconds> left;
        bool renews;
    };
    // The limit itself counts as due: 12 hours are 43,200 s, so one second more sends nothing.
    const Row rows[] = {
        {"43,201 s left", std::chrono::seconds(43'201), false},
        {"43,200 s left", std::chrono::seconds(43'200), true},
        {"expired", std::chrono::seconds(-60), true},
        {"expiry unknown", std::nullopt, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        standIn().reset();
        refresher_.reset();
        const auto a = adoptAccount(row.left);  // adopt runs the check
        settle();
        EXPECT_EQ(test::requestCount("/api/v1/auth/refresh"), row.renews ? 1 : 0);
        const QString held = refresher().accessToken()->reveal();
        // The held token differs from the adopted one exactly when a renewal is expected.
        EXPECT_EQ(held != QString::fromStdString(a.access), row.renews);
        if (row.renews) {
            // Memory follows what the keychain holds.
            EXPECT_EQ(item("jwt-token"), held);
            EXPECT_EQ(item("refresh-token"), refresher().refreshToken()->reveal());
            EXPECT_EQ(item("access-expires-at"), expiryText(*refresher().accessExpiresAt()));
            // A second check finds a fresh token: nothing more is sent.
            EXPECT_FALSE(refresher().refreshProactivelyIfNeeded().has_value());
        }
    }
}

TEST_F(TokenRefresherTest, ConcurrentRefusalsShareOneRenewalAndTheClientRepeatsWithIt) {
    // Twenty days are well outside the twelve-hour window, so adopt sends nothing and the single
    // request counted below comes from the callers.
    const auto a = adoptAccount(std::chrono::hours(24 * 20));
    settle();
    const QString old = QString::fromStdString(a.access);

    std::vector<Job<TokenRefreshOutcome>> callers;
    // No event loop runs between these starts, so no reply can arrive before the last caller has
    // asked. The callers must therefore share the renewal under way; a second one would present a
    // refresh token that is already spent.
    for (int i = 0; i < 5; ++i) {
        callers.push_back(Job<TokenRefreshOutcome>::start(
            [this, old](CancellationToken) { return refresher().refreshOnDemand(Secret(old), QStringLiteral("/api/v1/polish")); }));
    }
    ASSERT_TRUE(test::spinUntil([&] { return std::all_of(callers.begin(), callers.end(), [](auto& j) { return j.isFinished(); }); }));
    EXPECT_EQ(test::requestCount("/api/v1/auth/refresh"), 1);
    const Secret renewed = *refresher().accessToken();
    for (auto& caller : callers) {
        ASSERT_EQ(caller.result()->kind, Kind::refreshed);
        EXPECT_EQ(caller.result()->accessToken, renewed);
    }

    // A late 401 for the replaced token gets the current one without a request; a token
    // this session never had gets nothing.
    auto late = onDemand(old);
    EXPECT_EQ(late.kind, Kind::refreshed);
    EXPECT_EQ(late.accessToken, renewed);
    EXPECT_EQ(onDemand(QStringLiteral("someone-elses-token")).kind, Kind::unavailable);
    EXPECT_EQ(test::requestCount("/api/v1/auth/refresh"), 1);

    // The service client's recovery is this renewal: an expired token is renewed once and
    // the request repeated with the new one.
    standIn().http().Post("/__control/tokens/expire", test::compact(QJsonObject{{"token", renewed.reveal()}}),
                          "application/json");
    MurvoAPIClient client(MurvoAPIClient::Dependencies{&session, keychain.get(), &clock, [] { return test::standInURL(); },
                                                       [] { return QString(); }, [] { return QStringLiteral("Mic"); },
                                                       refresher().recovery()});
    const auto days = test::await(client.fetchDailyUsage(QDateTime::currentDateTimeUtc(), QTimeZone::utc()));
    EXPECT_TRUE(days.empty());
    // One renewal for the five callers and one for the expired token.
    EXPECT_EQ(test::requestCount("/api/v1/auth/refresh"), 2);
    const auto usage = standIn().log("/api/v1/usage/daily");
    ASSERT_EQ(usage.size(), 2);
    EXPECT_EQ(usage[0].toObject()["status"].toInt(), 401);
    EXPECT_EQ(usage[1].toObject()["status"].toInt(), 200);
    EXPECT_EQ(usage[1].toObject()["headers"].toObject()["authorization"].toString(),
              "Bearer " + refresher().accessToken()->reveal());
}

TEST_F(TokenRefresherTest, RefusedRefreshSignsOutWhateverStartedIt) {
    // The service does not know the refresh token: 401 with its code.
    refresher().adopt(Secret("access"), Secret("unknown-refresh"), clock.wallNow().addSecs(-1), false);
    // The expiry lies one second in the past, so adopt has started a renewal by itself; this is
    // why the source is "proactive" below.
    settle();
    ASSERT_EQ(signOuts.size(), 1u);
    EXPECT_EQ(signOuts[0].code, "refresh_token_invalid");
    EXPECT_EQ(signOuts[0].endpoint, "refresh");
    EXPECT_EQ(signOuts[0].source, "proactive");
    // The token is gone because the recorded sign-out resets the refresher.
    EXPECT_FALSE(refresher().accessToken().has_value());

    // On demand, with a body that is not JSON: the code is "unknown", the source the caller's.
    refresher().adopt(Secret("access"), Secret("unknown-refresh"), clock.wallNow().addDays(30), false);
    // With 30 days left adopt sends nothing, so this scripted reply is still there for the
    // on-demand call.
    standIn().script("/api/v1/auth/refresh", QJsonArray{QJsonObject{{"status", 401}, {"body", "nope"}}});
    EXPECT_EQ(onDemand(QStringLiteral("access"), QStringLiteral("/api/v1/me")).kind, Kind::signedOut);
    ASSERT_EQ(signOuts.size(), 2u);
    EXPECT_EQ(signOuts[1].code, "unknown");
    EXPECT_EQ(signOuts[1].source, "/api/v1/me");
}

TEST_F(TokenRefresherTest, ServiceTroubleKeepsTheSession) {
    struct Row {
        const char* name;
        QJsonObject reply;
        bool reported;
    };
    // Only a complete and usable set of tokens counts as a renewal, so a 204 and a 200 with one
    // bad field are treated like an outage. The two 200 rows each have a single bad value: 2e9 is
    // a valid expiry beside the empty refresh token, and "r" a usable token beside "soon". Only
    // the 403, a refusal the refresher does not expect, is reported.
    const Row rows[] = {
        {"503", QJsonObject{{"status", 503}}, false},
        {"204", QJsonObject{{"status", 204}}, false},
        {"empty refresh token",
         QJsonObject{{"status", 200},
                     {"json", QJsonObject{{"access_token", "a"}, {"refresh_token", ""}, {"access_expires_at", 2e9}}}},
         false},
        {"expiry not a number",
         QJsonObject{{"status", 200},
                     {"json", QJsonObject{{"access_token", "a"}, {"refresh_token", "r"}, {"access_expires_at", "soon"}}}},
         false},
        {"unexpected 403", QJsonObject{{"status", 403}, {"json", QJsonObject{{"code", "odd"}}}}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        standIn().reset();
        reportedMessages.clear();
        // Adopting comes before the script and sends nothing with twenty days left, so the
        // scripted reply goes to the on-demand call.
        const auto a = adoptAccount(std::chrono::hours(24 * 20));
        standIn().script("/api/v1/auth/refresh", QJsonArray{row.reply});
        EXPECT_EQ(onDemand(QString::fromStdString(a.access)).kind, Kind::unavailable);
        // Both tokens have to stay, since the next attempt needs them.
        EXPECT_EQ(refresher().accessToken()->reveal(), QString::fromStdString(a.access));
        EXPECT_EQ(refresher().refreshToken()->reveal(), QString::fromStdString(a.refresh));
        EXPECT_TRUE(signOuts.empty());
        ASSERT_EQ(reportedMessages.size(), row.reported ? 1u : 0u);
        if (row.reported) {
            EXPECT_EQ(reportedMessages[0].first, "Auth refresh unexpected HTTP 403");
            EXPECT_EQ(reportedMessages[0].second["auth_code"], "odd");
            EXPECT_EQ(reportedMessages[0].second["auth_endpoint"], "refresh");
        }
    }
}

TEST_F(TokenRefresherTest, ExchangeRefusalMarksTheSessionAndTheNextRefusalSignsOut) {
    // No refresh token: the proactive check exchanges; a refusal signs nobody out.
    standIn().script("/api/v1/auth/exchange", QJsonArray{QJsonObject{{"status", 401}, {"json", QJsonObject{{"code", "token_invalid"}}}}});
    // With an unknown expiry and no refresh token, adopt goes to the exchange at once and takes
    // the scripted 401.
    adoptAccount(std::nullopt, false);
    settle();
    EXPECT_TRUE(refresher().exchangeRejected());
    EXPECT_TRUE(signOuts.empty());
    // Once the exchange was refused, the check starts no job, so the same token is not offered
    // again and again.
    EXPECT_FALSE(refresher().refreshProactivelyIfNeeded().has_value());

    // The next 401 of a request signs out without another request.
    EXPECT_EQ(onDemand(refresher().accessToken()->reveal(), QStringLiteral("/api/v1/sync/pull")).kind, Kind::signedOut);
    ASSERT_EQ(signOuts.size(), 1u);
    EXPECT_EQ(signOuts[0].code, "token_invalid");
    // Code and endpoint are those of the exchange refused earlier, which the refresher has to
    // remember; only the source belongs to the new request.
    EXPECT_EQ(signOuts[0].endpoint, "exchange");
    EXPECT_EQ(signOuts[0].source, "/api/v1/sync/pull");
    EXPECT_EQ(test::requestCount("/api/v1/auth/exchange"), 1);

    // An unexpected 4xx blocks the exchange for the session: later checks send nothing.
    standIn().reset();
    standIn().script("/api/v1/auth/exchange", QJsonArray{QJsonObject{{"status", 403}}});
    adoptAccount(std::nullopt, false);
    settle();
    EXPECT_TRUE(refresher().exchangeBlocked());
    EXPECT_FALSE(refresher().refreshProactivelyIfNeeded().has_value());
    // A blocked exchange differs from a rejected one: the refused request gets "unavailable" and
    // the user stays signed in.
    EXPECT_EQ(onDemand(refresher().accessToken()->reveal()).kind, Kind::unavailable);
    EXPECT_EQ(test::requestCount("/api/v1/auth/exchange"), 1);

    // Without those marks an exchange renews the session.
    standIn().reset();
    // The refresher is the one that was blocked just before, so adopting a session must also clear
    // the mark.
    adoptAccount(std::nullopt, false);
    settle();
    EXPECT_EQ(test::requestCount("/api/v1/auth/exchange"), 1);
    // The adopted session had no refresh token; the exchange supplies one, and later renewals can
    // use the refresh endpoint.
    EXPECT_TRUE(refresher().refreshToken().has_value());
    EXPECT_EQ(item("refresh-token"), refresher().refreshToken()->reveal());
}

TEST_F(TokenRefresherTest, ResultOfAForgottenSessionIsDropped) {
    const auto a = adoptAccount(std::chrono::hours(24 * 20));
    // The delay keeps the reply back long enough for the reset below to come first.
    standIn().script("/api/v1/auth/refresh", QJsonArray{QJsonObject{{"delayMs", 300}}});
    auto caller = Job<TokenRefreshOutcome>::start([this, a](CancellationToken) {
        return refresher().refreshOnDemand(Secret(QString::fromStdString(a.access)), QStringLiteral("/api/v1/dictate"));
    });
    // The log gets its entry with the reply, so a count of 0 while the refresher is running means
    // that the renewal has begun and is not yet answered.
    ASSERT_TRUE(test::spinUntil([&] { return test::requestCount("/api/v1/auth/refresh") == 0 && refresher().isRunning(); }));
    refresher().reset();  // a sign-out while the request is out
    ASSERT_TRUE(test::spinUntil([&] { return caller.isFinished(); }));
    // The waiting caller must still get an answer, or its request would hang after the sign-out.
    EXPECT_EQ(caller.result()->kind, Kind::unavailable);
    EXPECT_FALSE(refresher().accessToken().has_value());
    EXPECT_TRUE(signOuts.empty());
    // The late tokens must not be written either: a restart would restore from the keychain a
    // session the user had left.
    EXPECT_FALSE(item("jwt-token").has_value());
}

TEST_F(TokenRefresherTest, StoredAndHeldTokensAgreeWhenTheKeychainFails) {
    // The access token cannot be written, even on the retry: the new refresh token (the
    // old one is spent) is kept in both places, the access token and expiry stay the old.
    store->putItem("jwt-token", "old-access");
    // Old values are put in the store so that "unchanged" can be told from "never written".
    store->putItem("access-expires-at", "100");
    const auto a = account();
    refresher().adopt(Secret("old-access"), Secret(QString::fromStdString(a.refresh)),
                      QDateTime::fromSecsSinceEpoch(100, Qt::UTC), false);
    // Two failures cover the first write and its retry. They have to be set before settle(), as
    // the renewal started by adopt does its work while the event loop runs; an expiry of 100 s
    // after the epoch is long past.
    store->failStores("jwt-token", 2);
    settle();
    EXPECT_EQ(refresher().accessToken()->reveal(), "old-access");
    EXPECT_EQ(item("jwt-token"), "old-access");
    EXPECT_EQ(item("access-expires-at"), "100");
    EXPECT_EQ(expiryText(*refresher().accessExpiresAt()), "100");
    // Keeping the new refresh token is what makes the next renewal possible, because the service
    // no longer takes the old one.
    EXPECT_NE(refresher().refreshToken()->reveal(), QString::fromStdString(a.refresh));
    EXPECT_EQ(item("refresh-token"), refresher().refreshToken()->reveal());

    // One failed write is retried: the next renewal lands whole.
    store->failStores("jwt-token", 1);
    // This renewal uses the refresh token saved in the half-failed step above.
    EXPECT_EQ(onDemand(QStringLiteral("old-access")).kind, Kind::refreshed);
    EXPECT_EQ(item("jwt-token"), refresher().accessToken()->reveal());
    EXPECT_EQ(item("refresh-token"), refresher().refreshToken()->reveal());

    // The refresh token cannot be written: nothing changes anywhere.
    const QString access = refresher().accessToken()->reveal();
    const QString refresh = refresher().refreshToken()->reveal();
    store->failStores("refresh-token", -1);
    // The refresh token decides: if it cannot be stored, the new access token is dropped too,
    // whereas a failed access token above still let the refresh token through. Memory must not run
    // ahead of the keychain, or a restart would find other tokens than the ones in use.
    EXPECT_EQ(onDemand(access).kind, Kind::unavailable);
    EXPECT_EQ(refresher().accessToken()->reveal(), access);
    EXPECT_EQ(refresher().refreshToken()->reveal(), refresh);
    EXPECT_EQ(item("jwt-token"), access);
    EXPECT_EQ(item("refresh-token"), refresh);
}

TEST(TokenExpiryTest, ExpiryTextsReadAndWrite) {
    // Writing cuts the fraction off and does not round, so the stored expiry is never later than
    // the real one: 100.9 becomes 100, not 101.
    EXPECT_EQ(expiryText(*expiryFromSeconds(100.9)), "100");
    EXPECT_EQ(parseExpiry("1700000000")->toSecsSinceEpoch(), 1700000000);
    // Reading keeps the fraction: 12.5 s are 12,500 ms.
    EXPECT_EQ(parseExpiry("12.5")->toMSecsSinceEpoch(), 12500);
    // The whole text has to be a number, so spaces and trailing letters are refused. "inf" and
    // "nan" are not finite, and 1e300 is finite but far beyond what a date in milliseconds can
    // hold.
    for (const char* bad : {"", " 12", "12 ", "12a", "soon", "inf", "nan", "1e300"}) {
        EXPECT_FALSE(parseExpiry(QString::fromLatin1(bad)).has_value()) << bad;
    }
}

}  // namespace
}  // namespace murvo
