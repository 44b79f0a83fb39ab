#pragma once

#include "platform/CancellationToken.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace murvo {

using HttpHeaders = std::vector<std::pair<QByteArray, QByteArray>>;

// Header lookup and replacement ignore the name's case, as HTTP does.
std::optional<QByteArray> findHeader(const HttpHeaders& headers, const QByteArray& name);

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    // How long the transfer may make no progress (connecting, sending, waiting for the first
    // byte, receiving) before it is given up. Not a limit on the whole request.
    std::chrono::milliseconds timeout{60'000};

    // Sets `name`, replacing every earlier value of the same name.
    void setHeader(const QByteArray& name, const QByteArray& value);
    void removeHeader(const QByteArray& name);
    std::optional<QByteArray> header(const QByteArray& name) const { return findHeader(headers, name); }
};

// Network phases of one finished transfer. Phases that did not happen on this transfer
// (name lookup, connect and TLS on a reused connection; TLS on plain http) are absent.
struct HttpTimings {
    bool reused = false;
    QString protocol;  // "http/1.0", "http/1.1", "h2", "h3"
    std::optional<qint64> dnsMs;
    std::optional<qint64> connectMs;
    std::optional<qint64> tlsMs;
    qint64 uploadMs = 0;    // start of the request until its last body byte was handed over
    qint64 waitMs = 0;      // end of the request until the first byte of the reply
    qint64 downloadMs = 0;  // first until last byte of the reply
    qint64 requestBytes = 0;  // request body bytes sent
};

struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    QByteArray body;
    HttpTimings timings;

    std::optional<QByteArray> header(const QByteArray& name) const { return findHeader(headers, name); }
};

// A transport failure: no reply arrived.
class HttpError : public std::exception {
public:
    enum class Kind { cannotConnect, timedOut, cancelled, badURL, other };

    HttpError(Kind kind, int curlCode, QString detail);

    Kind kind() const { return kind_; }
    int curlCode() const { return curlCode_; }
    // A sentence for people ("Could not connect to the server.").
    QString localizedDescription() const;
    const char* what() const noexcept override { return what_.constData(); }

private:
    Kind kind_;
    int curlCode_;
    QString detail_;
    QByteArray what_;
};

// Every request of the program goes through one HttpSession: one libcurl multi handle, so
// connections (and name lookups) are shared and kept open between requests, driven from
// the Qt event loop of the thread that owns the session (the main thread). Call it from
// that thread only; requests overlap freely. Header values go out without control characters
// (a line break would start another header) and headers with an invalid name are dropped.
//
//     HttpResponse reply = co_await HttpSession::shared().perform(request);
class HttpSession : public QObject {
    Q_OBJECT
public:
    explicit HttpSession(QObject* parent = nullptr);
    ~HttpSession() override;

    // The program's session, created on first use on the main thread.
    static HttpSession& shared();

    // Sends `request` and resumes the caller on this session's thread with the reply,
    // whatever its status. Throws HttpError when no reply arrived (connection refused,
    // inactivity time-out, cancellation through `token`).
    QCoro::Task<HttpResponse> perform(HttpRequest request, CancellationToken token = {});

    // Replaces every request's inactivity limit, so tests never wait for the real ones.
    void setTimeoutOverride(std::optional<std::chrono::milliseconds> timeout);

    // Transfers in flight.
    int activeTransfers() const;

    struct Private;

private:
    std::unique_ptr<Private> d;
};

}  // namespace murvo
