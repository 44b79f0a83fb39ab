/*
 * Checks what the API client puts on the wire: multipart forms, JSON bodies, query items, headers
 * and warm-up requests. Most tests call a client method, wait for it with await, then read back
 * through sent and sentAt what the test service logged and compare it with exact expected values.
 * Where a certain reply is needed, script queues replies for a path before the calls, so calls and
 * replies must stay in the same order. boundaryOf, partsOf and formSize make logged forms
 * comparable. The byte-exact test records raw requests with a server of its own, since the
 * service's log holds no multipart body.
 */
#include "support/ClientFixture.h"

#include "platform/Log.h"
#include "service/RequestBody.h"

#include "AudioFixtures.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace murvo::test {
namespace {

using RequestsTest = ClientFixture;

// A missing header becomes an empty text, which fails the prefix check and yields an empty
// boundary, so the caller goes on without a crash.
QString boundaryOf(const QJsonObject& entry) {
    const QString type = ClientFixture::header(entry, QStringLiteral("Content-Type")).value_or(QString());
    const QString prefix = QStringLiteral("multipart/form-data; boundary=");
    // EXPECT rather than ASSERT: the ASSERT macros return without a value, so they compile only in
    // void functions.
    EXPECT_TRUE(type.startsWith(prefix)) << type.toStdString();
    return type.mid(prefix.size());
}

// One part as the service's log lists it.
struct LoggedPart {
    QString name;
    QString value;  // the text, or for files "filename contentType size"
};
// Keeps the order of the log, so comparing the result with an expected vector also checks the
// order of the parts.
std::vector<LoggedPart> partsOf(const QJsonObject& entry) {
    EXPECT_FALSE(entry.value(QStringLiteral("multipartMalformed")).toBool());
    std::vector<LoggedPart> parts;
    for (const QJsonValue& v : entry.value(QStringLiteral("parts")).toArray()) {
        const QJsonObject p = v.toObject();
        const QString name = p.value(QStringLiteral("name")).toString();
        // The presence of the key marks a file part, even if the file name were empty.
        if (p.contains(QStringLiteral("filename"))) {
            // The first arg call fills %1 and %2 together, which leaves %3 for the size:
            // "audio.ogg", "audio/ogg" and 9 give "audio.ogg audio/ogg 9".
            parts.push_back({name, QStringLiteral("%1 %2 %3").arg(p.value(QStringLiteral("filename")).toString(),
                                                                   p.value(QStringLiteral("contentType")).toString())
                                       .arg(p.value(QStringLiteral("size")).toInteger())});
        } else {
            parts.push_back({name, p.value(QStringLiteral("value")).toString()});
        }
    }
    return parts;
}
// EXPECT_EQ on vectors of LoggedPart compares element by element with this; it is found because it
// shares the namespace of the type.
bool operator==(const LoggedPart& a, const LoggedPart& b) { return a.name == b.name && a.value == b.value; }
// GoogleTest finds this by its name and signature and prints name=value in a failed comparison
// instead of raw bytes.
void PrintTo(const LoggedPart& p, std::ostream* os) { *os << p.name.toStdString() << "=" << p.value.toStdString(); }

// The size of a form laid out byte for byte as the client writes it (file part first).
qint64 formSize(const QString& boundary, qint64 fileSize, bool ogg, const std::vector<std::pair<QString, QString>>& fields) {
    // The file content is filler, as its length alone counts. Text is converted to UTF-8 first
    // because sizes are in bytes: "上次的內容" is 5 characters but 15 bytes.
    QByteArray form = "--" + boundary.toUtf8() + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" +
                      (ogg ? "audio.ogg" : "audio.wav") + "\"\r\nContent-Type: " + (ogg ? "audio/ogg" : "audio/wav") +
                      "\r\n\r\n" + QByteArray(fileSize, 'a') + "\r\n";
    // With a 36-character boundary, language=en adds 95 bytes: 40 for the boundary line, 47 for
    // the header, 4 for the blank line, 2 for the value and 2 for the line break.
    for (const auto& [name, value] : fields) {
        form += "--" + boundary.toUtf8() + "\r\nContent-Disposition: form-data; name=\"" + name.toUtf8() + "\"\r\n\r\n" +
                value.toUtf8() + "\r\n";
    }
    // The closing line has two more dashes after the boundary; for 36 characters it is 42 bytes
    // with its line break.
    form += "--" + boundary.toUtf8() + "--\r\n";
    return form.size();
}

TEST_F(RequestsTest, TranscribeMultipartForm) {
    // Real encoded audio, because the test later checks that the service could decode it and
    // measure its length.
    const std::string ogg = oggOpusTone(0.5);
    const QByteArray audio = QByteArray::fromStdString(ogg);
    const auto reply = await(client->transcribe(audio, QStringLiteral("zh"), QStringLiteral("上次的內容"),
                                                {QStringLiteral("Murvo"), QStringLiteral("語音")}));
    EXPECT_FALSE(reply.likelyNoSpeech);
    EXPECT_TRUE(reply.provider.has_value());

    const QJsonObject entry = sentAt("/api/v1/transcribe", 0);
    EXPECT_EQ(entry.value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
    EXPECT_EQ(entry.value(QStringLiteral("status")).toInt(), 200);
    const QString b = boundaryOf(entry);
    // The boundary is a UUID in capitals with dashes and no braces, 36 characters long. A
    // lower-case one would fail here.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")).match(b).hasMatch())
        << b.toStdString();
    // The audio part comes first, then the text fields in this order. The two user words travel as
    // one field, joined by a comma without a space.
    EXPECT_EQ(partsOf(entry), (std::vector<LoggedPart>{{"file", QStringLiteral("audio.ogg audio/ogg %1").arg(audio.size())},
                                                       {"language", "zh"},
                                                       {"prompt", "上次的內容"},
                                                       {"user_words", "Murvo,語音"}}));
    // Index 0 is the file part, as the comparison above has just shown. The tolerance accepts a
    // length from 0.45 to 0.55 seconds.
    const QJsonObject decoded = entry.value(QStringLiteral("parts")).toArray()[0].toObject().value(QStringLiteral("audio")).toObject();
    EXPECT_TRUE(decoded.value(QStringLiteral("decoded")).toBool());
    EXPECT_NEAR(decoded.value(QStringLiteral("durationSeconds")).toDouble(), 0.5, 0.05);
    // Every boundary line, part header and line break accounted for.
    EXPECT_EQ(header(entry, QStringLiteral("Content-Length")),
              QString::number(formSize(b, audio.size(), true,
                                       {{"language", "zh"}, {"prompt", "上次的內容"}, {"user_words", "Murvo,語音"}})));
}

// An empty prompt and an empty word list must leave their parts out, not send them empty. Audio
// that does not start with the full "OggS" mark is sent as WAV, so the three bytes "Ogg" are
// labelled audio/wav too.
TEST_F(RequestsTest, TranscribeMinimalFormAndWavFallback) {
    const QByteArray wav = QByteArray::fromStdString(wavTone(0.3));
    const QByteArray shortOgg("Ogg");
    // The empty object leaves the first request to the service's own answer; the second request
    // gets the scripted reply.
    script("/api/v1/transcribe", {QJsonObject{}, replyOf(200, R"({"text":"","likelyNoSpeech":true})")});
    for (const QByteArray& audio : {wav, shortOgg}) {
        await(client->transcribe(audio, QStringLiteral("en"), QString(), {}));
    }
    const QJsonArray log = sent("/api/v1/transcribe");
    // ASSERT stops the test here if a request is absent, since the loop and the checks after it
    // index both entries.
    ASSERT_EQ(log.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QJsonObject entry = log[i].toObject();
        const QByteArray audio = i == 0 ? wav : shortOgg;
        const QString b = boundaryOf(entry);
        EXPECT_EQ(partsOf(entry), (std::vector<LoggedPart>{{"file", QStringLiteral("audio.wav audio/wav %1").arg(audio.size())},
                                                           {"language", "en"}}));
        EXPECT_EQ(header(entry, QStringLiteral("Content-Length")), QString::number(formSize(b, audio.size(), false, {{"language", "en"}})));
    }
    // Decoding is checked for the real WAV tone alone; three bytes cannot hold audio.
    EXPECT_TRUE(log[0].toObject().value(QStringLiteral("parts")).toArray()[0].toObject()
                    .value(QStringLiteral("audio")).toObject().value(QStringLiteral("decoded")).toBool());
    // Each request has a boundary of its own.
    EXPECT_NE(boundaryOf(log[0].toObject()), boundaryOf(log[1].toObject()));
}

TEST_F(RequestsTest, PolishJsonBodyHasSortedKeys) {
    // The second reply is a valid 200 with an empty text, which polish must report as an error
    // rather than return.
    script("/api/v1/polish", {QJsonObject{}, replyOf(200, R"({"text":""})")});
    const std::vector<std::map<QString, QString>> messages = {
        {{QStringLiteral("role"), QStringLiteral("system")}, {QStringLiteral("content"), QStringLiteral("Fix \"this\" a/b 中文")}},
        {{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), QStringLiteral("line1\nline2")}},
    };
    const auto reply = await(client->polish(messages, QStringLiteral("zh-TW"), true));
    EXPECT_FALSE(reply.text.isEmpty());
    try {
        await(client->polish({}, std::nullopt, std::nullopt));
        // Reached when polish returns normally; FAIL records the failure and leaves the test.
        FAIL() << "an empty text must fail";
    } catch (const MurvoAPIError& e) {
        EXPECT_EQ(e.kind(), MurvoAPIError::Kind::emptyResponse);
        EXPECT_EQ(e.localizedDescription(), QStringLiteral("伺服器回傳空結果"));
    }
    // Both requests are in the log, so the error of the second call came from its reply and not
    // from a check before sending.
    const QJsonArray log = sent("/api/v1/polish");
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].toObject().value(QStringLiteral("status")).toInt(), 200);
    EXPECT_EQ(header(log[0].toObject(), QStringLiteral("Content-Type")), QStringLiteral("application/json"));
    // Keys are sorted at both levels while the messages keep their order. The slash is written as
    // \/, the line break as \n, and the Chinese text stays unescaped.
    EXPECT_EQ(log[0].toObject().value(QStringLiteral("body")).toString(),
              QStringLiteral(R"({"hasScreenContext":true,"language":"zh-TW","messages":[{"content":"Fix \"this\" a\/b 中文","role":"system"},)"
                             R"({"content":"line1\nline2","role":"user"}]})"));
    // Absent optionals leave their keys out instead of writing null, but an empty message list is
    // still sent as [].
    EXPECT_EQ(log[1].toObject().value(QStringLiteral("body")).toString(), QStringLiteral(R"({"messages":[]})"));
}

// The raw multipart bytes (the service's log lists parts, not the body): a file with line
// breaks and non-text bytes, and text fields, framed exactly.
TEST(RequestsRecorderTest, TranscribeMultipartBodyIsByteExact) {
    TempFolder folder;
    UserDefaults defaults(folder.path("defaults.json"));
    auto store = std::make_shared<MemorySecretStore>();
    KeychainManager keychain(store, defaults, QStringLiteral("ai.murvo.app"));
    // There is no fixture to sign in here, so the token is put straight into the store before the
    // client sends anything.
    store->put(SecretStore::Place::current, QStringLiteral("ai.murvo.keychain"), QStringLiteral("jwt-token"), "token-1");
    RecordingServer server;
    HttpSession session;
    FakeClock clock;
    // The client gets plain pointers to session, keychain and clock, and its address function
    // refers to server. All of them are declared earlier so that they are destroyed after it.
    MurvoAPIClient client({&session, &keychain, &clock, [&] { return server.baseUrl(); }, {}, {}, {}});

    server.reply("/api/v1/transcribe", {200, R"({"text":"hello","likelyNoSpeech":false,"provider":"p"})"});
    // The length 5 is needed because the second literal starts with a zero byte and would
    // otherwise count as empty. The audio is 9 bytes in all, and "OggS" at its start selects the
    // audio/ogg label.
    const QByteArray audio = QByteArray("OggS") + QByteArray("\x00\x01\xff\r\n", 5);
    const auto reply = await(client.transcribe(audio, QStringLiteral("zh"), QStringLiteral("上次的內容"),
                                               {QStringLiteral("Murvo"), QStringLiteral("語音")}));
    EXPECT_EQ(reply.text, QStringLiteral("hello"));
    EXPECT_EQ(reply.provider, QStringLiteral("p"));

    const RecordedRequest sent = server.requestsTo("/api/v1/transcribe").at(0);
    const std::string type = sent.header("Content-Type").value_or("");
    // Takes all that follows the first "=". Without a header, find returns npos, npos + 1 wraps to
    // 0, and the boundary is empty, so the body comparison fails without an exception.
    const std::string b = type.substr(type.find('=') + 1);
    // The audio is copied with its explicit size, since a C string would end at the zero byte at
    // offset 4.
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

// The same key order and slash escaping as in the polish body, but for the bare array without an
// object around it.
TEST_F(RequestsTest, JsonArrayStringSortsKeysAndEscapesSlashes) {
    EXPECT_EQ(jsonArrayString({{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), QStringLiteral("a/b 字")}}}),
              QStringLiteral(R"([{"content":"a\/b 字","role":"user"}])"));
    // No messages give a valid empty array, not an empty text.
    EXPECT_EQ(jsonArrayString({}), QStringLiteral("[]"));
}

TEST_F(RequestsTest, EventBodyAndFailures) {
    LogCapture capture;
    // Replies are used in call order: the service's own answer, then 204, then 401. The 204 counts
    // as a failure although it is a 2xx status.
    script("/api/v1/event", {QJsonObject{}, replyOf(204, ""), replyOf(401, "expired")});
    // zeta is given before alpha so that the expected body shows sorting inside the metadata as
    // well.
    const QJsonObject metadata{{QStringLiteral("zeta"), 1}, {QStringLiteral("alpha"), QJsonArray{true, QStringLiteral("x")}}};
    await(client->reportEvent(QStringLiteral("dictation_timing"), metadata));
    // A failed report must not throw: an exception here would end the test. The failure is visible
    // in the log lines checked below.
    await(client->reportEvent(QStringLiteral("app_settings_snapshot"), std::nullopt));
    await(client->reportEvent(QStringLiteral("dictation_no_output"), std::nullopt));

    const QJsonArray log = sent("/api/v1/event");
    ASSERT_EQ(log.size(), 3);  // the 401 got no renewal and no repeat
    EXPECT_TRUE(recoveries.empty());
    EXPECT_EQ(log[0].toObject().value(QStringLiteral("status")).toInt(), 200);  // the service accepted it
    EXPECT_EQ(log[0].toObject().value(QStringLiteral("body")).toString(),
              QStringLiteral(R"({"eventType":"dictation_timing","metadata":{"alpha":[true,"x"],"zeta":1}})"));
    EXPECT_EQ(log[1].toObject().value(QStringLiteral("body")).toString(), QStringLiteral(R"({"eventType":"app_settings_snapshot"})"));
    EXPECT_EQ(header(log[0].toObject(), QStringLiteral("Content-Type")), QStringLiteral("application/json"));
    EXPECT_TRUE(capture.contains(QStringLiteral("reportEvent 'app_settings_snapshot' failed: HTTP 204")));
    EXPECT_TRUE(capture.contains(QStringLiteral("reportEvent 'dictation_no_output' failed: HTTP 401")));

    // Without a token the report stops before any request, so the count stays at 3, and the log
    // line says "error" with a text instead of "failed" with a status.
    removeToken();
    await(client->reportEvent(QStringLiteral("dictation_timing"), std::nullopt));
    EXPECT_TRUE(capture.contains(QStringLiteral("reportEvent 'dictation_timing' error: 尚未登入")));
    EXPECT_EQ(sent("/api/v1/event").size(), 3);
}

TEST_F(RequestsTest, QueryItems) {
    // Seeds one day on each side of the cut-off, so a wrong time or time zone in the query would
    // change which days come back.
    harness().http().Post("/__control/usage",
                          compact(QJsonObject{{"email", "first@example.com"},
                                              {"days", QJsonArray{QJsonObject{{"day", "2026-01-02"}, {"characters", 12}, {"seconds", 3}, {"count", 2}},
                                                                  QJsonObject{{"day", "2026-01-03"}, {"characters", 5}, {"seconds", 1}, {"count", 1}}}}}),
                          "application/json");
    // 03:05:06 UTC is already 3 January in Taipei: only the 2nd is before it.
    const auto days = await(client->fetchDailyUsage(QDateTime(QDate(2026, 1, 3), QTime(4, 5, 6, 789), QTimeZone(3600)),
                                                    QTimeZone("Asia/Taipei")));
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].day, QStringLiteral("2026-01-02"));
    EXPECT_EQ(days[0].characters, 12);
    EXPECT_DOUBLE_EQ(days[0].seconds, 3.0);
    EXPECT_EQ(days[0].count, 2);

    // Runs before any script call for this path, so the service itself answers the request without
    // a cursor.
    await(client->syncPull(std::nullopt));
    script("/api/v1/sync/pull", {replyOf(200, "{}"), replyOf(200, "{}")});
    await(client->syncPull(QStringLiteral("2026-01-01T00:00:00.000Z")));
    // In a query a bare "&" would end the value and a bare "+" is often read as a space, so this
    // value reveals a lack of escaping.
    await(client->syncPull(QStringLiteral("2026-01-01T08:00:00+08:00 & more")));

    // The time passed in was 04:05:06.789 at one hour ahead of UTC; it is sent as 03:05:06Z,
    // converted to UTC and without the milliseconds.
    const QJsonObject usage = sentAt("/api/v1/usage/daily", 0);
    EXPECT_EQ(usage.value(QStringLiteral("method")).toString(), QStringLiteral("GET"));
    EXPECT_EQ(usage.value(QStringLiteral("query")).toObject(),
              (QJsonObject{{"before", "2026-01-03T03:05:06Z"}, {"tz", "Asia/Taipei"}}));
    EXPECT_EQ(usage.value(QStringLiteral("bodySize")).toInt(), 0);
    const QJsonArray pulls = sent("/api/v1/sync/pull");
    ASSERT_EQ(pulls.size(), 3);
    EXPECT_EQ(pulls[0].toObject().value(QStringLiteral("status")).toInt(), 200);
    EXPECT_EQ(pulls[0].toObject().value(QStringLiteral("query")).toObject(), QJsonObject());
    EXPECT_EQ(pulls[1].toObject().value(QStringLiteral("query")).toObject(), (QJsonObject{{"since", "2026-01-01T00:00:00.000Z"}}));
    // "+", " " and "&" arrive as themselves, so they were escaped on the way.
    EXPECT_EQ(pulls[2].toObject().value(QStringLiteral("query")).toObject(),
              (QJsonObject{{"since", "2026-01-01T08:00:00+08:00 & more"}}));
}

TEST_F(RequestsTest, SyncPushSendsTheRecordAndChecksTheReply) {
    // The second reply has status 200 and "ok":true but no serverTime, and that alone must make
    // syncPush throw DecodingError.
    script("/api/v1/sync/push", {replyOf(200, R"({"ok":true,"serverTime":"2026-01-01T00:00:00Z"})"), replyOf(200, R"({"ok":true})")});
    const QJsonObject record{{QStringLiteral("modes"), QJsonArray{}}, {QStringLiteral("dictionary"), QJsonArray{}}};
    const QJsonObject reply = await(client->syncPush(record));
    EXPECT_EQ(reply.value(QStringLiteral("serverTime")).toString(), QStringLiteral("2026-01-01T00:00:00Z"));
    EXPECT_THROW(await(client->syncPush(record)), DecodingError);
    // The record is the whole body, with no wrapper around it, and its keys are sorted.
    EXPECT_EQ(sentAt("/api/v1/sync/push", 0).value(QStringLiteral("body")).toString(), QStringLiteral(R"({"dictionary":[],"modes":[]})"));
}

TEST_F(RequestsTest, BaseAddressWithPathPrefix) {
    // Replaces the fixture's client with one whose address has a path. The prefix must be kept:
    // resolving a relative path against "/prefix" by the usual URL rules would drop it.
    client = std::make_unique<MurvoAPIClient>(MurvoAPIClient::Dependencies{
        &session, &keychain, &clock, [&] { return QUrl(baseUrl().toString() + QStringLiteral("/prefix")); }, {}, {}, {}});
    script("/prefix/api/v1/sync/pull", {replyOf(200, "{}")});
    await(client->syncPull(std::nullopt));
    EXPECT_EQ(sent("/prefix/api/v1/sync/pull").size(), 1);
}

TEST_F(RequestsTest, WarmUps) {
    LogCapture capture;
    await(client->warmUp());
    // Reads the log afresh on each call and sorts it, so the check does not depend on the order in
    // which the requests arrive.
    auto paths = [&] {
        QStringList list;
        for (const QJsonValue& v : sent()) {
            const QJsonObject e = v.toObject();
            list.append(e.value(QStringLiteral("method")).toString() + u' ' + e.value(QStringLiteral("path")).toString());
        }
        list.sort();
        return list;
    };
    EXPECT_EQ(paths(), (QStringList{"POST /api/v1/dictate", "POST /api/v1/polish", "POST /api/v1/transcribe"}));
    for (const QJsonValue& v : sent()) {
        const QJsonObject e = v.toObject();
        EXPECT_EQ(header(e, QStringLiteral("Authorization")), bearer(token1));
        EXPECT_EQ(e.value(QStringLiteral("bodySize")).toInt(), 0);
        EXPECT_EQ(e.value(QStringLiteral("status")).toInt(), 200);  // the service takes them as warm-ups
    }
    EXPECT_TRUE(capture.contains(QStringLiteral("Warmup hit api/v1/dictate")));

    // An empty token: three skips, nothing sent. No token at all: nothing, not even a line.
    harness().http().Delete("/__control/log");
    // Old lines must go before the next warm-up, or they would mix with the skip lines counted
    // below.
    capture.clear();
    setToken(QString());
    await(client->warmUp());
    EXPECT_TRUE(sent().isEmpty());
    int skips = 0;
    for (const auto& line : capture.lines()) skips += line.message.startsWith(QLatin1String("Warmup skip")) ? 1 : 0;
    EXPECT_EQ(skips, 3);
    removeToken();
    capture.clear();
    await(client->warmUp());
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(capture.lines().empty());
}

// On the fake clock the dictate request goes out at 0 s, is held back at 5 s and goes out again at
// 16 s, while the probe is sent all three times.
TEST_F(RequestsTest, DictateWarmUpIsThrottledButItsProbeIsNot) {
    // Returns the sorted requests and then empties the service's log, so each call shows what was
    // sent since the last one.
    auto sentNow = [&] {
        QStringList list;
        for (const QJsonValue& v : sent()) {
            const QJsonObject e = v.toObject();
            list.append(e.value(QStringLiteral("method")).toString() + u' ' + e.value(QStringLiteral("path")).toString());
        }
        list.sort();
        harness().http().Delete("/__control/log");
        return list;
    };
    const QStringList both{"HEAD /icon.svg", "POST /api/v1/dictate"};
    await(client->warmUpDictate());
    // This and the next check must come before sentNow, which clears the entries they read.
    EXPECT_FALSE(header(sentAt("/icon.svg", 0), QStringLiteral("Authorization")));  // the probe carries no headers of ours
    EXPECT_EQ(header(sentAt("/api/v1/dictate", 0), QStringLiteral("Authorization")), bearer(token1));
    EXPECT_EQ(sentNow(), both);
    clock.advance(std::chrono::seconds(5));
    await(client->warmUpDictate());
    EXPECT_EQ(sentNow(), QStringList{"HEAD /icon.svg"});
    clock.advance(std::chrono::seconds(11));
    await(client->warmUpDictate());
    EXPECT_EQ(sentNow(), both);
}

}  // namespace
}  // namespace murvo::test
