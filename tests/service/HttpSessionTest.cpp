#include "support/RecordingServer.h"
#include "TestSupport.h"

#include "service/HttpSession.h"

#include <gtest/gtest.h>

namespace murvo::test {
namespace {

TEST(HttpSessionTest, TimingsOfFirstAndReusedConnection) {
    RecordingServer server;
    HttpSession session;
    auto post = [&](QByteArray body) {
        HttpRequest request;
        request.method = "POST";
        request.url = server.baseUrl().resolved(QUrl(QStringLiteral("/api/v1/dictate")));
        request.setHeader("Content-Type", "application/octet-stream");
        request.body = std::move(body);
        return await(session.perform(request));
    };

    const QByteArray big(200'000, 'x');
    const HttpResponse first = post(big);
    const HttpResponse second = post("small body");

    EXPECT_EQ(first.status, 200);
    EXPECT_FALSE(first.timings.reused);
    EXPECT_TRUE(second.timings.reused);
    EXPECT_EQ(first.timings.protocol, QStringLiteral("http/1.1"));
    EXPECT_EQ(second.timings.protocol, QStringLiteral("http/1.1"));
    EXPECT_EQ(first.timings.requestBytes, big.size());
    EXPECT_EQ(second.timings.requestBytes, 10);
    // A new connection has its lookup and connect phases, plain http no TLS; a reused one none.
    EXPECT_TRUE(first.timings.dnsMs && first.timings.connectMs);
    EXPECT_FALSE(first.timings.tlsMs);
    EXPECT_FALSE(second.timings.dnsMs || second.timings.connectMs || second.timings.tlsMs);
    for (const HttpTimings& t : {first.timings, second.timings}) {
        EXPECT_GE(t.uploadMs, 0);
        EXPECT_GE(t.waitMs, 0);
        EXPECT_GE(t.downloadMs, 0);
    }
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[0].body.size(), static_cast<size_t>(big.size()));
}

TEST(HttpSessionTest, ReplyHeadersStatusAndMethods) {
    RecordingServer server;
    HttpSession session;
    server.reply("/icon.svg", {404, "missing", "text/plain"});
    HttpRequest head;
    head.method = "HEAD";
    head.url = server.baseUrl().resolved(QUrl(QStringLiteral("/icon.svg")));
    const HttpResponse response = await(session.perform(head));
    EXPECT_EQ(response.status, 404);
    EXPECT_TRUE(response.body.isEmpty());
    EXPECT_EQ(response.header("content-type"), QByteArray("text/plain"));
    EXPECT_EQ(server.requests().at(0).method, "HEAD");

    // A POST without body carries no made-up form content type.
    HttpRequest empty;
    empty.method = "POST";
    empty.url = server.baseUrl().resolved(QUrl(QStringLiteral("/api/v1/dictate")));
    EXPECT_EQ(await(session.perform(empty)).status, 200);
    const RecordedRequest sent = server.requests().at(1);
    EXPECT_EQ(sent.method, "POST");
    EXPECT_FALSE(sent.header("Content-Type"));
    EXPECT_EQ(sent.header("Content-Length"), "0");
}

TEST(HttpSessionTest, CancellationEndsTheRequest) {
    RecordingServer server;
    HttpSession session;
    server.reply("/slow", {200, "{}", "application/json", std::chrono::seconds(30)});
    CancellationToken token;
    HttpRequest request;
    request.url = server.baseUrl().resolved(QUrl(QStringLiteral("/slow")));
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
    ASSERT_TRUE(spinUntil([&] { return !server.requests().empty(); }));
    token.cancel();
    ASSERT_TRUE(spinUntil([&] { return failed; }));
    EXPECT_EQ(kind, HttpError::Kind::cancelled);
    EXPECT_EQ(session.activeTransfers(), 0);
}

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

    server.reply("/slow", {200, "{}", "application/json", std::chrono::seconds(30)});
    try {
        await(session.perform(request));
        FAIL() << "no time-out";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.kind(), HttpError::Kind::timedOut);
    }
}

TEST(HttpSessionTest, UnsupportedSchemeFailsWithoutSending) {
    HttpSession session;
    HttpRequest request;
    request.url = QUrl(QStringLiteral("ftp://127.0.0.1/file"));
    EXPECT_THROW(await(session.perform(request)), HttpError);
}

}  // namespace
}  // namespace murvo::test
