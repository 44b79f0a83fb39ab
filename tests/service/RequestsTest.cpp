#include "support/ClientFixture.h"

#include "platform/Log.h"
#include "service/RequestBody.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace murvo::test {
namespace {

using RequestsTest = ClientFixture;

std::string boundaryOf(const RecordedRequest& request) {
    const std::string type = request.header("Content-Type").value_or("");
    const std::string prefix = "multipart/form-data; boundary=";
    EXPECT_EQ(type.rfind(prefix, 0), 0u) << type;
    return type.substr(prefix.size());
}

TEST_F(RequestsTest, TranscribeMultipartBodyIsExact) {
    server.reply("/api/v1/transcribe", {200, R"({"text":"hello","likelyNoSpeech":false,"provider":"p"})"});
    const QByteArray audio = QByteArray("OggS") + QByteArray("\x00\x01\xff\r\n", 5);
    const auto reply = await(client->transcribe(audio, QStringLiteral("zh"), QStringLiteral("上次的內容"),
                                                {QStringLiteral("Murvo"), QStringLiteral("語音")}));
    EXPECT_EQ(reply.text, QStringLiteral("hello"));
    EXPECT_EQ(reply.provider, QStringLiteral("p"));

    const RecordedRequest sent = server.requestsTo("/api/v1/transcribe").at(0);
    EXPECT_EQ(sent.method, "POST");
    const std::string b = boundaryOf(sent);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(QString::fromStdString(b)).hasMatch()) << b;
    const std::string expected =
        "--" + b + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"audio.ogg\"\r\nContent-Type: audio/ogg\r\n\r\n" +
        std::string(audio.constData(), static_cast<size_t>(audio.size())) + "\r\n" +
        "--" + b + "\r\nContent-Disposition: form-data; name=\"language\"\r\n\r\nzh\r\n" +
        "--" + b + "\r\nContent-Disposition: form-data; name=\"prompt\"\r\n\r\n上次的內容\r\n" +
        "--" + b + "\r\nContent-Disposition: form-data; name=\"user_words\"\r\n\r\nMurvo,語音\r\n" +
        "--" + b + "--\r\n";
    EXPECT_EQ(sent.body, expected);
    EXPECT_EQ(sent.header("Content-Length"), std::to_string(expected.size()));
}

TEST_F(RequestsTest, TranscribeMinimalFormAndWavFallback) {
    for (const QByteArray& audio : {QByteArray("RIFF....WAVE"), QByteArray("Ogg")}) {
        server.reply("/api/v1/transcribe", {200, R"({"text":"","likelyNoSpeech":true})"});
        const auto reply = await(client->transcribe(audio, QStringLiteral("en"), QString(), {}));
        EXPECT_TRUE(reply.likelyNoSpeech);
        const RecordedRequest sent = server.requests().back();
        const std::string b = boundaryOf(sent);
        EXPECT_EQ(sent.body, "--" + b + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"audio.wav\"\r\n"
                                 "Content-Type: audio/wav\r\n\r\n" + audio.toStdString() + "\r\n" +
                             "--" + b + "\r\nContent-Disposition: form-data; name=\"language\"\r\n\r\nen\r\n" +
                             "--" + b + "--\r\n");
    }
    // Each request has a boundary of its own.
    EXPECT_NE(boundaryOf(server.requests()[0]), boundaryOf(server.requests()[1]));
}

TEST_F(RequestsTest, PolishJsonBodyHasSortedKeys) {
    server.reply("/api/v1/polish", {200, R"({"text":"Done."})"});
    server.reply("/api/v1/polish", {200, R"({"text":""})"});
    const std::vector<std::map<QString, QString>> messages = {
        {{QStringLiteral("role"), QStringLiteral("system")}, {QStringLiteral("content"), QStringLiteral("Fix \"this\" a/b 中文")}},
        {{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), QStringLiteral("line1\nline2")}},
    };
    await(client->polish(messages, QStringLiteral("zh-TW"), true));
    try {
        await(client->polish({}, std::nullopt, std::nullopt));
        FAIL() << "an empty text must fail";
    } catch (const MurvoAPIError& e) {
        EXPECT_EQ(e.kind(), MurvoAPIError::Kind::emptyResponse);
        EXPECT_EQ(e.localizedDescription(), QStringLiteral("伺服器回傳空結果"));
    }
    const auto sent = server.requestsTo("/api/v1/polish");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    EXPECT_EQ(sent[0].body,
              R"({"hasScreenContext":true,"language":"zh-TW","messages":[{"content":"Fix \"this\" a\/b 中文","role":"system"},)"
              R"({"content":"line1\nline2","role":"user"}]})");
    EXPECT_EQ(sent[1].body, R"({"messages":[]})");
}

TEST_F(RequestsTest, JsonArrayStringSortsKeysAndEscapesSlashes) {
    EXPECT_EQ(jsonArrayString({{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), QStringLiteral("a/b 字")}}}),
              QStringLiteral(R"([{"content":"a\/b 字","role":"user"}])"));
    EXPECT_EQ(jsonArrayString({}), QStringLiteral("[]"));
}

TEST_F(RequestsTest, EventBodyAndFailures) {
    LogCapture capture;
    server.reply("/api/v1/event", {200, "{}"});
    server.reply("/api/v1/event", {204, ""});
    server.reply("/api/v1/event", {401, "expired"});
    const QJsonObject metadata{{QStringLiteral("zeta"), 1}, {QStringLiteral("alpha"), QJsonArray{true, QStringLiteral("x")}}};
    await(client->reportEvent(QStringLiteral("dictation_timing"), metadata));
    await(client->reportEvent(QStringLiteral("app_settings_snapshot"), std::nullopt));
    await(client->reportEvent(QStringLiteral("dictation_no_output"), std::nullopt));

    const auto sent = server.requestsTo("/api/v1/event");
    ASSERT_EQ(sent.size(), 3u);  // the 401 got no renewal and no repeat
    EXPECT_TRUE(recoveries.empty());
    EXPECT_EQ(sent[0].body, R"({"eventType":"dictation_timing","metadata":{"alpha":[true,"x"],"zeta":1}})");
    EXPECT_EQ(sent[1].body, R"({"eventType":"app_settings_snapshot"})");
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    EXPECT_TRUE(capture.contains(QStringLiteral("reportEvent 'app_settings_snapshot' failed: HTTP 204")));
    EXPECT_TRUE(capture.contains(QStringLiteral("reportEvent 'dictation_no_output' failed: HTTP 401")));

    removeToken();
    await(client->reportEvent(QStringLiteral("dictation_timing"), std::nullopt));
    EXPECT_TRUE(capture.contains(QStringLiteral("reportEvent 'dictation_timing' error: 尚未登入")));
    EXPECT_EQ(server.requestsTo("/api/v1/event").size(), 3u);
}

TEST_F(RequestsTest, QueryItems) {
    server.reply("/api/v1/usage/daily", {200, R"({"days":[{"day":"2026-01-02","characters":12,"seconds":3,"count":2}]})"});
    const auto days = await(client->fetchDailyUsage(QDateTime(QDate(2026, 1, 3), QTime(4, 5, 6, 789), QTimeZone(3600)),
                                                    QTimeZone("Asia/Taipei")));
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].characters, 12);
    EXPECT_DOUBLE_EQ(days[0].seconds, 3.0);

    await(client->syncPull(std::nullopt));
    await(client->syncPull(QStringLiteral("2026-01-01T00:00:00.000Z")));
    await(client->syncPull(QStringLiteral("2026-01-01T08:00:00+08:00 & more")));

    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].target, "/api/v1/usage/daily?before=2026-01-03T03:05:06Z&tz=Asia/Taipei");
    EXPECT_TRUE(sent[0].body.empty());
    EXPECT_EQ(sent[1].target, "/api/v1/sync/pull");
    EXPECT_EQ(sent[2].target, "/api/v1/sync/pull?since=2026-01-01T00:00:00.000Z");
    EXPECT_EQ(sent[3].target, "/api/v1/sync/pull?since=2026-01-01T08:00:00%2B08:00%20%26%20more");
}

TEST_F(RequestsTest, SyncPushSendsTheRecordAndChecksTheReply) {
    server.reply("/api/v1/sync/push", {200, R"({"ok":true,"serverTime":"2026-01-01T00:00:00Z"})"});
    server.reply("/api/v1/sync/push", {200, R"({"ok":true})"});
    const QJsonObject record{{QStringLiteral("modes"), QJsonArray{}}, {QStringLiteral("dictionary"), QJsonArray{}}};
    const QJsonObject reply = await(client->syncPush(record));
    EXPECT_EQ(reply.value(QStringLiteral("serverTime")).toString(), QStringLiteral("2026-01-01T00:00:00Z"));
    EXPECT_THROW(await(client->syncPush(record)), DecodingError);
    EXPECT_EQ(server.requests().at(0).body, R"({"dictionary":[],"modes":[]})");
}

TEST_F(RequestsTest, BaseAddressWithPathPrefix) {
    RecordingServer other;
    HttpSession otherSession;  // closed before `other` stops, so it need not wait for the idle connection
    client = std::make_unique<MurvoAPIClient>(MurvoAPIClient::Dependencies{
        &otherSession, &keychain, &clock, [&] { return QUrl(other.baseUrl().toString() + QStringLiteral("/prefix")); }, {}, {}, {}});
    other.reply("/prefix/api/v1/sync/pull", {200, "{}"});
    await(client->syncPull(std::nullopt));
    EXPECT_EQ(other.requests().at(0).target, "/prefix/api/v1/sync/pull");
}

TEST_F(RequestsTest, WarmUps) {
    LogCapture capture;
    await(client->warmUp());
    auto paths = [&] {
        std::vector<std::string> list;
        for (const auto& r : server.requests()) list.push_back(r.method + " " + r.path);
        std::sort(list.begin(), list.end());
        return list;
    };
    EXPECT_EQ(paths(), (std::vector<std::string>{"POST /api/v1/dictate", "POST /api/v1/polish", "POST /api/v1/transcribe"}));
    for (const auto& r : server.requests()) {
        EXPECT_EQ(r.header("Authorization"), "Bearer token-1");
        EXPECT_TRUE(r.body.empty());
    }
    EXPECT_TRUE(capture.contains(QStringLiteral("Warmup hit api/v1/dictate")));

    // An empty token: three skips, nothing sent. No token at all: nothing, not even a line.
    server.clear();
    capture.clear();
    setToken(QString());
    await(client->warmUp());
    EXPECT_TRUE(server.requests().empty());
    int skips = 0;
    for (const auto& line : capture.lines()) skips += line.message.startsWith(QLatin1String("Warmup skip")) ? 1 : 0;
    EXPECT_EQ(skips, 3);
    removeToken();
    capture.clear();
    await(client->warmUp());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(RequestsTest, DictateWarmUpIsThrottledButItsProbeIsNot) {
    auto sentNow = [&] {
        std::vector<std::string> list;
        for (const auto& r : server.requests()) list.push_back(r.method + " " + r.path);
        std::sort(list.begin(), list.end());
        server.clear();
        return list;
    };
    const std::vector<std::string> both{"HEAD /icon.svg", "POST /api/v1/dictate"};
    await(client->warmUpDictate());
    const RecordedRequest probe = server.requestsTo("/icon.svg").at(0);
    EXPECT_FALSE(probe.header("Authorization"));  // the probe carries no headers of ours
    EXPECT_EQ(server.requestsTo("/api/v1/dictate").at(0).header("Authorization"), "Bearer token-1");
    EXPECT_EQ(sentNow(), both);
    clock.advance(std::chrono::seconds(5));
    await(client->warmUpDictate());
    EXPECT_EQ(sentNow(), std::vector<std::string>{"HEAD /icon.svg"});
    clock.advance(std::chrono::seconds(11));
    await(client->warmUpDictate());
    EXPECT_EQ(sentNow(), both);
}

}  // namespace
}  // namespace murvo::test
