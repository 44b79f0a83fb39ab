/*
 * Sends requests through the client to a scriptable HTTP service and compares what the caller gets
 * with what the service logged. A request passes through applyHeaders, send and validateResponse;
 * on a 401, send asks the recovery hook for another token and repeats the request at most once.
 * Tests line up replies with script, read the logged requests with sent or sentAt, and find the
 * hook's calls in recoveries. The client normally starts with token1, and a renewal hands it
 * token2.
 */
#include "support/ClientFixture.h"

#include "platform/BundleInfo.h"
#include "platform/Log.h"
#include "service/DeviceFacts.h"

namespace murvo::test {
namespace {

// Adds two helpers to the shared fixture: call runs one request through all the steps, and outcome
// turns its result or error into text that a table can compare.
class MurvoAPIClientTest : public ClientFixture {
protected:
    // The calling order every request of the client follows.
    QCoro::Task<HttpResponse> call(QString path) {
        HttpRequest request;
        request.method = "POST";
        request.url = client->url(path);
        request.setHeader("Content-Type", "application/json");
        request.body = "{}";
        // Must come before send: it adds the access token and the common headers, and it throws
        // when there is no token, so nothing goes out.
        co_await client->applyHeaders(request);
        // A renewal and the repeat happen inside send, so this is already the last response.
        HttpResponse response = co_await client->send(std::move(request));
        // send returns refusals as ordinary responses; this step turns a status other than 200
        // into a MurvoAPIError.
        MurvoAPIClient::validateResponse(response);
        co_return response;
    }

    // "ok", or what the error says.
    QString outcome(const QString& path) {
        // The prefix keeps transport failures apart from errors the client raised itself. Other
        // exceptions pass through and fail the test.
        try {
            await(call(path));
            return QStringLiteral("ok");
        } catch (const MurvoAPIError& e) {
            return e.localizedDescription();
        } catch (const HttpError& e) {
            return QStringLiteral("transport: ") + e.localizedDescription();
        }
    }
};

// One row of the status table. The recovery answer matters only when a reply is a 401, and
// requests counts the repeat as well as the first attempt.
struct ErrorCase {
    const char* name;
    QJsonArray replies;  // scripted, in order; the last request of a case gets the last one
    TokenRefreshOutcome recovery;
    QString expected;
    int requests;
    size_t recoveries;
};

// The bytes travel as base64 because a JSON string cannot hold arbitrary bytes.
QJsonObject binaryReply(int status, const QByteArray& bytes) {
    return QJsonObject{{QStringLiteral("status"), status},
                       {QStringLiteral("bodyBase64"), QString::fromLatin1(bytes.toBase64())},
                       {QStringLiteral("contentType"), QStringLiteral("application/octet-stream")}};
}

TEST_F(MurvoAPIClientTest, StatusTable) {
    // Also given to rows without a 401: an unwanted renewal would then show up as an extra
    // recovery.
    const auto refreshed = TokenRefreshOutcome::refreshed(Secret(token2));
    const QString text = QStringLiteral("text/plain");
    // Only 200 counts as success, so even 201 becomes an error. A 429 gets its own message only
    // when the JSON says rate_limited; other bodies are quoted as they came, and bytes that are
    // not text become "Unknown error". When renewal is unavailable the caller sees a 503 instead
    // of the expired-login message, so a passing outage does not read as a lost session.
    const std::vector<ErrorCase> cases = {
        {"200", {replyOf(200, R"({"a":1})")}, refreshed, "ok", 1, 0},
        {"401, renewed, repeated", {replyOf(401, "expired"), replyOf(200, "{}")}, refreshed, "ok", 2, 1},
        {"401 twice", {replyOf(401, "expired"), replyOf(401, "expired")}, refreshed, "登入已過期，請重新登入", 2, 1},
        {"401, signed out", {replyOf(401, "expired")}, TokenRefreshOutcome::signedOut(), "登入已過期，請重新登入", 1, 1},
        {"401, renewal unavailable", {replyOf(401, "expired")}, TokenRefreshOutcome::unavailable(), "HTTP 503: auth_unavailable", 1, 1},
        {"201 is no success", {replyOf(201, "created", text)}, refreshed, "HTTP 201: created", 1, 0},
        {"404", {replyOf(404, "Not Found", text)}, refreshed, "HTTP 404: Not Found", 1, 0},
        {"429 rate limited", {replyOf(429, R"({"error":"rate_limited"})")}, refreshed, "請求太頻繁，請稍後再試", 1, 0},
        {"429 without its JSON", {replyOf(429, "slow down", text)}, refreshed, "HTTP 429: slow down", 1, 0},
        {"429 other JSON", {replyOf(429, R"({"error":"quota"})")}, refreshed, R"(HTTP 429: {"error":"quota"})", 1, 0},
        {"500 text", {replyOf(500, "database down", text)}, refreshed, "HTTP 500: database down", 1, 0},
        {"500 binary", {binaryReply(500, QByteArray("\xff\xfe\x00\x81", 4))}, refreshed, "HTTP 500: Unknown error", 1, 0},
    };
    int index = 0;
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A path of its own for each case keeps the log entries apart, since all cases share one
        // fixture and one service.
        const QString path = QStringLiteral("/api/v1/case%1").arg(index++);
        script(path.toStdString(), c.replies);
        // Without this, the recoveries of earlier cases would be counted again.
        recoveries.clear();
        recoveryOutcome = c.recovery;

        EXPECT_EQ(outcome(path), c.expected);

        const QJsonArray log = sent(path.toStdString());
        // Stops the test on a mismatch, because the entries are indexed below.
        ASSERT_EQ(log.size(), c.requests);
        // Still token1 in each case: a renewed token goes into the repeat but does not replace the
        // one the fixture supplies.
        EXPECT_EQ(header(log[0].toObject(), QStringLiteral("Authorization")), bearer(token1));
        if (c.requests == 2) {
            EXPECT_EQ(header(log[1].toObject(), QStringLiteral("Authorization")), bearer(token2));
            // The repeat must carry the same body, although the caller has moved its request into
            // send.
            EXPECT_EQ(log[1].toObject().value(QStringLiteral("body")), log[0].toObject().value(QStringLiteral("body")));
        }
        for (const QJsonValue& entry : log) EXPECT_TRUE(entry.toObject().value(QStringLiteral("scripted")).toBool());
        ASSERT_EQ(recoveries.size(), c.recoveries);
        if (c.recoveries) {
            // The hook is told which token was refused and for which path.
            EXPECT_EQ(recoveries[0].refused, token1);
            EXPECT_EQ(recoveries[0].path, path);
        }
    }
}

// The service's own refusal and acceptance: no token gets its 401, the renewed token its profile.
TEST_F(MurvoAPIClientTest, RecoveryWithoutAuthorizationHeaderGetsNoRefusedToken) {
    // applyHeaders is left out on purpose, so the first attempt carries no token.
    HttpRequest request;
    // No leading slash here, yet the log shows "/api/v1/me": url() accepts both forms.
    request.url = client->url(QStringLiteral("api/v1/me"));
    const HttpResponse response = await(client->send(request));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(jsonObject(response.body.toStdString()).value(QStringLiteral("email")).toString(), QStringLiteral("second@example.com"));
    ASSERT_EQ(recoveries.size(), 1u);
    EXPECT_FALSE(recoveries[0].refused.has_value());
    const QJsonArray log = sent("/api/v1/me");
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].toObject().value(QStringLiteral("status")).toInt(), 401);
    EXPECT_FALSE(header(log[0].toObject(), QStringLiteral("Authorization")));
    // The repeat gains an Authorization header even though the original request had none.
    EXPECT_EQ(header(log[1].toObject(), QStringLiteral("Authorization")), bearer(token2));
}

// A revoked token is refused by the service itself; the renewed one is accepted on the repeat.
TEST_F(MurvoAPIClientTest, RefusedTokenIsRenewedOnce) {
    const auto account = harness().createAccount("revoked@example.com");
    setToken(QString::fromStdString(account.access));
    // Revoking through the service's control route makes the 401 its own decision, with no
    // scripted reply.
    harness().http().Post("/__control/tokens/revoke", compact(QJsonObject{{"token", QString::fromStdString(account.access)}}),
                          "application/json");
    const auto days = await(client->fetchDailyUsage(QDateTime::currentDateTimeUtc(), QTimeZone::utc()));
    EXPECT_TRUE(days.empty());
    ASSERT_EQ(recoveries.size(), 1u);
    // The refused token is the one actually sent, this account's and not token1.
    EXPECT_EQ(recoveries[0].refused, QString::fromStdString(account.access));
    const QJsonArray log = sent("/api/v1/usage/daily");
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].toObject().value(QStringLiteral("status")).toInt(), 401);
    EXPECT_EQ(log[1].toObject().value(QStringLiteral("status")).toInt(), 200);
}

TEST_F(MurvoAPIClientTest, ConnectionRefusedIsThrownUnwrapped) {
    HttpRequest request;
    request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1/polish").arg(unusedLoopbackPort()));
    try {
        await(client->send(request));
        FAIL() << "no error";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.kind(), HttpError::Kind::cannotConnect);
    }
    // Renewal answers a 401 only; a connection that never came about says nothing about the token.
    EXPECT_TRUE(recoveries.empty());
}

TEST_F(MurvoAPIClientTest, SilentServerTimesOutAfterTheInactivityLimit) {
    // The reply is held back for 2000 ms, ten times this limit, so the timeout comes first.
    session.setTimeoutOverride(std::chrono::milliseconds(200));
    script("/api/v1/polish", {QJsonObject{{QStringLiteral("status"), 200}, {QStringLiteral("body"), QStringLiteral("{}")},
                                          {QStringLiteral("delayMs"), 2000}}});
    EXPECT_EQ(outcome(QStringLiteral("/api/v1/polish")), QStringLiteral("transport: The request timed out."));
    // The transfer is dropped at the timeout and does not linger until the late reply.
    EXPECT_EQ(session.activeTransfers(), 0);
}

TEST_F(MurvoAPIClientTest, MissingOrEmptyTokenSendsNothing) {
    // An empty token must count as no token; otherwise a bare "Bearer" header would go out.
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty token" : "no token");
        if (empty) setToken(QString()); else removeToken();
        EXPECT_EQ(outcome(QStringLiteral("/api/v1/polish")), QStringLiteral("尚未登入"));
        EXPECT_TRUE(sent().isEmpty());
    }
}

TEST_F(MurvoAPIClientTest, CommonHeaders) {
    script("/api/v1/polish", {replyOf(200, "{}"), replyOf(200, "{}")});
    await(call(QStringLiteral("/api/v1/polish")));
    // Affects later requests only: the first one, already sent, has no X-Onboarding header at all,
    // not one saying "false".
    client->setOnboarding(true);
    await(call(QStringLiteral("/api/v1/polish")));

    const QJsonArray log = sent("/api/v1/polish");
    ASSERT_EQ(log.size(), 2);
    const QJsonObject plain = log[0].toObject();
    auto h = [&](const char* name) { return header(plain, QLatin1String(name)); };
    EXPECT_EQ(h("Authorization"), bearer(token1));
    EXPECT_EQ(h("X-App-Version"), bundleShortVersion().value_or(QString()));
    EXPECT_EQ(h("X-OS-Version"), DeviceFacts::osVersion());
    EXPECT_EQ(h("X-Device-Model"), DeviceFacts::machineModel());
    EXPECT_EQ(h("X-Arch"), QStringLiteral("x86_64"));
    EXPECT_EQ(h("X-Chip-Brand"), DeviceFacts::chipBrand());
    EXPECT_EQ(h("X-Mic-Name"), QStringLiteral("Test Microphone"));
    EXPECT_EQ(h("X-App-Settings"), QStringLiteral("U05BUFNIT1Q="));
    EXPECT_FALSE(h("X-Onboarding"));
    EXPECT_EQ(header(log[1].toObject(), QStringLiteral("X-Onboarding")), QStringLiteral("true"));
    EXPECT_EQ(plain.value(QStringLiteral("missingCommonHeaders")).toArray(), QJsonArray());
    // Nothing else: curl adds only the transport's own headers.
    EXPECT_EQ(plain.value(QStringLiteral("headers")).toObject().keys(),
              (QStringList{"accept", "authorization", "content-length", "content-type", "host", "x-app-settings",
                           "x-app-version", "x-arch", "x-chip-brand", "x-device-model", "x-mic-name", "x-os-version"}));
}

// Any local program can name a sound-server device; the name must not add a header.
TEST_F(MurvoAPIClientTest, MicrophoneNameCannotAddHeaders) {
    client->setMicNameProvider([] { return QStringLiteral("USB Mic\r\nX-Injected: yes"); });
    script("/api/v1/polish", {replyOf(200, "{}")});
    await(call(QStringLiteral("/api/v1/polish")));
    const QJsonObject entry = sentAt("/api/v1/polish", 0);
    // The line break is removed and the two parts join up, so what looked like a second header
    // stays inside the microphone name.
    EXPECT_EQ(header(entry, QStringLiteral("X-Mic-Name")), QStringLiteral("USB MicX-Injected: yes"));
    EXPECT_FALSE(header(entry, QStringLiteral("X-Injected")));
    EXPECT_EQ(sent().size(), 1);
}

TEST_F(MurvoAPIClientTest, TokensNeverReachTheLog) {
    LogCapture capture;
    // The 401 comes first so that both tokens pass through the client while the log is captured.
    script("/api/v1/polish", {replyOf(401, "expired"), replyOf(200, R"({"text":"secret dictation text"})")});
    await(client->polish({{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), QStringLiteral("hi")}}},
                         std::nullopt, std::nullopt));
    for (const LogLine& line : capture.lines()) {
        EXPECT_FALSE(line.message.contains(token1)) << line.message.toStdString();
        EXPECT_FALSE(line.message.contains(token2)) << line.message.toStdString();
        EXPECT_FALSE(line.message.contains(QLatin1String("secret dictation"))) << line.message.toStdString();
    }
    // Shows that the capture worked and the reply was logged with its text masked; on an empty log
    // the loop above would pass without checking anything.
    EXPECT_TRUE(capture.contains(QStringLiteral("Polish OK: <private>"), QStringLiteral("MurvoAPIClient")));
}

}  // namespace
}  // namespace murvo::test
