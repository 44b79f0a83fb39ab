#include "service/HttpSession.h"
#include "service/ServiceReplies.h"
#include "service/TokenText.h"

#include <gtest/gtest.h>

namespace murvo::test {
namespace {

template <typename Record>
bool decodes(const char* json) {
    try {
        Record::decode(QByteArray(json));
        return true;
    } catch (const DecodingError&) {
        return false;
    }
}

TEST(ServiceRepliesTest, StrictDecodingTable) {
    struct Case {
        const char* json;
        bool ok;
    };
    const std::vector<Case> transcribe = {
        {R"({"text":"a","likelyNoSpeech":false})", true},
        {R"({"text":"a","likelyNoSpeech":false,"provider":null,"extra":[1]})", true},
        {R"({"text":"a"})", false},                            // never taken as false
        {R"({"text":"a","likelyNoSpeech":"false"})", false},   // wrong type
        {R"({"text":null,"likelyNoSpeech":false})", false},    // null for a required member
        {R"({"text":1,"likelyNoSpeech":false})", false},
        {R"({"text":"a","likelyNoSpeech":false,"model":3})", false},  // optional, but of the wrong type
        {R"(["text"])", false},
        {R"(not json)", false},
    };
    for (const Case& c : transcribe) EXPECT_EQ(decodes<TranscribeResponse>(c.json), c.ok) << c.json;

    const std::vector<Case> usage = {
        {R"({"days":[]})", true},
        {R"({"days":[{"day":"2026-01-01","characters":12,"seconds":12,"count":1}]})", true},
        {R"({"days":[{"day":"2026-01-01","characters":12.0,"seconds":1.5,"count":1}]})", true},
        {R"({"days":[{"day":"2026-01-01","characters":12.5,"seconds":1,"count":1}]})", false},
        {R"({"days":[{"day":"2026-01-01","characters":12,"seconds":1}]})", false},
        {R"({"days":[1]})", false},
        {R"({})", false},
    };
    for (const Case& c : usage) EXPECT_EQ(decodes<DailyUsageResponse>(c.json), c.ok) << c.json;

    const std::vector<Case> dictate = {
        {R"({"outcome":"polished","transcript":"t","likelyNoSpeech":false})", true},
        {R"({"outcome":"polished","transcript":"t","likelyNoSpeech":false,"serverTiming":{"authMs":1,"sttMs":2,"polishMs":3,"totalMs":4}})", true},
        {R"({"outcome":"polished","transcript":"t","likelyNoSpeech":false,"serverTiming":{"authMs":1,"sttMs":2,"polishMs":3}})", false},
        {R"({"outcome":"polished","likelyNoSpeech":false})", false},
        {R"({"outcome":"polished","transcript":"t","likelyNoSpeech":false,"stt":"x"})", false},
    };
    for (const Case& c : dictate) EXPECT_EQ(decodes<DictateResponse>(c.json), c.ok) << c.json;

    EXPECT_TRUE(decodes<PolishResponse>(R"({"text":""})"));
    EXPECT_FALSE(decodes<PolishResponse>(R"({"provider":"p"})"));
}

TEST(ServiceRepliesTest, DictateReplyFields) {
    const DictateResponse r = DictateResponse::decode(R"({
        "outcome":"rewritten","reason":"r","transcript":"raw","likelyNoSpeech":true,"text":"done",
        "stt":{"provider":"a","model":"m1","latencyMs":120},"polish":{"provider":null},
        "serverTiming":{"authMs":1,"sttMs":2,"polishMs":3,"totalMs":4},
        "messagesHash":"h","rewrite":"dictate","avgLogprob":-0.25,"net":{"buildMs":9}})");
    EXPECT_EQ(r.outcome, QStringLiteral("rewritten"));
    EXPECT_EQ(r.reason, QStringLiteral("r"));
    EXPECT_TRUE(r.likelyNoSpeech);
    EXPECT_EQ(r.text, QStringLiteral("done"));
    ASSERT_TRUE(r.stt);
    EXPECT_EQ(r.stt->latencyMs, 120);
    ASSERT_TRUE(r.polish);
    EXPECT_FALSE(r.polish->provider);
    ASSERT_TRUE(r.serverTiming);
    EXPECT_EQ(r.serverTiming->totalMs, 4);
    EXPECT_FALSE(r.serverTiming->bodyMs);
    EXPECT_EQ(r.rewrite, QStringLiteral("dictate"));
    EXPECT_DOUBLE_EQ(r.avgLogprob.value_or(0), -0.25);
    EXPECT_FALSE(r.net);  // never read from the reply

    HttpTimings timings;
    timings.reused = true;
    timings.protocol = QStringLiteral("h2");
    timings.requestBytes = 42;
    const DictateNetTiming net = DictateNetTiming::from(7, timings);
    EXPECT_EQ(net.buildMs, 7);
    EXPECT_EQ(net.reused, true);
    EXPECT_EQ(net.proto, QStringLiteral("h2"));
    EXPECT_EQ(net.reqBytes, 42);
    EXPECT_FALSE(net.dnsMs);
}

TEST(ServiceRepliesTest, TokenRepliesTakeOnlyTokensThatFitAHeader) {
    const struct {
        const char* name;
        const char* json;
        bool tokens;
        const char* code;
    } cases[] = {
        {"both tokens and an expiry", R"({"access_token":"a.b-c_d","refresh_token":"r1","access_expires_at":1893456000})", true, "unknown"},
        {"a line break in the access token", R"({"access_token":"a
X-Evil: 1","refresh_token":"r1","access_expires_at":1})", false, "unknown"},
        {"a space in the refresh token", R"({"access_token":"a","refresh_token":"r 1","access_expires_at":1})", false, "unknown"},
        {"non-ASCII", R"({"access_token":"ä","refresh_token":"r","access_expires_at":1})", false, "unknown"},
        {"an expiry as text", R"({"access_token":"a","refresh_token":"r","access_expires_at":"1"})", false, "unknown"},
        {"an error code", R"({"code":"refresh_revoked"})", false, "refresh_revoked"},
        {"not JSON", "<html>", false, "unknown"},
    };
    for (const auto& c : cases) {
        const TokenResponse reply = TokenResponse::decode(QByteArray(c.json));
        EXPECT_EQ(reply.tokens.has_value(), c.tokens) << c.name;
        EXPECT_EQ(reply.code, QString::fromLatin1(c.code)) << c.name;
    }
    const QByteArray tooLong = R"({"access_token":")" + QByteArray(kMaxTokenLength + 1, 'a') +
                               R"(","refresh_token":"r","access_expires_at":1})";
    EXPECT_FALSE(TokenResponse::decode(tooLong).tokens);
}

}  // namespace
}  // namespace murvo::test
