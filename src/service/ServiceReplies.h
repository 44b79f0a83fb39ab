#pragma once

#include "data/DailyUsageDay.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>
#include <vector>

namespace murvo {

struct HttpTimings;

// A reply body that does not match its record: not a JSON object, a required member
// missing or null, or a member of the wrong type.
class DecodingError : public std::exception {
public:
    explicit DecodingError(QString message);
    const QString& message() const { return message_; }
    QString localizedDescription() const { return message_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    QString message_;
    QByteArray what_;
};

// Replies of the service, decoded strictly: members named exactly as the fields; required
// members present, not null and of their type; optional members absent or null give no
// value; integers must be whole numbers that fit 64 bits; other members are ignored.

struct TranscribeResponse {
    QString text;
    bool likelyNoSpeech = false;
    std::optional<QString> provider;
    std::optional<QString> model;

    static TranscribeResponse decode(const QByteArray& json);
};

struct PolishResponse {
    QString text;
    std::optional<QString> provider;
    std::optional<QString> model;

    static PolishResponse decode(const QByteArray& json);
};

// The daily-usage reply.
struct DailyUsageResponse {
    std::vector<DailyUsageDay> days;

    static DailyUsageResponse decode(const QByteArray& json);
};

// Network phases of one dictate request, filled in by the dictation pipeline after
// decoding (never read from the reply).
struct DictateNetTiming {
    qint64 buildMs = 0;
    std::optional<bool> reused;
    std::optional<QString> proto;
    std::optional<qint64> dnsMs;
    std::optional<qint64> connectMs;
    std::optional<qint64> tlsMs;
    std::optional<qint64> uploadMs;
    std::optional<qint64> waitMs;
    std::optional<qint64> downloadMs;
    std::optional<qint64> reqBytes;
    std::optional<QString> edge;

    // From the timings the HTTP session measured for the reply.
    static DictateNetTiming from(qint64 buildMs, const HttpTimings& timings);
};

struct DictateResponse {
    struct Model {
        std::optional<QString> provider;
        std::optional<QString> model;
        std::optional<qint64> latencyMs;
    };
    struct ServerTiming {
        qint64 authMs = 0;
        qint64 sttMs = 0;
        qint64 polishMs = 0;
        qint64 totalMs = 0;
        std::optional<qint64> bodyMs;
    };

    QString outcome;
    std::optional<QString> reason;
    QString transcript;
    bool likelyNoSpeech = false;
    std::optional<QString> text;
    std::optional<Model> stt;
    std::optional<Model> polish;
    std::optional<ServerTiming> serverTiming;
    std::optional<QString> messagesHash;
    std::optional<QString> rewrite;
    std::optional<double> avgLogprob;
    std::optional<DictateNetTiming> net;  // never decoded

    static DictateResponse decode(const QByteArray& json);
};

// The profile reply (/api/v1/me), read leniently: a member that is absent, empty or of
// another type gives no value, and the reply is used only when it is a JSON object.
struct ProfileResponse {
    std::optional<QString> email;
    std::optional<QString> name;
    std::optional<QString> image;
    std::optional<QString> minimumAppVersion;
    static std::optional<ProfileResponse> decode(const QByteArray& json);
};

// A token reply (sign-in exchange and renewal): the tokens are taken only when both are
// well-formed tokens (tokenFault) and the expiry (seconds since the epoch) is a number.
struct TokenResponse {
    struct Tokens {
        QString accessToken;
        QString refreshToken;
        double accessExpiresAt = 0;
    };
    std::optional<Tokens> tokens;
    QString code;  // the error code the body names, "unknown" when it names none
    static TokenResponse decode(const QByteArray& json);
};

}  // namespace murvo
