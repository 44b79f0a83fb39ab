#include "support/RecordingServer.h"
#include "ServiceHarness.h"
#include "TestSupport.h"

#include "service/HttpSession.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

namespace murvo::test {
namespace {

// Against the stand-in service, one per suite.
class HttpSessionServiceTest : public ::testing::Test {
protected:
    // Started once and shared, so SetUp resets it before each test; without that, scripted replies
    // and log entries of one test could show up in the next.
    static void SetUpTestSuite() { harness_ = new ServiceHarness(); }
    static void TearDownTestSuite() {
        delete harness_;
        harness_ = nullptr;
    }
    void SetUp() override { harness_->reset(); }

    static QUrl url(const QString& path) { return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(harness_->port()).arg(path)); }
    static void script(const std::string& path, const QJsonObject& reply) { harness_->script(path, QJsonArray{reply}); }
    static QJsonArray log(const std::string& path = {}) { return harness_->log(path); }

    static inline ServiceHarness* harness_ = nullptr;
};

TEST_F(HttpSessionServiceTest, TimingsOfFirstAndReusedConnection) {
    HttpSession session;
    auto post = [&](QByteArray body) {
        // Scripts one reply per call, so both requests find an answer waiting.
        script("/api/v1/timing", QJsonObject{{"status", 200}, {"json", QJsonObject{}}});
        HttpRequest request;
        request.method = "POST";
        request.url = url(QStringLiteral("/api/v1/timing"));
        request.setHeader("Content-Type", "application/octet-stream");
        request.body = std::move(body);
        return await(session.perform(request));
    };

    const QByteArray big(200'000, 'x');
    // Order matters: this request opens the connection and is awaited to its end, which leaves the
    // connection free for the second one to reuse.
    const HttpResponse first = post(big);
    const HttpResponse second = post("small body");

    EXPECT_EQ(first.status, 200);
    EXPECT_FALSE(first.timings.reused);
    EXPECT_TRUE(second.timings.reused);
    EXPECT_EQ(first.timings.protocol, QStringLiteral("http/1.1"));
    EXPECT_EQ(second.timings.protocol, QStringLiteral("http/1.1"));
    EXPECT_EQ(first.timings.requestBytes, big.size());
    // "small body" is 10 bytes long; the count covers the body without the headers.
    EXPECT_EQ(second.timings.requestBytes, 10);
    // A new connection has its lookup and connect phases, plain http no TLS; a reused one none.
    EXPECT_TRUE(first.timings.dnsMs && first.timings.connectMs);
    EXPECT_FALSE(first.timings.tlsMs);
    EXPECT_FALSE(second.timings.dnsMs || second.timings.connectMs || second.timings.tlsMs);
    for (const HttpTimings& t : {first.timings, second.timings}) {
        // Only the sign is checked, since a phase over loopback can be too short to measure.
        EXPECT_GE(t.uploadMs, 0);
        EXPECT_GE(t.waitMs, 0);
        EXPECT_GE(t.downloadMs, 0);
    }
    // What the service received is what was counted as sent.
    const QJsonArray sent = log("/api/v1/timing");
    // An assertion rather than an expectation, because the entries are indexed right below.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].toObject().value(QStringLiteral("bodySize")).toInteger(), first.timings.requestBytes);
    EXPECT_EQ(sent[1].toObject().value(QStringLiteral("bodySize")).toInteger(), second.timings.requestBytes);
}

TEST_F(HttpSessionServiceTest, ReplyHeadersStatusAndMethods) {
    HttpSession session;
    script("/icon.svg", QJsonObject{{"status", 404}, {"body", "missing"}, {"contentType", "text/plain"}});
    HttpRequest head;
    head.method = "HEAD";
    head.url = url(QStringLiteral("/icon.svg"));
    const HttpResponse response = await(session.perform(head));
    // An error status is an ordinary response here, not an exception.
    EXPECT_EQ(response.status, 404);
    // The script holds the body "missing", but a reply to HEAD carries headers only.
    EXPECT_TRUE(response.body.isEmpty());
    EXPECT_EQ(response.header("content-type"), QByteArray("text/plain"));
    EXPECT_EQ(log("/icon.svg").at(0).toObject().value(QStringLiteral("method")).toString(), QStringLiteral("HEAD"));

    // A POST without body carries no made-up form content type.
    HttpRequest empty;
    empty.method = "POST";
    empty.url = url(QStringLiteral("/api/v1/dictate"));
    await(session.perform(empty));
    const QJsonObject sent = log("/api/v1/dictate").at(0).toObject();
    EXPECT_EQ(sent.value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
    const QJsonObject headers = sent.value(QStringLiteral("headers")).toObject();
    EXPECT_FALSE(headers.contains(QStringLiteral("content-type")));
    EXPECT_EQ(headers.value(QStringLiteral("content-length")).toString(), QStringLiteral("0"));
}

TEST_F(HttpSessionServiceTest, CancellationEndsTheRequest) {
    HttpSession session;
    // The 3 second delay keeps the reply outstanding long enough for the cancel to hit a running
    // request.
    script("/slow", QJsonObject{{"status", 200}, {"json", QJsonObject{}}, {"delayMs", 3000}});
    CancellationToken token;
    HttpRequest request;
    request.url = url(QStringLiteral("/slow"));
    bool failed = false;
    HttpError::Kind kind{};
    auto task = [&]() -> QCoro::Task<void> {
        try {
            co_await session.perform(request, token);
        } catch (const HttpError& e) {
            failed = true;
            kind = e.kind();
        }
    }();
    // Wait until the service has logged the request. Cancelling earlier could end it before it was
    // sent, which would test a different path.
    ASSERT_TRUE(spinUntil([&] { return !log("/slow").isEmpty(); }));
    token.cancel();
    ASSERT_TRUE(spinUntil([&] { return failed; }));
    EXPECT_EQ(kind, HttpError::Kind::cancelled);
    // The cancelled transfer must also be gone from the session's count, not just reported as
    // failed.
    EXPECT_EQ(session.activeTransfers(), 0);
}

// The stand-in sends a reply in one piece, so a body that trickles in needs the in-test server.
TEST(HttpSessionTest, TimeOutIsAnInactivityLimitNotATotal) {
    RecordingServer server;
    HttpSession session;
    // Ten pieces 100 ms apart: a second in all, never 300 ms without progress.
    server.reply("/slow", {200, std::string(1000, 'y'), "text/plain", {}, std::chrono::milliseconds(100), 10});
    HttpRequest request;
    request.url = server.baseUrl().resolved(QUrl(QStringLiteral("/slow")));
    request.timeout = std::chrono::milliseconds(300);
    const HttpResponse response = await(session.perform(request));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, QByteArray(1000, 'y'));

    // The same request again, now with a reply held back for 30 seconds. Nothing arrives within
    // the 300 ms limit, so it has to fail.
    server.reply("/slow", {200, "{}", "application/json", std::chrono::seconds(30)});
    try {
        await(session.perform(request));
        // Reached only if no exception came. FAIL records the failure and returns from the test,
        // so the handler below does not take it for a time-out.
        FAIL() << "no time-out";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.kind(), HttpError::Kind::timedOut);
    }
}

// Tokens from a callback link and the sound server's device name are chosen by others: none
// may add a header or split the request.
TEST(HttpSessionTest, HeaderValuesCannotAddHeaders) {
    RecordingServer server;
    HttpSession session;
    HttpRequest request;
    request.url = server.baseUrl().resolved(QUrl(QStringLiteral("/api/v1/me")));
    // Line breaks are dropped and the text around them is joined: "tok", CR, LF, "X-Injected: yes"
    // arrives as the single value "tokX-Injected: yes".
    request.setHeader("Authorization", "Bearer tok\r\nX-Injected: yes");
    request.setHeader("X-Mic-Name", "Mic\nX-Other: 1\r\n\r\nGET /evil HTTP/1.1");
    // The explicit length keeps the zero byte inside the value, where a plain C string would end.
    // The 7 bytes are the six written ones plus the literal's closing zero. Both zeros and 0x7f
    // are dropped and the tab stays, which leaves "ab", tab, "c".
    request.setHeader("X-Nul", QByteArray("a\0b\x7f\tc", 7));
    // A line break in a name is treated differently from one in a value: the whole header is left
    // out, as the list of received names below shows.
    request.setHeader("X-Bad\r\nX-Named: 1", "v");
    // Bytes above 0x7f, here a two-byte UTF-8 letter, must pass through unchanged.
    request.setHeader("X-Plain", "caf\xc3\xa9 ok");
    const HttpResponse response = await(session.perform(request));
    EXPECT_EQ(response.status, 200);

    const auto received = server.requests();
    // Exactly one request: the "GET /evil" text inside the microphone name did not turn into a
    // second one.
    ASSERT_EQ(received.size(), 1u);
    const RecordedRequest& sent = received[0];
    // The full list is compared, so any smuggled name such as x-injected, x-other or x-named would
    // fail it. The test did not set accept and host; they are added on the way out.
    EXPECT_EQ(sent.headerNames(), (std::vector<std::string>{"accept", "authorization", "host", "x-mic-name", "x-nul",
                                                            "x-plain"}));
    EXPECT_EQ(sent.header("Authorization"), "Bearer tokX-Injected: yes");
    EXPECT_EQ(sent.header("X-Mic-Name"), "MicX-Other: 1GET /evil HTTP/1.1");
    EXPECT_EQ(sent.header("X-Nul"), "ab\tc");
    EXPECT_EQ(sent.header("X-Plain"), "caf\xc3\xa9 ok");
}

TEST(HttpSessionTest, UnsupportedSchemeFailsWithoutSending) {
    HttpSession session;
    HttpRequest request;
    request.url = QUrl(QStringLiteral("ftp://127.0.0.1/file"));
    // The refusal comes as an HttpError when the task is awaited; no server is set up because
    // nothing should be sent.
    EXPECT_THROW(await(session.perform(request)), HttpError);
}

}  // namespace
}  // namespace murvo::test
