/*
 * Flattens the measurements of one dictation into the property map of a usage event: one builder
 * serves dictations that were inserted, the other those that ended without text. Values held in an
 * optional get a key only when they are present, so a missing key means unknown and a zero stays a
 * real value. Network phases take two steps: makeNetTiming reads them from the HTTP reply, and
 * addNetTimingProperties writes such a record, carried in the dictation response, into the map.
 * The functions keep no state between calls.
 */
#include "pipeline/DictationTelemetry.h"

#include <QStringList>

#include <cmath>

namespace murvo::DictationTelemetry {

// The difference stays in fractional milliseconds until the rounding; a cast to whole milliseconds
// would truncate, turning 1.6 ms into 1 instead of 2.
qint64 millisecondsBetween(MonoTime from, MonoTime to) {
    return std::llround(std::chrono::duration<double, std::milli>(to - from).count());
}

// Scales, rounds to a whole number and scales back: -0.23456 to 3 places goes through -234.56 and
// -235 to -0.235.
double roundTo(double value, int decimals) {
    const double factor = std::pow(10.0, decimals);
    return std::round(value * factor) / factor;
}

DictateNetTiming makeNetTiming(qint64 buildMs, const std::optional<HttpResponse>& response) {
    DictateNetTiming net;
    net.buildMs = buildMs;
    if (!response) return net;
    net = DictateNetTiming::from(buildMs, response->timings);
    if (auto edge = response->header(edgeHeader)) {
        // Splitting gives at least one piece even for an empty value, so there is a last one to
        // remove: "a::b::c" becomes "a::b". A header without the separator still sets edge, to an
        // empty string, and so netEdge is still sent.
        QStringList pieces = QString::fromUtf8(*edge).split(QStringLiteral("::"));
        pieces.removeLast();
        net.edge = pieces.join(QStringLiteral("::"));
    }
    return net;
}

void addNetTimingProperties(const DictateNetTiming& net, QVariantMap& p) {
    p.insert(QStringLiteral("netBuildMs"), net.buildMs);
    if (net.reused) p.insert(QStringLiteral("netReused"), *net.reused);
    if (net.proto) p.insert(QStringLiteral("netProto"), *net.proto);
    if (net.dnsMs) p.insert(QStringLiteral("netDnsMs"), *net.dnsMs);
    if (net.connectMs) p.insert(QStringLiteral("netConnectMs"), *net.connectMs);
    if (net.tlsMs) p.insert(QStringLiteral("netTlsMs"), *net.tlsMs);
    if (net.uploadMs) p.insert(QStringLiteral("netUploadMs"), *net.uploadMs);
    if (net.waitMs) p.insert(QStringLiteral("netWaitMs"), *net.waitMs);
    if (net.downloadMs) p.insert(QStringLiteral("netDownloadMs"), *net.downloadMs);
    if (net.reqBytes) p.insert(QStringLiteral("netReqBytes"), *net.reqBytes);
    if (net.edge) p.insert(QStringLiteral("netEdge"), *net.edge);
}

QVariantMap dictationTimingProperties(const DictationTiming& t) {
    QVariantMap p;
    p.insert(QStringLiteral("path"), QStringLiteral("dictate"));
    p.insert(QStringLiteral("stopToInsertMs"), t.stopToInsertMs);
    p.insert(QStringLiteral("encodeMs"), t.encodeMs);
    p.insert(QStringLiteral("encodeCpuMs"), t.encodeCpuMs);
    p.insert(QStringLiteral("prepMs"), t.prepMs);
    p.insert(QStringLiteral("roundTripMs"), t.roundTripMs);
    p.insert(QStringLiteral("deliverMs"), t.deliverMs);
    p.insert(QStringLiteral("turnWaitMs"), t.turnWaitMs);
    p.insert(QStringLiteral("audioSec"), t.audioSec);
    p.insert(QStringLiteral("audioBytes"), t.audioBytes);
    p.insert(QStringLiteral("outcome"), t.response.outcome);
    p.insert(QStringLiteral("micIsBluetooth"), t.micIsBluetooth);
    // Of the start figures, uiPathMs and preRollMs are not sent.
    if (t.startLatency) {
        p.insert(QStringLiteral("headGapMs"), t.startLatency->headGapMs);
        p.insert(QStringLiteral("keyToDrainMs"), t.startLatency->keyToDrainMs);
        p.insert(QStringLiteral("coldStart"), t.startLatency->coldStart);
    }
    if (const auto& server = t.response.serverTiming) {
        p.insert(QStringLiteral("serverAuthMs"), server->authMs);
        p.insert(QStringLiteral("serverSttMs"), server->sttMs);
        p.insert(QStringLiteral("serverPolishMs"), server->polishMs);
        p.insert(QStringLiteral("serverTotalMs"), server->totalMs);
        if (server->bodyMs) p.insert(QStringLiteral("serverBodyMs"), *server->bodyMs);
    }
    if (t.response.stt && t.response.stt->latencyMs) p.insert(QStringLiteral("sttProviderMs"), *t.response.stt->latencyMs);
    if (const auto& polish = t.response.polish) {
        if (polish->latencyMs) p.insert(QStringLiteral("polishProviderMs"), *polish->latencyMs);
        if (polish->model) p.insert(QStringLiteral("polishModel"), *polish->model);
    }
    // A present selection length, even 0, adds both keys; when the reply has no rewrite value, its
    // outcome is sent under that key as well.
    if (t.selectionChars) {
        p.insert(QStringLiteral("rewrite"), t.response.rewrite.value_or(t.response.outcome));
        p.insert(QStringLiteral("selectionChars"), *t.selectionChars);
    }
    if (t.levels) t.levels->addToMetadata(p);
    if (t.response.avgLogprob) p.insert(QStringLiteral("avgLogprob"), roundTo(*t.response.avgLogprob, 3));
    if (t.response.net) addNetTimingProperties(*t.response.net, p);
    return p;
}

QVariantMap dictationNoOutputProperties(NoOutputReason reason, const std::optional<AudioLevelStats>& levels,
                                        const std::optional<DictateResponse>& response, double audioSeconds,
                                        bool micIsBluetooth, const std::optional<QString>& errorStage) {
    QVariantMap p;
    p.insert(QStringLiteral("path"), QStringLiteral("dictate"));
    // The sent strings are spelled out apart from the enumerator names, so renaming an enumerator
    // leaves the event data unchanged. The switch has no default: a new reason needs its own case
    // here, or the map goes out without a result.
    switch (reason) {
    case NoOutputReason::appNoSpeech:
        p.insert(QStringLiteral("result"), QStringLiteral("app_no_speech"));
        break;
    case NoOutputReason::serverDiscarded:
        p.insert(QStringLiteral("result"), QStringLiteral("server_discarded"));
        break;
    case NoOutputReason::error:
        p.insert(QStringLiteral("result"), QStringLiteral("error"));
        break;
    }
    // Rounded here, whereas dictationTimingProperties passes on audioSec as it stands: 12.34
    // becomes 12.3.
    p.insert(QStringLiteral("audioSec"), roundTo(audioSeconds, 1));
    p.insert(QStringLiteral("micIsBluetooth"), micIsBluetooth);
    if (levels) levels->addToMetadata(p);
    if (response) {
        p.insert(QStringLiteral("outcome"), response->outcome);
        if (response->reason) p.insert(QStringLiteral("discardReason"), *response->reason);
        if (response->avgLogprob) p.insert(QStringLiteral("avgLogprob"), roundTo(*response->avgLogprob, 3));
        if (response->stt && response->stt->latencyMs) p.insert(QStringLiteral("sttProviderMs"), *response->stt->latencyMs);
    }
    if (errorStage) p.insert(QStringLiteral("errorStage"), *errorStage);
    return p;
}

}  // namespace murvo::DictationTelemetry
