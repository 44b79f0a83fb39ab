/*
 * Turns the timings of one dictation into property maps and checks what ends up in them. An HTTP
 * reply goes through makeNetTiming into a record, which addNetTimingProperties then writes into a
 * map. dictationTimingProperties builds the map of a dictation that gave text,
 * dictationNoOutputProperties the map of one that gave none. A value that is not known leaves its
 * key out instead of being sent as zero, so the tests ask whether a key is present as well as what
 * it holds.
 */
#include "pipeline/DictationTelemetry.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace murvo::test {
namespace {

using namespace DictationTelemetry;

// Without an edge the header itself is missing, which is not the same as an empty one. A reused
// connection leaves dnsMs and connectMs unset, and no TLS time is set in either case.
HttpResponse replyWithEdge(std::optional<QByteArray> edge, bool reused = false) {
    HttpResponse r;
    r.status = 200;
    if (edge) r.headers.push_back({"X-Edge-Id", *edge});
    r.timings.reused = reused;
    r.timings.protocol = QStringLiteral("http/1.1");
    if (!reused) {
        r.timings.dnsMs = 1;
        r.timings.connectMs = 2;
    }
    r.timings.uploadMs = 3;
    r.timings.waitMs = 40;
    r.timings.downloadMs = 5;
    r.timings.requestBytes = 1234;
    return r;
}

QStringList keys(const QVariantMap& m) { return m.keys(); }

TEST(DictationTelemetryTest, NetTimingFromTheReply) {
    struct Case {
        std::optional<QByteArray> header;
        std::optional<QString> edge;
    } cases[] = {
        {QByteArray("fra1::iad1::abc123"), QStringLiteral("fra1::iad1")},
        {QByteArray("fra1"), QString()},
        {QByteArray("a::b"), QStringLiteral("a")},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // The part after the last "::" is dropped: "fra1::iad1::abc123" gives "fra1::iad1", and
        // "a::b" gives "a". A header with no "::" still counts as present, so netEdge is in the
        // map for it; it is left out just where the reply had no such header.
        const DictateNetTiming net = makeNetTiming(7, replyWithEdge(c.header));
        EXPECT_EQ(net.edge, c.edge) << (c.header ? c.header->constData() : "no header");
        QVariantMap p;
        addNetTimingProperties(net, p);
        EXPECT_EQ(p.value("netBuildMs").toLongLong(), 7);
        EXPECT_EQ(p.contains("netEdge"), c.edge.has_value());
        EXPECT_EQ(p.value("netWaitMs").toLongLong(), 40);
        EXPECT_EQ(p.value("netReqBytes").toLongLong(), 1234);
    }

    // A reused connection has no lookup, connect or TLS phase; the rest is still sent.
    QVariantMap reused;
    addNetTimingProperties(makeNetTiming(1, replyWithEdge(std::nullopt, true)), reused);
    for (const char* absent : {"netDnsMs", "netConnectMs", "netTlsMs"}) EXPECT_FALSE(reused.contains(absent)) << absent;
    EXPECT_EQ(reused.value("netReused").toBool(), true);
    EXPECT_EQ(reused.value("netProto").toString(), QStringLiteral("http/1.1"));

    // Without a reply only the build time is known.
    QVariantMap bare;
    addNetTimingProperties(makeNetTiming(3, std::nullopt), bare);
    // Comparing the whole key list makes a stray property fail too, which probing for single keys
    // would miss.
    EXPECT_EQ(keys(bare), QStringList{QStringLiteral("netBuildMs")});
}

// Sets the plain figures and leaves the optional parts alone, so the first map built from it shows
// which keys must stay out.
DictationTiming sampleTiming() {
    DictationTiming t;
    t.stopToInsertMs = 900;
    t.encodeMs = 40;
    t.encodeCpuMs = 35;
    t.prepMs = 5;
    t.roundTripMs = 700;
    t.deliverMs = -2;
    t.turnWaitMs = 0;
    // 1.25 is exact in binary, so this is a true tie: it must become 1.3, where rounding half to
    // even would give 1.2.
    t.audioSec = roundTo(1.25, 1);
    t.audioBytes = 5000;
    t.response.outcome = QStringLiteral("polished");
    t.response.transcript = QStringLiteral("hi");
    return t;
}

TEST(DictationTelemetryTest, TimingPropertiesFollowWhatIsKnown) {
    DictationTiming t = sampleTiming();
    QVariantMap p = dictationTimingProperties(t);
    EXPECT_EQ(p.value("path").toString(), QStringLiteral("dictate"));
    EXPECT_DOUBLE_EQ(p.value("audioSec").toDouble(), 1.3);
    // A negative span goes through as it is, not clamped to zero.
    EXPECT_EQ(p.value("deliverMs").toLongLong(), -2);
    for (const char* absent : {"headGapMs", "coldStart", "serverAuthMs", "serverBodyMs", "sttProviderMs",
                               "polishModel", "rewrite", "selectionChars", "snrDb", "avgLogprob", "netBuildMs"}) {
        EXPECT_FALSE(p.contains(absent)) << absent;
    }

    t.startLatency = CaptureStartLatency{12, 3, 9, 0, true};
    // The last value, bodyMs, is left unknown on its own: serverBodyMs must then be missing
    // although the other server figures are sent. It is filled in further down.
    t.response.serverTiming = DictateResponse::ServerTiming{1, 2, 3, 6, std::nullopt};
    t.response.polish = DictateResponse::Model{QStringLiteral("p"), QStringLiteral("m"), 250};
    t.response.avgLogprob = -0.12345;
    t.levels = AudioLevelStats{-3.0f, -20.0f, -42.25f, 22.25f};
    t.selectionChars = 9;
    p = dictationTimingProperties(t);
    EXPECT_EQ(p.value("headGapMs").toLongLong(), 12);
    EXPECT_EQ(p.value("coldStart").toBool(), true);
    EXPECT_FALSE(p.contains("uiPathMs"));
    EXPECT_TRUE(p.contains("serverTotalMs"));
    EXPECT_FALSE(p.contains("serverBodyMs"));
    EXPECT_EQ(p.value("polishProviderMs").toLongLong(), 250);
    EXPECT_EQ(p.value("polishModel").toString(), QStringLiteral("m"));
    // Precision differs by key: the log probability keeps three decimals, while the noise level
    // keeps one, so -42.25 becomes -42.3, away from zero.
    EXPECT_DOUBLE_EQ(p.value("avgLogprob").toDouble(), -0.123);
    EXPECT_DOUBLE_EQ(p.value("noiseDbfs").toDouble(), -42.3);
    // A rewrite without a "rewrite" answer reports the outcome in its place.
    EXPECT_EQ(p.value("rewrite").toString(), QStringLiteral("polished"));
    EXPECT_EQ(p.value("selectionChars").toLongLong(), 9);

    // Once the reply carries its own rewrite answer, that replaces the outcome "polished" under
    // the same key.
    t.response.rewrite = QStringLiteral("dictate");
    t.response.serverTiming->bodyMs = 4;
    p = dictationTimingProperties(t);
    EXPECT_EQ(p.value("rewrite").toString(), QStringLiteral("dictate"));
    EXPECT_EQ(p.value("serverBodyMs").toLongLong(), 4);
}

TEST(DictationTelemetryTest, NoOutputProperties) {
    DictateResponse reply;
    reply.outcome = QStringLiteral("discarded");
    reply.reason = QStringLiteral("silence");
    // A model with a time but no names still yields sttProviderMs.
    reply.stt = DictateResponse::Model{std::nullopt, std::nullopt, 80};
    struct Case {
        NoOutputReason reason;
        std::optional<DictateResponse> reply;
        std::optional<QString> stage;
        QString result;
        QStringList present;
        QStringList absent;
    } cases[] = {
        {NoOutputReason::appNoSpeech, std::nullopt, std::nullopt, QStringLiteral("app_no_speech"), {},
         {"outcome", "discardReason", "errorStage", "sttProviderMs"}},
        {NoOutputReason::serverDiscarded, reply, std::nullopt, QStringLiteral("server_discarded"),
         {"outcome", "discardReason", "sttProviderMs"}, {"errorStage", "avgLogprob"}},
        {NoOutputReason::error, std::nullopt, QStringLiteral("encode"), QStringLiteral("error"), {"errorStage"},
         {"outcome"}},
    };
    for (const auto& c : cases) {
        // The length goes in unrounded and must come out as 1.3, so the rounding happens inside
        // this call; sampleTiming rounds its own figure beforehand.
        const QVariantMap p = dictationNoOutputProperties(c.reason, std::nullopt, c.reply, 1.25, true, c.stage);
        EXPECT_EQ(p.value("result").toString(), c.result);
        EXPECT_EQ(p.value("path").toString(), QStringLiteral("dictate"));
        EXPECT_DOUBLE_EQ(p.value("audioSec").toDouble(), 1.3);
        EXPECT_EQ(p.value("micIsBluetooth").toBool(), true);
        for (const auto& k : c.present) EXPECT_TRUE(p.contains(k)) << c.result.toStdString() << " " << k.toStdString();
        for (const auto& k : c.absent) EXPECT_FALSE(p.contains(k)) << c.result.toStdString() << " " << k.toStdString();
    }
}

// A cast that truncates would give 1 for 1500 µs, and adding a half before flooring would give -1
// for -1500 µs; the expected 2 and -2 rule out both.
TEST(DictationTelemetryTest, MillisecondsRoundHalfAwayFromZero) {
    const MonoTime t0{};
    EXPECT_EQ(millisecondsBetween(t0, t0 + std::chrono::microseconds(1500)), 2);
    EXPECT_EQ(millisecondsBetween(t0, t0 + std::chrono::microseconds(1499)), 1);
    EXPECT_EQ(millisecondsBetween(t0 + std::chrono::microseconds(1500), t0), -2);
}

}  // namespace
}  // namespace murvo::test
