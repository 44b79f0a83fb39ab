/*
 * Sends transcription and polish requests through the service objects, the API client and a real
 * HTTP session to a service harness on the local machine. A test either lets the harness answer by
 * itself or scripts a reply for a path, which has to be done before the call. It then checks the
 * returned record or error, and in some tests also the harness's log of what was sent. The harness
 * and its account are shared by the whole suite, while the client objects, settings folder and
 * secret store are new for each test.
 */
#include "pipeline/APISpeechServiceClient.h"
#include "pipeline/PolishService.h"
#include "pipeline/TranscriptionService.h"

#include "AudioFixtures.h"
#include "ServiceHarness.h"
#include "TestSupport.h"

#include "platform/UserDefaults.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/MemorySecretStore.h"
#include "service/HttpSession.h"
#include "service/KeychainManager.h"
#include "service/MurvoAPIClient.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

namespace murvo::test {
namespace {

// The speech services over the program's service client, against the stand-in service.
class APISpeechServiceClientTest : public ::testing::Test {
protected:
    // Started once for the suite. The access token of its one account is kept and put into each
    // test's secret store.
    static void SetUpTestSuite() {
        harness_ = new ServiceHarness();
        token_ = QString::fromStdString(harness_->createAccount("speaker@example.com").access);
    }
    static void TearDownTestSuite() {
        delete harness_;
        harness_ = nullptr;
    }

    // The client gets pointers to the session, keychain and clock members, and asks for the base
    // address through a function that reads the harness's port at each call.
    APISpeechServiceClientTest()
        : defaults(folder.path("defaults.json")),
          store(std::make_shared<MemorySecretStore>()),
          keychain(store, defaults, QStringLiteral("ai.murvo.app")),
          client(MurvoAPIClient::Dependencies{&session, &keychain, &clock,
                                              [] { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(harness_->port())); },
                                              [] { return QStringLiteral("e30="); }, {}, {}}),
          speech(client),
          transcription(speech),
          polishing(speech) {
        // The harness outlives the tests, so its state is reset for each one; entry() reads index
        // 0 and expects it to be this test's own request.
        harness_->reset();
        // Puts the suite's token in the store as UTF-8 bytes before a request is made, so the
        // client acts as a signed-in account.
        store->put(SecretStore::Place::current, QStringLiteral("ai.murvo.keychain"), QStringLiteral("jwt-token"), token_.toUtf8());
    }

    // The logged request for a path; index chooses among several requests to the same path.
    static QJsonObject entry(const std::string& path, int index = 0) { return harness_->log(path).at(index).toObject(); }
    // The harness takes a list of replies for a path; this wraps a single one.
    static void script(const std::string& path, const QJsonObject& reply) { harness_->script(path, QJsonArray{reply}); }

    // The order of these members matters: each is built from ones above it (defaults from folder,
    // keychain from store and defaults, client from session, keychain and clock, the services from
    // speech). Destruction runs the other way, so nothing outlives what it points to.
    TempFolder folder;
    UserDefaults defaults;
    std::shared_ptr<MemorySecretStore> store;
    KeychainManager keychain;
    HttpSession session;
    FakeClock clock;
    MurvoAPIClient client;
    APISpeechServiceClient speech;
    TranscriptionService transcription;
    PolishService polishing;

    static inline ServiceHarness* harness_ = nullptr;
    static inline QString token_;
};

TEST_F(APISpeechServiceClientTest, TranscribesOggOpus) {
    const QByteArray audio = QByteArray::fromStdString(oggOpusTone(0.6));
    const TranscriptionResult result =
        await(transcription.transcribe(audio, QStringLiteral("en"), QStringLiteral("Murvo, Qt."), {QStringLiteral("Murvo"), QStringLiteral("QCoro")}));
    EXPECT_FALSE(result.likelyNoSpeech);
    EXPECT_TRUE(result.provider && result.model);

    const QJsonObject sent = entry("/api/v1/transcribe");
    EXPECT_EQ(sent.value(QStringLiteral("status")).toInt(), 200);
    const QJsonArray parts = sent.value(QStringLiteral("parts")).toArray();
    // Exactly four parts, checked by position: the file, the language, the prompt and the
    // vocabulary.
    ASSERT_EQ(parts.size(), 4);
    const QJsonObject file = parts[0].toObject();
    EXPECT_EQ(file.value(QStringLiteral("contentType")).toString(), QStringLiteral("audio/ogg"));
    // The logged size equals the input's, so the audio is uploaded without being changed in
    // length; the decoded flag shows that it arrived as readable audio.
    EXPECT_EQ(file.value(QStringLiteral("size")).toInteger(), audio.size());
    EXPECT_TRUE(file.value(QStringLiteral("audio")).toObject().value(QStringLiteral("decoded")).toBool());
    EXPECT_EQ(parts[1].toObject().value(QStringLiteral("value")).toString(), QStringLiteral("en"));
    EXPECT_EQ(parts[2].toObject().value(QStringLiteral("value")).toString(), QStringLiteral("Murvo, Qt."));
    // The vocabulary travels as one value, joined by a comma without a space.
    EXPECT_EQ(parts[3].toObject().value(QStringLiteral("value")).toString(), QStringLiteral("Murvo,QCoro"));
}

TEST_F(APISpeechServiceClientTest, RecordsAreCarriedFieldForField) {
    script("/api/v1/transcribe", QJsonObject{{"status", 200},
                                            {"json", QJsonObject{{"text", "你好"}, {"likelyNoSpeech", true}, {"provider", "p1"}, {"model", "m1"}}}});
    EXPECT_EQ(await(transcription.transcribe(QByteArray::fromStdString(oggOpusTone(0.3)), QStringLiteral("zh"), std::nullopt, {})),
              (TranscriptionResult{QStringLiteral("你好"), true, QStringLiteral("p1"), QStringLiteral("m1")}));
    // An empty text is a valid result, not an error. Provider and model are missing from this
    // reply and come back as nullopt. QString() compares equal to an empty string.
    script("/api/v1/transcribe", QJsonObject{{"status", 200}, {"json", QJsonObject{{"text", ""}, {"likelyNoSpeech", false}}}});
    EXPECT_EQ(await(transcription.transcribe(QByteArray::fromStdString(oggOpusTone(0.3)), QStringLiteral("zh"), std::nullopt, {})),
              (TranscriptionResult{QString(), false, std::nullopt, std::nullopt}));

    // Here model is present but JSON null, which gives nullopt just as the missing key did above.
    script("/api/v1/polish", QJsonObject{{"status", 200}, {"json", QJsonObject{{"text", "Done."}, {"provider", "p2"}, {"model", QJsonValue()}}}});
    // Asks the client directly, without PolishService between, so the record is compared as the
    // client returns it.
    EXPECT_EQ(await(speech.polish({PolishMessage::user(QStringLiteral("done"))}, std::nullopt, std::nullopt)),
              (PolishOutput{QStringLiteral("Done."), QStringLiteral("p2"), std::nullopt}));
}

TEST_F(APISpeechServiceClientTest, PolishesTheConversation) {
    PolishRequest request;
    request.transcript = QStringLiteral("hello there this is a test");
    request.speechCode = QStringLiteral("en-US");
    request.vocabulary = QStringList{QStringLiteral("Murvo")};
    request.screenContext = QStringLiteral("An open editor");
    const PolishOutput output = await(polishing.polish(request));
    EXPECT_FALSE(output.text.isEmpty());
    EXPECT_TRUE(output.provider && output.model);

    const QJsonObject sent = entry("/api/v1/polish");
    EXPECT_EQ(sent.value(QStringLiteral("status")).toInt(), 200);
    const QJsonObject body = sent.value(QStringLiteral("json")).toObject();
    QJsonArray expected;
    // The expected messages come from the same function the service has for building them, so the
    // test checks order, roles and contents on the wire without fixing the wording of the prompt.
    for (const PolishMessage& m : PolishService::polishMessages(request)) {
        expected.append(QJsonObject{{"role", m.role}, {"content", m.content}});
    }
    EXPECT_EQ(body.value(QStringLiteral("messages")).toArray(), expected);
    EXPECT_EQ(body.value(QStringLiteral("language")).toString(), QStringLiteral("en-US"));
    // Compared as a JSON value, so a missing key or the string "true" would fail.
    EXPECT_EQ(body.value(QStringLiteral("hasScreenContext")), QJsonValue(true));
}

// Three kinds of failure pass through the services with their own types: a refusal by the service,
// a reply that does not fit the record, and a transport error.
TEST_F(APISpeechServiceClientTest, ErrorsReachTheCallerUnchanged) {
    script("/api/v1/polish", QJsonObject{{"status", 429}, {"json", QJsonObject{{"error", "rate_limited"}}}});
    try {
        await(polishing.polish(PolishRequest{QStringLiteral("hi"), QStringLiteral("en"), QStringList{}, {}, {}, {}}));
        // Reached when the call returns normally; without it a missing error would pass unnoticed.
        FAIL() << "no error";
    } catch (const MurvoAPIError& e) {
        EXPECT_EQ(e.kind(), MurvoAPIError::Kind::rateLimited);
    }
    // Status 200 and valid JSON, but text is a number where a string is needed, so the failure
    // comes from decoding the record and not from the status.
    script("/api/v1/transcribe", QJsonObject{{"status", 200}, {"body", R"({"text":1})"}});
    EXPECT_THROW(await(transcription.transcribe(QByteArray("OggS"), QStringLiteral("en"), std::nullopt, {})), DecodingError);
    script("/api/v1/transcribe", QJsonObject{{"delayMs", 2000}});
    // The reply is held back for 2000 ms against a limit of 200 ms, so the session gives up first.
    // The limit is set only now, and so leaves the earlier calls alone; the session belongs to
    // this test.
    session.setTimeoutOverride(std::chrono::milliseconds(200));
    try {
        await(transcription.transcribe(QByteArray("OggS"), QStringLiteral("en"), std::nullopt, {}));
        FAIL() << "no error";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.kind(), HttpError::Kind::timedOut);
    }
}

}  // namespace
}  // namespace murvo::test
