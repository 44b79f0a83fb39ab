/*
 * Runs HTTP requests through curl's multi-socket interface on the Qt event loop, without a thread
 * of its own. perform() has Private::start() set up a curl handle, then suspends its coroutine.
 * Through callbacks curl names the sockets and the deadline to watch; socket notifiers and one
 * timer pass the events back by socketReady(). A transfer that curl ends goes through
 * collectDone() and finish(), while a cancel, a stall or the session's end goes through abort().
 * Both paths meet in complete(), which detaches the handle and wakes the coroutine on a later turn
 * of the loop.
 */
#include "service/HttpSession.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <curl/curl.h>

#include <cctype>
#include <cmath>
#include <coroutine>
#include <cstring>
#include <map>
#include <mutex>

namespace murvo {

// Header names compare without regard to case; when a name occurs more than once, the first entry
// is returned.
std::optional<QByteArray> findHeader(const HttpHeaders& headers, const QByteArray& name) {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return std::nullopt;
}

void HttpRequest::removeHeader(const QByteArray& name) {
    std::erase_if(headers, [&](const auto& h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
}

// Removes all entries of that name first, whatever their case, so exactly one is left, at the end
// of the list.
void HttpRequest::setHeader(const QByteArray& name, const QByteArray& value) {
    removeHeader(name);
    headers.emplace_back(name, value);
}

HttpError::HttpError(Kind kind, int curlCode, QString detail)
    : kind_(kind), curlCode_(curlCode), detail_(std::move(detail)) {
    // Joins the readable sentence and the technical detail, for example "The request timed out.
    // (no progress for 5000 ms)".
    what_ = (localizedDescription() + QStringLiteral(" (") + detail_ + QLatin1Char(')')).toUtf8();
}

QString HttpError::localizedDescription() const {
    switch (kind_) {
    case Kind::cannotConnect: return QStringLiteral("Could not connect to the server.");
    case Kind::timedOut: return QStringLiteral("The request timed out.");
    case Kind::cancelled: return QStringLiteral("cancelled");
    case Kind::badURL: return QStringLiteral("unsupported URL");
    case Kind::other: break;
    }
    return QStringLiteral("A network error occurred: %1").arg(detail_);
}

namespace {

MURVO_LOG_CATEGORY(log, "HttpSession")

// A header name is an HTTP token: letters, digits and a few marks, nothing that ends the line.
bool isHeaderName(const QByteArray& name) {
    if (name.isEmpty()) return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u)) continue;
        // strchr also finds the zero byte that ends its list, so a zero byte in the name needs the
        // separate test.
        if (!std::strchr("!#$%&'*+-.^_`|~", c) || c == 0) return false;
    }
    return true;
}

// Values come from the service (tokens) and from other local programs (the sound server's
// device name): a line break in one would start a header of their choosing.
QByteArray withoutControlCharacters(const QByteArray& value) {
    QByteArray clean;
    clean.reserve(value.size());
    for (char c : value) {
        const auto u = static_cast<unsigned char>(c);
        // Tab is the one control character kept. Bytes from 0x80 up pass as well, so UTF-8 text
        // survives.
        if ((u < 0x20 && c != '\t') || u == 0x7f) continue;
        clean.append(c);
    }
    return clean;
}

// Rounds to the nearest millisecond: 1499 gives 1 and 1500 gives 2.
qint64 usToMs(curl_off_t us) { return static_cast<qint64>(std::llround(static_cast<double>(us) / 1000.0)); }

// Codes without a case here, such as a failed TLS handshake, become `other`, whose message carries
// curl's own detail.
HttpError::Kind kindFor(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpError::Kind::cannotConnect;
    case CURLE_OPERATION_TIMEDOUT: return HttpError::Kind::timedOut;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpError::Kind::badURL;
    default: return HttpError::Kind::other;
    }
}

}  // namespace

// All that one request needs from start to result. While it runs, the session's map and the
// waiting coroutine share ownership, and curl's callbacks hold plain pointers to it, so it must
// stay at one address until its handle has left the multi handle.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpRequest request;
    // How many bytes of the body curl has already taken.
    qsizetype uploadOffset = 0;
    HttpResponse response;
    std::optional<HttpError> error;
    bool done = false;
    // Set only while a coroutine is suspended on this transfer; complete() takes it out so that it
    // is resumed once.
    std::coroutine_handle<> waiter;
    QTimer* idle = nullptr;  // the inactivity watchdog
    QElapsedTimer started;
    // Time since `started` at which curl took the last body byte; -1 until then.
    qint64 uploadDoneNs = -1;
    curl_off_t lastUploaded = 0;
    CancellationToken::Registration cancelRegistration;
    // curl writes here for as long as the handle exists, so the buffer lives and dies with the
    // transfer.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        delete idle;
        // curl uses the header list without copying it, so it may be freed only now that the
        // transfer can no longer run.
        if (headerList) curl_slist_free_all(headerList);
        if (easy) curl_easy_cleanup(easy);
    }
    void touched() {
        // Starting a running timer again gives it the full interval anew. The test of `done` keeps
        // a late callback from reviving the watchdog of a finished transfer.
        if (idle && !done) idle->start();
    }
};

struct HttpSession::Private {
    HttpSession* q = nullptr;
    CURLM* multi = nullptr;
    QTimer curlTimer;
    // The read and write notifier of each socket curl has asked to watch; either is null until
    // first wanted.
    std::map<curl_socket_t, std::pair<QSocketNotifier*, QSocketNotifier*>> sockets;
    // Keeps running transfers alive and leads from curl's handle back to the transfer; complete()
    // removes the entry.
    std::map<CURL*, std::shared_ptr<Transfer>> transfers;
    // Read when a transfer starts, so a change leaves running transfers as they are.
    std::optional<std::chrono::milliseconds> timeoutOverride;

    std::shared_ptr<Transfer> start(HttpRequest request);
    void abort(const std::shared_ptr<Transfer>& transfer, HttpError error);
    void finish(const std::shared_ptr<Transfer>& transfer, CURLcode code);
    void complete(const std::shared_ptr<Transfer>& transfer);
    void socketReady(curl_socket_t fd, int flags);
    void collectDone();
    void updateSocket(curl_socket_t fd, int what);

    static int socketCallback(CURL*, curl_socket_t fd, int what, void* userp, void*);
    static int timerCallback(CURLM*, long timeoutMs, void* userp);
    static size_t readCallback(char* buffer, size_t size, size_t count, void* userp);
    static size_t writeCallback(char* data, size_t size, size_t count, void* userp);
    static size_t headerCallback(char* data, size_t size, size_t count, void* userp);
    static int progressCallback(void* userp, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow);
};

int HttpSession::Private::socketCallback(CURL*, curl_socket_t fd, int what, void* userp, void*) {
    static_cast<Private*>(userp)->updateSocket(fd, what);
    return 0;
}

void HttpSession::Private::updateSocket(curl_socket_t fd, int what) {
    auto dispose = [](QSocketNotifier* notifier) {
        if (!notifier) return;
        // May be inside this notifier's own signal: disable now, delete later.
        notifier->setEnabled(false);
        notifier->deleteLater();
    };
    if (what == CURL_POLL_REMOVE) {
        auto it = sockets.find(fd);
        if (it != sockets.end()) {
            dispose(it->second.first);
            dispose(it->second.second);
            sockets.erase(it);
        }
        return;
    }
    // A socket seen for the first time gets a pair of null pointers here.
    auto& [reader, writer] = sockets[fd];
    const bool wantRead = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
    const bool wantWrite = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
    if (wantRead && !reader) {
        reader = new QSocketNotifier(fd, QSocketNotifier::Read, q);
        QObject::connect(reader, &QSocketNotifier::activated, q, [this, fd] { socketReady(fd, CURL_CSELECT_IN); });
    }
    if (wantWrite && !writer) {
        writer = new QSocketNotifier(fd, QSocketNotifier::Write, q);
        QObject::connect(writer, &QSocketNotifier::activated, q, [this, fd] { socketReady(fd, CURL_CSELECT_OUT); });
    }
    // Notifiers are kept and switched on or off as curl's wishes change. A write notifier left on
    // would fire without pause, because an idle socket is nearly always writable.
    if (reader) reader->setEnabled(wantRead);
    if (writer) writer->setEnabled(wantWrite);
}

int HttpSession::Private::timerCallback(CURLM*, long timeoutMs, void* userp) {
    auto* d = static_cast<Private*>(userp);
    // curl passes -1 to say that it needs no timer at present.
    if (timeoutMs < 0) {
        d->curlTimer.stop();
    } else {
        // Never call back into curl from inside its callback: even 0 goes through the loop.
        d->curlTimer.start(static_cast<int>(timeoutMs));
    }
    return 0;
}

// Serves socket events and, with CURL_SOCKET_TIMEOUT, the expired curl timer.
void HttpSession::Private::socketReady(curl_socket_t fd, int flags) {
    int running = 0;
    curl_multi_socket_action(multi, fd, flags, &running);
    // curl announces finished transfers only through its message queue, so the queue has to be
    // read after each action.
    collectDone();
}

void HttpSession::Private::collectDone() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto it = transfers.find(message->easy_handle);
        if (it == transfers.end()) continue;
        // This copy keeps the transfer alive while finish() erases its map entry. The result code
        // is likewise passed by value, because the message is no longer valid once the handle has
        // been removed.
        auto transfer = it->second;
        finish(transfer, message->data.result);
    }
}

// Hands curl the next piece of the body: 100000 bytes with room for 65536 go out as 65536 and then
// 34464. Returning 0 means the end of the body.
size_t HttpSession::Private::readCallback(char* buffer, size_t size, size_t count, void* userp) {
    auto* t = static_cast<Transfer*>(userp);
    const qsizetype remaining = t->request.body.size() - t->uploadOffset;
    const qsizetype n = std::min<qsizetype>(remaining, static_cast<qsizetype>(size * count));
    if (n > 0) {
        std::memcpy(buffer, t->request.body.constData() + t->uploadOffset, static_cast<size_t>(n));
        t->uploadOffset += n;
    }
    // Stamped in the call that hands over the last byte, since curl need not ask again once it has
    // the announced size. The test for a negative value keeps the first stamp.
    if (t->uploadOffset >= t->request.body.size() && t->uploadDoneNs < 0) t->uploadDoneNs = t->started.nsecsElapsed();
    t->touched();
    return static_cast<size_t>(n);
}

size_t HttpSession::Private::writeCallback(char* data, size_t size, size_t count, void* userp) {
    auto* t = static_cast<Transfer*>(userp);
    t->response.body.append(data, static_cast<qsizetype>(size * count));
    t->touched();
    // Returning any other count would make curl fail the transfer.
    return size * count;
}

size_t HttpSession::Private::headerCallback(char* data, size_t size, size_t count, void* userp) {
    auto* t = static_cast<Transfer*>(userp);
    // curl delivers one whole header line per call. It is split at its first colon, so a value may
    // contain more of them; the blank line that ends the headers has none and adds nothing.
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size * count)).trimmed();
    t->touched();
    if (line.startsWith("HTTP/")) {
        t->response.headers.clear();  // a new reply (after an interim 1xx)
    } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
        t->response.headers.emplace_back(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return size * count;
}

int HttpSession::Private::progressCallback(void* userp, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow) {
    auto* t = static_cast<Transfer*>(userp);
    // curl also calls this when nothing moves, so only a changed upload count restarts the
    // watchdog; otherwise a stalled request would never time out. Received data reports itself in
    // the write and header callbacks.
    if (ulnow != t->lastUploaded) {
        t->lastUploaded = ulnow;
        t->touched();
    }
    return 0;
}

// Returns either a running transfer or, for an address that is not http or https, one that is
// already done and carries its error.
std::shared_ptr<Transfer> HttpSession::Private::start(HttpRequest request) {
    auto t = std::make_shared<Transfer>();
    t->request = std::move(request);
    const auto limit = timeoutOverride.value_or(t->request.timeout);
    const QByteArray url = t->request.url.toEncoded();
    if (!t->request.url.isValid() || (t->request.url.scheme() != QLatin1String("http") &&
                                      t->request.url.scheme() != QLatin1String("https"))) {
        // No curl handle, timer or map entry exists yet, so setting `done` is enough: perform()
        // does not suspend and throws the error.
        t->error = HttpError(HttpError::Kind::badURL, CURLE_URL_MALFORMAT, QString::fromUtf8(url));
        t->done = true;
        return t;
    }

    CURL* easy = curl_easy_init();
    t->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for its time-outs, which would disturb a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Private::writeCallback);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Private::headerCallback);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Private::progressCallback);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, t.get());
    // curl calls the progress function only when this option is 0.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);

    // Inactivity limits, not a total limit: the connect time-out, then curl's low-speed
    // guard in whole seconds, and the watchdog below for the exact limit.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limit.count()));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Rounds up to whole seconds, so the guard does not undercut the exact limit: 1500 ms gives 2
    // and 200 ms gives 1. It is at least 1 because 0 would switch the guard off.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max<qint64>(1, (limit.count() + 999) / 1000)));

    const QByteArray method = t->request.method.toUpper();
    if (method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (method == "GET" && t->request.body.isEmpty()) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        // All other requests take curl's POST path, a GET with a body included;
        // CURLOPT_CUSTOMREQUEST below then changes only the method word that is sent.
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &Private::readCallback);
        curl_easy_setopt(easy, CURLOPT_READDATA, t.get());
        // With the size known in advance curl sends a Content-Length; an empty body is announced
        // as 0.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->request.body.size()));
        if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.constData());
    }

    for (const auto& [name, given] : t->request.headers) {
        if (!isHeaderName(name)) {
            qCWarning(log()) << "Dropped a request header whose name is not a valid header name";
            continue;
        }
        const QByteArray value = withoutControlCharacters(given);
        if (value.size() != given.size()) {
            qCWarning(log()).noquote() << "Removed control characters from the request header" << QString::fromLatin1(name);
        }
        // "Name;" is curl's way to send a header with an empty value.
        const QByteArray line = value.isEmpty() ? name + ';' : name + ": " + value;
        // curl copies the text into the list, so `line` may go out of scope.
        t->headerList = curl_slist_append(t->headerList, line.constData());
    }
    // No "Expect: 100-continue" round trip, and no form content type made up by curl.
    t->headerList = curl_slist_append(t->headerList, "Expect:");
    if (!t->request.header("Content-Type")) t->headerList = curl_slist_append(t->headerList, "Content-Type:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headerList);

    // Has no parent object; the transfer's destructor deletes it.
    t->idle = new QTimer();
    t->idle->setSingleShot(true);
    t->idle->setInterval(static_cast<int>(limit.count()));
    // The transfer owns the timer, so a strong pointer in the timer's handler would keep both
    // alive for good.
    std::weak_ptr<Transfer> weak = t;
    QObject::connect(t->idle, &QTimer::timeout, q, [this, weak, limit] {
        if (auto transfer = weak.lock(); transfer && !transfer->done) {
            abort(transfer, HttpError(HttpError::Kind::timedOut, CURLE_OPERATION_TIMEDOUT,
                                      QStringLiteral("no progress for %1 ms").arg(limit.count())));
        }
    });

    t->started.start();
    // Entered before curl learns of the handle, so that collectDone() can find the transfer
    // whenever it ends.
    transfers[easy] = t;
    t->idle->start();
    // Adding the handle makes curl ask for a timer; the transfer gets going when that timer fires
    // in the event loop.
    curl_multi_add_handle(multi, easy);
    return t;
}

void HttpSession::Private::finish(const std::shared_ptr<Transfer>& t, CURLcode code) {
    CURL* easy = t->easy;
    if (code != CURLE_OK) {
        // The buffer holds curl's specific message when there is one; otherwise the general text
        // for the code is used.
        t->error = HttpError(kindFor(code), code,
                             QString::fromUtf8(t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code)));
    } else {
        // An answer such as 404 or 500 also arrives here: curl counts it as a completed transfer,
        // and the caller judges the status.
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        t->response.status = static_cast<int>(status);

        HttpTimings& timing = t->response.timings;
        long connects = 0;
        curl_easy_getinfo(easy, CURLINFO_NUM_CONNECTS, &connects);
        // No new connection means that a kept one served the request; the name lookup, connect and
        // TLS times are then left unset.
        timing.reused = connects == 0;
        long version = 0;
        curl_easy_getinfo(easy, CURLINFO_HTTP_VERSION, &version);
        switch (version) {
        case CURL_HTTP_VERSION_1_0: timing.protocol = QStringLiteral("http/1.0"); break;
        case CURL_HTTP_VERSION_1_1: timing.protocol = QStringLiteral("http/1.1"); break;
        case CURL_HTTP_VERSION_2_0: timing.protocol = QStringLiteral("h2"); break;
        case CURL_HTTP_VERSION_3: timing.protocol = QStringLiteral("h3"); break;
        default: break;
        }
        // curl reports microseconds counted from the start of the transfer, so each phase is a
        // difference. Lookup 5000, connect 25000 and TLS done at 60000 give 5, 20 and 35 ms.
        curl_off_t lookup = 0, connect = 0, appConnect = 0, pre = 0, firstByte = 0, total = 0, sent = 0;
        curl_easy_getinfo(easy, CURLINFO_NAMELOOKUP_TIME_T, &lookup);
        curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connect);
        curl_easy_getinfo(easy, CURLINFO_APPCONNECT_TIME_T, &appConnect);
        curl_easy_getinfo(easy, CURLINFO_PRETRANSFER_TIME_T, &pre);
        curl_easy_getinfo(easy, CURLINFO_STARTTRANSFER_TIME_T, &firstByte);
        curl_easy_getinfo(easy, CURLINFO_TOTAL_TIME_T, &total);
        curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &sent);
        if (!timing.reused) {
            timing.dnsMs = usToMs(lookup);
            timing.connectMs = usToMs(std::max<curl_off_t>(0, connect - lookup));
            // curl reports 0 here when there was no TLS handshake, as with plain http.
            if (appConnect > 0) timing.tlsMs = usToMs(std::max<curl_off_t>(0, appConnect - connect));
        }
        // curl does not report when the body was sent; our own stamp, placed on its timeline.
        curl_off_t uploadEnd = t->uploadDoneNs >= 0 ? t->uploadDoneNs / 1000 : pre;
        // Holds the stamp between the start of sending and the first reply byte, so no phase turns
        // negative; the inner max keeps the bounds in order. With 60000, body sent at 64000, first
        // byte at 164000 and end at 174000, upload is 4, wait 100 and download 10 ms.
        uploadEnd = std::clamp(uploadEnd, pre, std::max(pre, firstByte));
        timing.uploadMs = usToMs(uploadEnd - pre);
        timing.waitMs = usToMs(std::max<curl_off_t>(0, firstByte - uploadEnd));
        timing.downloadMs = usToMs(std::max<curl_off_t>(0, total - firstByte));
        timing.requestBytes = sent;
    }
    complete(t);
}

void HttpSession::Private::abort(const std::shared_ptr<Transfer>& t, HttpError error) {
    // The first outcome stands: a cancel or time-out that arrives after the end changes nothing.
    if (t->done) return;
    t->error = std::move(error);
    complete(t);
}

void HttpSession::Private::complete(const std::shared_ptr<Transfer>& t) {
    if (t->easy) {
        curl_multi_remove_handle(multi, t->easy);
        // Drops the map's share of the transfer; the caller's own pointer must keep it alive for
        // the rest of this method.
        transfers.erase(t->easy);
    }
    t->done = true;
    if (t->idle) t->idle->stop();
    if (auto waiter = std::exchange(t->waiter, nullptr)) {
        // Resume on a later turn, outside curl's call stack.
        QTimer::singleShot(0, QCoreApplication::instance(), [waiter] { waiter.resume(); });
    }
}

HttpSession::HttpSession(QObject* parent) : QObject(parent), d(std::make_unique<Private>()) {
    static std::once_flag once;
    // curl's global set-up has to happen once per process, before the first handle is made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    d->q = this;
    d->multi = curl_multi_init();
    curl_multi_setopt(d->multi, CURLMOPT_SOCKETFUNCTION, &Private::socketCallback);
    curl_multi_setopt(d->multi, CURLMOPT_SOCKETDATA, d.get());
    curl_multi_setopt(d->multi, CURLMOPT_TIMERFUNCTION, &Private::timerCallback);
    curl_multi_setopt(d->multi, CURLMOPT_TIMERDATA, d.get());
    d->curlTimer.setSingleShot(true);
    // CURL_SOCKET_TIMEOUT stands for no particular socket and tells curl to act on its own
    // deadlines.
    connect(&d->curlTimer, &QTimer::timeout, this, [this] { d->socketReady(CURL_SOCKET_TIMEOUT, 0); });
}

HttpSession::~HttpSession() {
    // Works on a copy because abort() erases entries from the map during the loop. The copy also
    // keeps the transfers alive until this destructor ends.
    auto remaining = d->transfers;
    for (auto& [easy, transfer] : remaining) {
        d->abort(transfer, HttpError(HttpError::Kind::cancelled, CURLE_ABORTED_BY_CALLBACK, QStringLiteral("session closed")));
    }
    // Comes after all transfers are detached and before the notifiers are deleted: closing kept
    // connections can still call socketCallback, which needs the socket map.
    curl_multi_cleanup(d->multi);
    for (auto& [fd, notifiers] : d->sockets) {
        delete notifiers.first;
        delete notifiers.second;
    }
}

HttpSession& HttpSession::shared() {
    // Lives until exit, like the connections it keeps.
    static HttpSession* session = new HttpSession();
    return *session;
}

void HttpSession::setTimeoutOverride(std::optional<std::chrono::milliseconds> timeout) { d->timeoutOverride = timeout; }

int HttpSession::activeTransfers() const { return static_cast<int>(d->transfers.size()); }

namespace {

// Holds a plain pointer: g++ 12 may destroy a co_await operand's temporaries twice, so
// nothing with a destructor goes in there. The coroutine keeps the transfer alive.
struct TransferAwaiter {
    Transfer* transfer;
    // Skips the suspension when the transfer has already ended, as nothing would resume the
    // coroutine afterwards.
    bool await_ready() const noexcept { return transfer->done; }
    void await_suspend(std::coroutine_handle<> handle) { transfer->waiter = handle; }
    void await_resume() const noexcept {}
};

}  // namespace

QCoro::Task<HttpResponse> HttpSession::perform(HttpRequest request, CancellationToken token) {
    // Method and path are copied for the log line before the request is moved away; the path
    // leaves out the query.
    const QByteArray method = request.method;
    const QString path = request.url.path();
    std::shared_ptr<Transfer> transfer = d->start(std::move(request));
    if (!transfer->done) {
        // Neither the transfer nor the session is kept alive by the cancel callback, which checks
        // both before it acts.
        std::weak_ptr<Transfer> weak = transfer;
        QPointer<HttpSession> self = this;
        transfer->cancelRegistration = token.onCancel([weak, self] {
            // Carries the cancel over to the session's thread when it comes from another one,
            // because abort() works on curl handles and the map, which have no lock.
            QMetaObject::invokeMethod(self.data(), [weak, self] {
                if (auto t = weak.lock(); t && self) {
                    self->d->abort(t, HttpError(HttpError::Kind::cancelled, CURLE_ABORTED_BY_CALLBACK, QStringLiteral("cancelled")));
                }
            });
        });
        // The session may be gone when the coroutine resumes, so the code after this point uses
        // only the transfer and local values.
        co_await TransferAwaiter{transfer.get()};
    }
    transfer->cancelRegistration.reset();
    if (transfer->error) {
        qCDebug(log()) << method.constData() << path << "failed:" << transfer->error->what();
        throw *transfer->error;
    }
    // Moves the body and headers out instead of copying them; the transfer is dropped on return.
    co_return std::move(transfer->response);
}

}  // namespace murvo
