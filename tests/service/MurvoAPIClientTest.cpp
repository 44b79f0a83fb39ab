#include "support/ClientFixture.h"

#include "platform/BundleInfo.h"
#include "platform/Log.h"
#include "service/DeviceFacts.h"

namespace murvo::test {
namespace {

class MurvoAPIClientTest : public ClientFixture {
protected:
    // The calling order every request of the client follows.
    QCoro::Task<HttpResponse> call(QString path) {
        HttpRequest request;
        request.method = "POST";
        request.url = client->url(path);
        request.setHeader("Content-Type", "application/json");
        request.body = "{}";
        co_await client->applyHeaders(request);
        HttpResponse response = co_await client->send(std::move(request));
        MurvoAPIClient::validateResponse(response);
        co_return response;
    }

    // "ok", or what the error says.
    QString outcome(const QString& path) {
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

struct ErrorCase {
    const char* name;
    std::vector<ScriptedReply> replies;
    TokenRefreshOutcome recovery;
    QString expected;
    size_t requests;
    size_t recoveries;
};

TEST_F(MurvoAPIClientTest, StatusTable) {
    const auto refreshed = TokenRefreshOutcome::refreshed(Secret(QStringLiteral("token-2")));
    const std::vector<ErrorCase> cases = {
        {"200", {{200, R"({"a":1})"}}, refreshed, "ok", 1, 0},
        {"401, renewed, repeated", {{401, "expired"}, {200, "{}"}}, refreshed, "ok", 2, 1},
        {"401 twice", {{401, "expired"}, {401, "expired"}}, refreshed, "登入已過期，請重新登入", 2, 1},
        {"401, signed out", {{401, "expired"}}, TokenRefreshOutcome::signedOut(), "登入已過期，請重新登入", 1, 1},
        {"401, renewal unavailable", {{401, "expired"}}, TokenRefreshOutcome::unavailable(), "HTTP 503: auth_unavailable", 1, 1},
        {"201 is no success", {{201, "created", "text/plain"}}, refreshed, "HTTP 201: created", 1, 0},
        {"404", {{404, "Not Found", "text/plain"}}, refreshed, "HTTP 404: Not Found", 1, 0},
        {"429 rate limited", {{429, R"({"error":"rate_limited"})"}}, refreshed, "請求太頻繁，請稍後再試", 1, 0},
        {"429 without its JSON", {{429, "slow down", "text/plain"}}, refreshed, "HTTP 429: slow down", 1, 0},
        {"429 other JSON", {{429, R"({"error":"quota"})"}}, refreshed, R"(HTTP 429: {"error":"quota"})", 1, 0},
        {"500 text", {{500, "database down", "text/plain"}}, refreshed, "HTTP 500: database down", 1, 0},
        {"500 binary", {{500, std::string("\xff\xfe\x00\x81", 4), "application/octet-stream"}}, refreshed,
         "HTTP 500: Unknown error", 1, 0},
    };
    int index = 0;
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("/api/v1/case%1").arg(index++);
        for (const auto& reply : c.replies) server.reply(path.toStdString(), reply);
        recoveries.clear();
        recoveryOutcome = c.recovery;

        EXPECT_EQ(outcome(path), c.expected);

        const auto sent = server.requestsTo(path.toStdString());
        ASSERT_EQ(sent.size(), c.requests);
        EXPECT_EQ(sent[0].header("Authorization"), "Bearer token-1");
        if (c.requests == 2) {
            EXPECT_EQ(sent[1].header("Authorization"), "Bearer token-2");
            EXPECT_EQ(sent[1].body, sent[0].body);
        }
        ASSERT_EQ(recoveries.size(), c.recoveries);
        if (c.recoveries) {
            EXPECT_EQ(recoveries[0].refused, QStringLiteral("token-1"));
            EXPECT_EQ(recoveries[0].path, path);
        }
    }
}

TEST_F(MurvoAPIClientTest, RecoveryWithoutAuthorizationHeaderGetsNoRefusedToken) {
    server.reply("/api/v1/me", {401, "no"});
    HttpRequest request;
    request.url = client->url(QStringLiteral("api/v1/me"));
    const HttpResponse response = await(client->send(request));
    EXPECT_EQ(response.status, 200);
    ASSERT_EQ(recoveries.size(), 1u);
    EXPECT_FALSE(recoveries[0].refused.has_value());
    EXPECT_EQ(server.requestsTo("/api/v1/me")[1].header("Authorization"), "Bearer token-2");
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
    EXPECT_TRUE(recoveries.empty());
}

TEST_F(MurvoAPIClientTest, SilentServerTimesOutAfterTheInactivityLimit) {
    session.setTimeoutOverride(std::chrono::milliseconds(200));
    server.reply("/api/v1/polish", {200, "{}", "application/json", std::chrono::seconds(30)});
    EXPECT_EQ(outcome(QStringLiteral("/api/v1/polish")), QStringLiteral("transport: The request timed out."));
    EXPECT_EQ(session.activeTransfers(), 0);
}

TEST_F(MurvoAPIClientTest, MissingOrEmptyTokenSendsNothing) {
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty token" : "no token");
        if (empty) setToken(QString()); else removeToken();
        EXPECT_EQ(outcome(QStringLiteral("/api/v1/polish")), QStringLiteral("尚未登入"));
        EXPECT_TRUE(server.requests().empty());
    }
}

TEST_F(MurvoAPIClientTest, CommonHeaders) {
    await(call(QStringLiteral("/api/v1/x")));
    client->setOnboarding(true);
    await(call(QStringLiteral("/api/v1/x")));

    const auto sent = server.requestsTo("/api/v1/x");
    ASSERT_EQ(sent.size(), 2u);
    const RecordedRequest& plain = sent[0];
    EXPECT_EQ(plain.header("Authorization"), "Bearer token-1");
    EXPECT_EQ(plain.header("X-App-Version"), bundleShortVersion().value_or(QString()).toStdString());
    EXPECT_EQ(plain.header("X-OS-Version"), DeviceFacts::osVersion().toStdString());
    EXPECT_EQ(plain.header("X-Device-Model"), DeviceFacts::machineModel().toStdString());
    EXPECT_EQ(plain.header("X-Arch"), "x86_64");
    EXPECT_EQ(plain.header("X-Chip-Brand"), DeviceFacts::chipBrand().toStdString());
    EXPECT_EQ(plain.header("X-Mic-Name"), "Test Microphone");
    EXPECT_EQ(plain.header("X-App-Settings"), "U05BUFNIT1Q=");
    EXPECT_FALSE(plain.header("X-Onboarding"));
    EXPECT_EQ(sent[1].header("X-Onboarding"), "true");
    // Nothing else: curl adds only the transport's own headers.
    EXPECT_EQ(plain.headerNames(),
              (std::vector<std::string>{"accept", "authorization", "content-length", "content-type", "host", "x-app-settings",
                                        "x-app-version", "x-arch", "x-chip-brand", "x-device-model", "x-mic-name", "x-os-version"}));
}

TEST_F(MurvoAPIClientTest, TokensNeverReachTheLog) {
    LogCapture capture;
    server.reply("/api/v1/polish", {401, "expired"});
    server.reply("/api/v1/polish", {200, R"({"text":"secret dictation text"})"});
    await(client->polish({{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), QStringLiteral("hi")}}},
                         std::nullopt, std::nullopt));
    for (const LogLine& line : capture.lines()) {
        EXPECT_FALSE(line.message.contains(QLatin1String("token-1"))) << line.message.toStdString();
        EXPECT_FALSE(line.message.contains(QLatin1String("token-2"))) << line.message.toStdString();
        EXPECT_FALSE(line.message.contains(QLatin1String("secret dictation"))) << line.message.toStdString();
    }
    EXPECT_TRUE(capture.contains(QStringLiteral("Polish OK: <private>"), QStringLiteral("MurvoAPIClient")));
}

}  // namespace
}  // namespace murvo::test
