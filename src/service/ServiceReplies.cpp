/*
 * Turns JSON reply bodies into typed records, in two manners. The transcribe, polish, usage and
 * dictate decoders wrap the body in Members, whose accessors throw a DecodingError at the first
 * member that does not fit, so a caller gets a whole record or none. The profile and token
 * decoders do not throw for bad content: they leave out what they cannot use, and the caller looks
 * at which values are there. The network timing is the exception, being copied from the session's
 * measurements instead of JSON.
 */
#include "service/ServiceReplies.h"

#include "service/HttpSession.h"
#include "service/TokenText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QVariant>

#include <cmath>

namespace murvo {

// The UTF-8 copy is a member because what() hands out a pointer that must live as long as the
// exception. It is made from message_, already initialised by then, since the parameter has been
// moved from.
DecodingError::DecodingError(QString message) : message_(std::move(message)), what_(message_.toUtf8()) {}

namespace {

// Reads the members of one JSON object by the strict rules; `where` names the record in
// error messages ("TranscribeResponse.likelyNoSpeech").
class Members {
public:
    Members(QJsonObject object, QString where) : object_(std::move(object)), where_(std::move(where)) {}

    // Tells text that does not parse, for which the parser's own explanation is added, from valid
    // JSON whose top level is an array.
    static Members parse(const QByteArray& json, const QString& where) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(json, &error);
        if (error.error != QJsonParseError::NoError) {
            throw DecodingError(QStringLiteral("%1: the reply is not valid JSON (%2)").arg(where, error.errorString()));
        }
        if (!document.isObject()) throw DecodingError(QStringLiteral("%1: the reply is not a JSON object").arg(where));
        return Members(document.object(), where);
    }

    // Each accessor pairs a converter with the words used when it refuses, giving messages such as
    // "PolishResponse.text is not a string".
    QString string(const char* key) const { return required(key, &Members::asString, "a string"); }
    std::optional<QString> optionalString(const char* key) const { return optional(key, &Members::asString, "a string"); }
    bool boolean(const char* key) const { return required(key, &Members::asBool, "a boolean"); }
    qint64 integer(const char* key) const { return required(key, &Members::asInteger, "an integer"); }
    std::optional<qint64> optionalInteger(const char* key) const { return optional(key, &Members::asInteger, "an integer"); }
    double number(const char* key) const { return required(key, &Members::asNumber, "a number"); }
    std::optional<double> optionalNumber(const char* key) const { return optional(key, &Members::asNumber, "a number"); }
    QJsonArray array(const char* key) const { return required(key, &Members::asArray, "an array"); }
    // The nested reader carries the longer name, so a bad member inside "stt" is reported as
    // "DictateResponse.stt.latencyMs is not an integer".
    std::optional<Members> optionalObject(const char* key) const {
        auto object = optional(key, &Members::asObject, "an object");
        if (!object) return std::nullopt;
        return Members(*object, where_ + QLatin1Char('.') + QLatin1String(key));
    }
    // Only this reader's name is used, not its object: the value comes from an array the caller
    // already took out. The third usage day is therefore called "DailyUsageResponse[2]".
    Members element(const QJsonValue& value, int index) const {
        if (!value.isObject()) throw DecodingError(QStringLiteral("%1[%2] is not an object").arg(where_).arg(index));
        return Members(value.toObject(), QStringLiteral("%1[%2]").arg(where_).arg(index));
    }

private:
    // The converters test the JSON type and never translate between types: the text "1" is not a
    // number, and the number 1 is not a boolean. An empty result means the wrong type; required()
    // and optional() turn it into an exception.
    static std::optional<QString> asString(const QJsonValue& v) { return v.isString() ? std::optional(v.toString()) : std::nullopt; }
    static std::optional<bool> asBool(const QJsonValue& v) { return v.isBool() ? std::optional(v.toBool()) : std::nullopt; }
    static std::optional<double> asNumber(const QJsonValue& v) { return v.isDouble() ? std::optional(v.toDouble()) : std::nullopt; }
    static std::optional<QJsonArray> asArray(const QJsonValue& v) { return v.isArray() ? std::optional(v.toArray()) : std::nullopt; }
    static std::optional<QJsonObject> asObject(const QJsonValue& v) { return v.isObject() ? std::optional(v.toObject()) : std::nullopt; }
    static std::optional<qint64> asInteger(const QJsonValue& v) {
        if (!v.isDouble()) return std::nullopt;
        // A number Qt holds as a 64-bit integer is taken directly, because a detour through double
        // loses digits above 2^53: 9007199254740993 would become 9007199254740992.
        const QVariant variant = v.toVariant();
        if (variant.typeId() == QMetaType::LongLong) return variant.toLongLong();
        // The range must be settled before the cast, which is undefined for values that do not
        // fit. The lower bound, -2^63, is itself a valid qint64 and is included; the upper, 2^63,
        // is one too many and is excluded. 12.5 fails the floor comparison.
        const double d = v.toDouble();
        // A whole number written with a fraction part or exponent ("12.0", "1e3") still counts.
        if (std::isfinite(d) && d == std::floor(d) && d >= -9.2233720368547758e18 && d < 9.2233720368547758e18) {
            return static_cast<qint64>(d);
        }
        return std::nullopt;
    }

    // Null is treated like an absent member and reported as missing. An empty string, false or 0
    // is a value and passes.
    template <typename T>
    T required(const char* key, std::optional<T> (*convert)(const QJsonValue&), const char* type) const {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull()) {
            throw DecodingError(QStringLiteral("%1.%2 is missing").arg(where_, QLatin1String(key)));
        }
        auto converted = convert(value);
        if (!converted) throw DecodingError(QStringLiteral("%1.%2 is not %3").arg(where_, QLatin1String(key), QLatin1String(type)));
        return *converted;
    }

    // Optional excuses absence and null, nothing more: a value of the wrong type throws just as in
    // required().
    template <typename T>
    std::optional<T> optional(const char* key, std::optional<T> (*convert)(const QJsonValue&), const char* type) const {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull()) return std::nullopt;
        auto converted = convert(value);
        if (!converted) throw DecodingError(QStringLiteral("%1.%2 is not %3").arg(where_, QLatin1String(key), QLatin1String(type)));
        return converted;
    }

    QJsonObject object_;
    QString where_;
};

DictateResponse::Model decodeModel(const Members& m) {
    return DictateResponse::Model{m.optionalString("provider"), m.optionalString("model"), m.optionalInteger("latencyMs")};
}

}  // namespace

// The initialisers go by position, so they must keep the order of the struct's fields; provider
// and model have the same type, and swapping them would still compile.
TranscribeResponse TranscribeResponse::decode(const QByteArray& json) {
    const Members m = Members::parse(json, QStringLiteral("TranscribeResponse"));
    return TranscribeResponse{m.string("text"), m.boolean("likelyNoSpeech"), m.optionalString("provider"), m.optionalString("model")};
}

PolishResponse PolishResponse::decode(const QByteArray& json) {
    const Members m = Members::parse(json, QStringLiteral("PolishResponse"));
    return PolishResponse{m.string("text"), m.optionalString("provider"), m.optionalString("model")};
}

DailyUsageResponse DailyUsageResponse::decode(const QByteArray& json) {
    const Members m = Members::parse(json, QStringLiteral("DailyUsageResponse"));
    DailyUsageResponse response;
    const QJsonArray days = m.array("days");
    // One malformed day throws and discards the days already read. An empty array is a valid reply
    // with no days.
    for (int i = 0; i < days.size(); ++i) {
        const Members day = m.element(days.at(i), i);
        response.days.push_back(DailyUsageDay{day.string("day"), day.integer("characters"), day.number("seconds"), day.integer("count")});
    }
    return response;
}

DictateResponse DictateResponse::decode(const QByteArray& json) {
    const Members m = Members::parse(json, QStringLiteral("DictateResponse"));
    DictateResponse r;
    // Kept as plain text without comparing it to known outcomes, so a new one still decodes and is
    // left to the caller.
    r.outcome = m.string("outcome");
    r.reason = m.optionalString("reason");
    r.transcript = m.string("transcript");
    r.likelyNoSpeech = m.boolean("likelyNoSpeech");
    r.text = m.optionalString("text");
    // An absent object leaves stt empty, while an empty object gives a Model with no values in it;
    // the two can be told apart.
    if (auto stt = m.optionalObject("stt")) r.stt = decodeModel(*stt);
    if (auto polish = m.optionalObject("polish")) r.polish = decodeModel(*polish);
    // Once the object is there, its four required durations must be too: a timing without "sttMs"
    // fails the whole reply, not just the timing.
    if (auto timing = m.optionalObject("serverTiming")) {
        r.serverTiming = ServerTiming{timing->integer("authMs"), timing->integer("sttMs"), timing->integer("polishMs"),
                                      timing->integer("totalMs"), timing->optionalInteger("bodyMs")};
    }
    r.messagesHash = m.optionalString("messagesHash");
    r.rewrite = m.optionalString("rewrite");
    r.avgLogprob = m.optionalNumber("avgLogprob");
    return r;
}

namespace {

std::optional<QString> nonEmptyString(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString() || value.toString().isEmpty()) return std::nullopt;
    return value.toString();
}

}  // namespace

std::optional<ProfileResponse> ProfileResponse::decode(const QByteArray& json) {
    // No parse error is asked for: invalid JSON gives a null document, which fails the object test
    // below.
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject()) return std::nullopt;
    const QJsonObject profile = document.object();
    ProfileResponse r;
    r.email = nonEmptyString(profile, "email");
    r.name = nonEmptyString(profile, "name");
    r.image = nonEmptyString(profile, "image");
    const QJsonValue minimum = profile.value(QStringLiteral("minimumAppVersion"));
    // Only the type is tested here, so an empty text stays a value, unlike for the three members
    // above.
    if (minimum.isString()) r.minimumAppVersion = minimum.toString();
    return r;
}

TokenResponse TokenResponse::decode(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Anything but an object is read as an empty one, so a 401 with an HTML body still yields a
    // usable result: no tokens and the code "unknown".
    const QJsonObject object = document.isObject() ? document.object() : QJsonObject();
    const QJsonValue codeValue = object.value(QStringLiteral("code"));
    TokenResponse r;
    // Set whether or not tokens follow; a successful reply without a code also says "unknown", so
    // success is judged by `tokens`.
    r.code = codeValue.isString() ? codeValue.toString() : QStringLiteral("unknown");
    const auto access = nonEmptyString(object, "access_token");
    const auto refresh = nonEmptyString(object, "refresh_token");
    // Only the type matters here; whether the number is a usable date is decided later by
    // expiryFromSeconds().
    const QJsonValue expires = object.value(QStringLiteral("access_expires_at"));
    // Tokens travel in request headers: one that could add a header is no token.
    if (access && refresh && expires.isDouble() && !tokenFault(*access) && !tokenFault(*refresh)) {
        r.tokens = Tokens{*access, *refresh, expires.toDouble()};
    }
    return r;
}

DictateNetTiming DictateNetTiming::from(qint64 buildMs, const HttpTimings& timings) {
    DictateNetTiming net;
    net.buildMs = buildMs;
    net.reused = timings.reused;
    // An empty protocol name becomes no value rather than an empty text. `edge` is not among the
    // session's timings and stays unset here.
    if (!timings.protocol.isEmpty()) net.proto = timings.protocol;
    net.dnsMs = timings.dnsMs;
    net.connectMs = timings.connectMs;
    net.tlsMs = timings.tlsMs;
    net.uploadMs = timings.uploadMs;
    net.waitMs = timings.waitMs;
    net.downloadMs = timings.downloadMs;
    net.reqBytes = timings.requestBytes;
    return net;
}

}  // namespace murvo
