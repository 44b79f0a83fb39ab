/*
 * Runs an HTTP service on the loopback address that answers a dictation client's API, and lets
 * tests steer it through /__control/ paths. An API request is gathered into a Call, described in
 * the request log, then answered by a reply scripted for its method and path or else by its
 * handler, and the outcome is written to the same log entry. Handlers that need an account run
 * authenticate first, which fills in the e-mail they use afterwards. Settings are shared between
 * worker threads, so handlers work on a copy taken under a mutex. A caller has to bind before it
 * serves.
 */
#include "MurvoService.h"

#include "ElasticTaskQueue.h"
#include "StandInSpeech.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <QUrl>
#include <QUrlQuery>

#include <cstdio>
#include <filesystem>
#include <set>
#include <thread>

namespace murvo {

namespace {

// Serves two purposes: the content type of JSON replies and the prefix a request's Content-Type
// must start with.
const char* const kJson = "application/json";
// Sign-in sets this cookie, the sign-in page reads it and clear-session removes it, so the three
// must keep using one name.
const char* const kSessionCookie = "murvo_web_session";
// Connections served at once, and how long one may sit without a request before it is closed.
constexpr size_t kMaxConnectionWorkers = 512;
constexpr time_t kIdleConnectionSeconds = 2;

// Reads the bytes as UTF-8. Invalid bytes turn into replacement characters, so code that must not
// lose data tests isUtf8() first.
QString q(const std::string& s) { return QString::fromStdString(s); }

void replyJson(httplib::Response& res, int status, const QJsonObject& body) {
    res.status = status;
    res.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), kJson);
}

void replyText(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(text, "text/plain; charset=utf-8");
}

// Decodes and encodes again, then compares. An invalid byte such as 0xFF comes back as the three
// bytes EF BF BD, so the result differs and the answer is false. Empty input counts as text.
bool isUtf8(const std::string& bytes) {
    const QByteArray raw = QByteArray::fromStdString(bytes);
    return QString::fromUtf8(raw).toUtf8() == raw;
}

// The reply's headers as sent (the Location of a redirect, for example), names in lower case.
QJsonObject replyHeaders(const httplib::Response& res) {
    QJsonObject headers;
    // A JSON object holds one value per name, so of a header that was set twice the log shows the
    // later one.
    for (const auto& [k, v] : res.headers) headers[q(k).toLower()] = q(v);
    return headers;
}

// Compares the address as text. The third form is how an IPv4 loopback peer looks on an IPv6
// socket.
bool isLoopback(const std::string& address) {
    return address == "127.0.0.1" || address == "::1" || address == "::ffff:127.0.0.1";
}

// The scheme is matched with its exact case and one space. "Bearer " with nothing after it counts
// as no token, because the value must be longer than the seven-character prefix.
std::optional<std::string> bearer(const httplib::Request& req) {
    const auto value = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    if (value.size() <= prefix.size() || value.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    return value.substr(prefix.size());
}

// Walks the header from one semicolon to the next and answers the first match. In "a=1;
// murvo_web_session=xyz" the first item ends at index 3, the search goes on from 4, the leading
// space is dropped and "xyz" is returned.
std::optional<std::string> cookie(const httplib::Request& req, const std::string& name) {
    const std::string header = req.get_header_value("Cookie");
    size_t pos = 0;
    while (pos < header.size()) {
        size_t end = header.find(';', pos);
        if (end == std::string::npos) end = header.size();
        std::string item = header.substr(pos, end - pos);
        const auto first = item.find_first_not_of(' ');
        item = first == std::string::npos ? std::string() : item.substr(first);
        // Comparing the name together with "=" keeps a cookie whose name merely begins the same
        // way from matching.
        if (item.compare(0, name.size() + 1, name + "=") == 0) return item.substr(name.size() + 1);
        pos = end + 1;
    }
    return std::nullopt;
}

// On failure the error reply is already in res, so a caller that gets nullopt must return without
// writing another one.
std::optional<QJsonObject> jsonObjectBody(const httplib::Request& req, const std::string& body,
                                          httplib::Response& res) {
    // Only the start is compared, so "application/json; charset=utf-8" passes. The type is tested
    // before the body is parsed, so a wrong type gives 415 even when the body is valid JSON.
    if (req.get_header_value("Content-Type").rfind(kJson, 0) != 0) {
        replyText(res, 415, "expected Content-Type application/json");
        return std::nullopt;
    }
    QJsonParseError error{};
    const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(body), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        replyText(res, 400, "body must be a JSON object");
        return std::nullopt;
    }
    return doc.object();
}

// A list of {"role", "content"} messages as the client writes them; empty text when fine.
std::string checkMessages(const QJsonValue& value, QJsonArray* out) {
    // The answers are the tail of a sentence: callers put the field's name in front, as in
    // "messages" must hold at least one message.
    if (!value.isArray()) return "must be a JSON array of messages";
    const auto array = value.toArray();
    if (array.isEmpty()) return "must hold at least one message";
    for (qsizetype i = 0; i < array.size(); ++i) {
        // toObject() gives an empty object for an element that is not one, so the role lookup
        // works before the isObject() test in the next condition.
        const auto m = array.at(i).toObject();
        const auto role = m.value(QStringLiteral("role"));
        if (!array.at(i).isObject() || !role.isString() || !m.value(QStringLiteral("content")).isString()) {
            return "message " + std::to_string(i) + " must have string \"role\" and \"content\"";
        }
        if (role != QLatin1String("system") && role != QLatin1String("user") && role != QLatin1String("assistant")) {
            return "message " + std::to_string(i) + " has an unknown role";
        }
    }
    // Written only after the whole list has passed. dictate passes null because it needs the
    // verdict alone.
    if (out) *out = array;
    return {};
}

// Encodes everything but letters, digits and "-._~", so a value cannot end its own query
// parameter: "a+b&c" becomes "a%2Bb%26c".
std::string percent(const std::string& value) { return QUrl::toPercentEncoding(q(value)).toStdString(); }

// Escapes both kinds of quote as well, so the result can stand inside a quoted attribute value and
// not just between tags.
std::string htmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// A rough filter, not a full address check: 3 to 254 bytes, at least one byte on either side of
// the first "@", and no spaces or control characters. Callers rely on the "@" being there and not
// first when they derive a name from the address.
bool plausibleEmail(const std::string& email) {
    if (email.size() < 3 || email.size() > 254) return false;
    const auto at = email.find('@');
    if (at == 0 || at == std::string::npos || at + 1 == email.size()) return false;
    // The unsigned type matters: bytes of a multi-byte UTF-8 character are 0x80 and up, and as
    // signed char they would be negative and fail the comparison with a space.
    for (unsigned char c : email) {
        if (c <= ' ' || c == 0x7f) return false;
    }
    return true;
}

const char* const kDefaultDictionary = R"json({"version":1,"groups":[{"category":"產品","words":["Murvo","Murvo Voice"]},{"category":"開發工具","words":["CMake","SQLite","Qt","QML","GoogleTest"]},{"category":"術語","words":["Ogg","Opus","X11","PulseAudio","AT-SPI","ETag","JSON"]}]})json";

const char* const kIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><circle cx="8" cy="8" r="7"/></svg>)";

}  // namespace

// The comma expression creates the data directory before accounts_ gets its file path; an existing
// directory is left as it is. Members are initialised in the header's order, not the order of this
// list, so accounts_ has to be declared before sync_ for the directory to exist for both.
MurvoService::MurvoService(const ServiceOptions& options)
    : options_(options),
      accounts_((std::filesystem::create_directories(options.dataDir), options.dataDir + "/accounts.sqlite"),
                options.accessLifetimeSeconds),
      sync_(options.dataDir + "/sync.sqlite") {
    config_.callbackScheme = options.callbackScheme;
    // Goes through the setter rather than assigning the field, so that the ETag is computed along
    // with the text.
    setSystemDictionary(kDefaultDictionary);
    // That is 67,108,864 bytes, the largest request body the library will read.
    server_.set_payload_max_length(64 * 1024 * 1024);
    // Scripted delays and idle connections each hold a worker: workers are added as they are
    // needed, and an idle connection is closed after a short while, so a local program holding
    // hundreds of sockets open does not stop the service from answering.
    server_.new_task_queue = [] { return new ElasticTaskQueue(kMaxConnectionWorkers); };
    server_.set_keep_alive_timeout(kIdleConnectionSeconds);
    server_.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        // Method, path and status only: headers and bodies carry tokens.
        std::printf("murvo-service: %s %s -> %d\n", req.method.c_str(), req.path.c_str(), res.status);
        // Output to a pipe or a file is buffered in blocks, so without the flush a program reading
        // this log would see the lines late.
        std::fflush(stdout);
    });
    routes();
}

MurvoService::~MurvoService() { stop(); }

int MurvoService::bind(int port) {
    // A port is this service's alone: without SO_REUSEPORT a second service on the fixed port
    // fails to start instead of sharing the requests with the first.
    server_.set_socket_options([](socket_t sock) {
        int yes = 1;
        // SO_REUSEADDR still lets the service restart on its port while connections of the
        // previous run are in the TIME_WAIT state.
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const void*>(&yes), sizeof yes);
    });
    // Port 0 lets the system choose a free one. Either way the answer is the port actually bound,
    // or -1 on failure.
    if (port == 0) return server_.bind_to_any_port("127.0.0.1");
    return server_.bind_to_port("127.0.0.1", port) ? port : -1;
}

// Blocks the calling thread until stop() is called, and needs a successful bind() before it.
bool MurvoService::serve() { return server_.listen_after_bind(); }

// Handles one request read from the caller's stream, with no listening socket or worker queue but
// through the same routes and logger. The true argument says the connection closes after this
// reply, so a further request on the stream is not read.
void MurvoService::serve(httplib::Stream& stream) {
    bool closed = false;
    server_.process_request(stream, true, closed, nullptr);
}

// Makes a running serve() return. The serving thread works on this object's members, so it has to
// be finished before the object is destroyed.
void MurvoService::stop() { server_.stop(); }

// Answers a copy, so a handler sees one consistent set of values and holds no lock while it works
// or replies.
MurvoService::Config MurvoService::config() const {
    std::lock_guard lock(configMutex_);
    return config_;
}

// The hash is computed before the lock is taken. Text and ETag then change under one lock, so no
// reader can pair a new dictionary with the old tag.
void MurvoService::setSystemDictionary(const std::string& body) {
    const auto hash = QCryptographicHash::hash(QByteArray::fromStdString(body), QCryptographicHash::Sha256);
    std::lock_guard lock(configMutex_);
    config_.systemDictionary = body;
    // The quotes are part of an ETag's syntax. Twenty hex digits are the first 10 of the hash's 32
    // bytes.
    config_.systemDictionaryETag = "\"" + hash.toHex().left(20).toStdString() + "\"";
}

// Unset optional settings appear as null rather than being left out, and the dictionary is
// represented by its tag alone. config() takes configMutex_, so the config route closes its locked
// block before it calls this.
QJsonObject MurvoService::configJson() const {
    const auto c = config();
    QJsonObject o;
    o[QStringLiteral("accessTokenLifetimeSeconds")] = static_cast<qint64>(accounts_.accessLifetime());
    o[QStringLiteral("minimumAppVersion")] = c.minimumAppVersion ? QJsonValue(q(*c.minimumAppVersion)) : QJsonValue();
    o[QStringLiteral("dictateAvailable")] = c.dictateAvailable;
    o[QStringLiteral("rateLimit")] = QJsonObject{{QStringLiteral("requests"), c.rateLimitRequests},
                                                 {QStringLiteral("windowSeconds"), c.rateLimitWindowSeconds}};
    o[QStringLiteral("callbackScheme")] = q(c.callbackScheme);
    o[QStringLiteral("autoSignInEmail")] = c.autoSignInEmail ? QJsonValue(q(*c.autoSignInEmail)) : QJsonValue();
    o[QStringLiteral("systemDictionaryETag")] = q(c.systemDictionaryETag);
    return o;
}

// Answers the first part of that name, or null. The pointer leads into parts, so it is valid only
// while that vector is left unchanged.
const httplib::MultipartFormData* MurvoService::Call::part(const std::string& name) const {
    for (const auto& p : parts) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

// Builds the log entry and, as a side effect, decodes the uploaded audio into call.audio.
// multipartFields(), dictate() and transcribe() depend on that result, so this has to run before
// the handler.
QJsonObject MurvoService::describe(Call& call) {
    const auto& req = call.req;
    QJsonObject entry;
    entry[QStringLiteral("time")] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    entry[QStringLiteral("method")] = q(req.method);
    entry[QStringLiteral("path")] = q(req.path);
    QJsonObject query;
    // A parameter given more than once keeps one value in the log, since the object has one entry
    // per name.
    for (const auto& [k, v] : req.params) query[q(k)] = q(v);
    entry[QStringLiteral("query")] = query;
    QJsonObject headers;
    for (const auto& [k, v] : req.headers) {
        const QString name = q(k).toLower();
        // The library files the socket's addresses among the headers; they were not sent.
        if (name == QLatin1String("local_addr") || name == QLatin1String("local_port") ||
            name == QLatin1String("remote_addr") || name == QLatin1String("remote_port")) {
            continue;
        }
        headers[name] = q(v);
    }
    entry[QStringLiteral("headers")] = headers;
    // The program's device and settings headers, which these paths always carry; listed, not refused.
    static const std::set<std::string> withCommonHeaders{"/api/v1/dictate",     "/api/v1/transcribe",
                                                         "/api/v1/polish",      "/api/v1/usage/daily",
                                                         "/api/v1/event",       "/api/v1/sync/push",
                                                         "/api/v1/sync/pull"};
    // An empty list means every expected header was there; a missing "missingCommonHeaders" key
    // means the path is not one of those checked.
    if (withCommonHeaders.count(req.path)) {
        QJsonArray missing;
        for (const char* name : {"Authorization", "X-App-Version", "X-OS-Version", "X-Device-Model", "X-Arch",
                                 "X-Chip-Brand", "X-Mic-Name", "X-App-Settings"}) {
            if (!req.has_header(name)) missing.append(QLatin1String(name));
        }
        entry[QStringLiteral("missingCommonHeaders")] = missing;
    }

    if (call.multipart) {
        QJsonArray parts;
        qint64 size = 0;
        for (const auto& part : call.parts) {
            // Adds up the contents alone, without boundaries or part headers: parts of 100 and 20
            // bytes are logged as a bodySize of 120.
            size += static_cast<qint64>(part.content.size());
            QJsonObject p{{QStringLiteral("name"), q(part.name)},
                          {QStringLiteral("size"), static_cast<qint64>(part.content.size())}};
            // An ordinary form field has neither a file name nor a type, and its entry is kept
            // free of empty members.
            if (!part.filename.empty() || !part.content_type.empty()) {
                p[QStringLiteral("filename")] = q(part.filename);
                p[QStringLiteral("contentType")] = q(part.content_type);
            }
            // Only the first part named "file" is decoded, and its entry holds measurements
            // instead of bytes. A second one falls through to the branches below and is logged by
            // value.
            if (part.name == "file" && !call.audio) {
                call.audio = AudioProbe::inspect(part.content);
                const auto& audio = *call.audio;
                QJsonObject a{{QStringLiteral("format"), q(audio.format)},
                              {QStringLiteral("decoded"), audio.decoded},
                              {QStringLiteral("durationSeconds"), audio.durationSeconds},
                              {QStringLiteral("sampleRate"), audio.sampleRate},
                              {QStringLiteral("channels"), audio.channels},
                              {QStringLiteral("peak"), audio.peak}};
                if (!audio.error.empty()) a[QStringLiteral("error")] = q(audio.error);
                p[QStringLiteral("audio")] = a;
                entry[QStringLiteral("audioDurationSeconds")] = audio.durationSeconds;
            } else if (isUtf8(part.content)) {
                p[QStringLiteral("value")] = q(part.content);
            } else {
                // q() would alter bytes that are not UTF-8, so they are logged as base64, from
                // which a test can restore them exactly.
                p[QStringLiteral("valueBase64")] = QString::fromLatin1(QByteArray::fromStdString(part.content).toBase64());
            }
            parts.append(p);
        }
        entry[QStringLiteral("parts")] = parts;
        entry[QStringLiteral("multipartMalformed")] = call.malformedMultipart;
        entry[QStringLiteral("bodySize")] = size;
    } else {
        entry[QStringLiteral("bodySize")] = static_cast<qint64>(call.body.size());
        if (isUtf8(call.body)) {
            entry[QStringLiteral("body")] = q(call.body);
            QJsonParseError error{};
            const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(call.body), &error);
            // A body that does not parse gets no "json" member; its text is still in "body" for a
            // test to inspect.
            if (!call.body.empty() && error.error == QJsonParseError::NoError) {
                entry[QStringLiteral("json")] = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
            }
        } else {
            entry[QStringLiteral("bodyBase64")] = QString::fromLatin1(QByteArray::fromStdString(call.body).toBase64());
        }
    }
    return entry;
}

// The request is logged before anything answers it, so a test can already see it while a scripted
// delay or the handler is running. The sequence number from append() ties the later setReply() to
// that entry.
void MurvoService::handleApi(Call& call, const Handler& handler) {
    const auto& req = call.req;
    auto& res = call.res;
    const auto seq = log_.append(describe(call));
    // A connection warm-up (an empty post to a speech endpoint, sent whenever the program
    // expects to dictate soon) never takes the reply a test scripted for the dictation itself.
    const bool warmUp = req.method == "POST" && call.body.empty() && !call.multipart &&
                        (req.path == "/api/v1/dictate" || req.path == "/api/v1/transcribe" || req.path == "/api/v1/polish");
    // A warm-up skips take() altogether, so the script is left untouched for the request it was
    // meant for.
    if (auto scripted = warmUp ? std::nullopt : script_.take(req.method, req.path)) {
        if (scripted->delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(scripted->delayMs));
        // A scripted reply without a status only delays: after the sleep, control falls through to
        // the normal handler below.
        if (scripted->status) {
            res.status = *scripted->status;
            for (const auto& [k, v] : scripted->headers) res.set_header(k.c_str(), v);
            if (scripted->dropAfterBytes) {
                // The whole length is announced, part of the body is sent, then the connection closes.
                const auto body = std::make_shared<std::string>(scripted->body);
                // With a 10-byte body and a drop after 4, the reply announces 11 bytes and sends
                // 4. A drop after 50 is cut to 10, still one short of what was announced, so the
                // client sees an incomplete reply there too.
                const size_t sent = std::min(body->size(), static_cast<size_t>(*scripted->dropAfterBytes));
                // The library calls this provider after the present function has returned, so the
                // body is shared with the lambda instead of being a local it refers to.
                res.set_content_provider(body->size() + 1, scripted->contentType.c_str(),
                                         [body, sent](size_t offset, size_t, httplib::DataSink& sink) {
                                             // The first call writes the allowed bytes and returns
                                             // true. The next one arrives with offset equal to
                                             // sent, writes nothing and returns false, which makes
                                             // the library give up the reply and close the
                                             // connection.
                                             if (offset < sent) sink.write(body->data() + offset, sent - offset);
                                             return offset < sent;
                                         });
            } else if (!scripted->body.empty()) {
                res.set_content(scripted->body, scripted->contentType.c_str());
            }
            // The third argument tells a scripted reply (true) from one made by a handler (false).
            log_.setReply(seq, res.status, true, replyHeaders(res));
            return;
        }
    }
    try {
        handler(call);
    } catch (const std::exception& e) {
        // Turning the exception into a reply here lets the setReply() below still run, so the log
        // shows the 500 and its headers.
        replyText(res, 500, std::string("internal error: ") + e.what());
    }
    log_.setReply(seq, res.status, false, replyHeaders(res));
}

// Wraps a handler so that its requests pass through handleApi(), which is what makes a route
// logged and scriptable. GET and OPTIONS take the body the library has read; the other methods
// read it themselves.
void MurvoService::api(const char* method, const std::string& pattern, Handler handler) {
    const std::string m = method;
    if (m == "GET" || m == "OPTIONS") {
        auto plain = [this, handler](const httplib::Request& req, httplib::Response& res) {
            Call call{req, res};
            call.body = req.body;
            handleApi(call, handler);
        };
        if (m == "GET") server_.Get(pattern, plain);
        else server_.Options(pattern, plain);
        return;
    }
    // Bodies are read here rather than by the library, so that multipart parts keep their order.
    auto reading = [this, handler](const httplib::Request& req, httplib::Response& res,
                                   const httplib::ContentReader& reader) {
        Call call{req, res};
        if (req.is_multipart_form_data()) {
            call.multipart = true;
            const bool ok = reader(
                [&](const httplib::MultipartFormData& header) {
                    // Starts a new part; the content callback below then appends to the last one.
                    // Content can arrive in several pieces, so it is added to the part and never
                    // assigned.
                    call.parts.push_back(header);
                    return true;
                },
                [&](const char* data, size_t length) {
                    if (!call.parts.empty()) call.parts.back().content.append(data, length);
                    return true;
                });
            // A form that cannot be parsed still goes on to handleApi(), so it appears in the log,
            // and multipartFields() then refuses it with a 400.
            call.malformedMultipart = !ok;
        } else {
            reader([&](const char* data, size_t length) {
                call.body.append(data, length);
                return true;
            });
        }
        handleApi(call, handler);
    };
    if (m == "POST") server_.Post(pattern, reading);
    else if (m == "PUT") server_.Put(pattern, reading);
    else if (m == "PATCH") server_.Patch(pattern, reading);
    else if (m == "DELETE") server_.Delete(pattern, reading);
}

// Registers straight on the server, past handleApi(), so control calls neither show up in the
// request log nor use up scripted replies. Handlers report bad input by throwing: the exception's
// text becomes the body of a 400.
void MurvoService::control(const char* method, const std::string& pattern,
                           std::function<void(const httplib::Request&, httplib::Response&)> handler) {
    auto guarded = [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        if (!isLoopback(req.remote_addr)) {
            replyText(res, 403, "the control API answers loopback only");
            return;
        }
        try {
            handler(req, res);
        } catch (const std::exception& e) {
            replyText(res, 400, e.what());
        }
    };
    const std::string m = method;
    if (m == "GET") server_.Get(pattern, guarded);
    else if (m == "POST") server_.Post(pattern, guarded);
    else if (m == "PUT") server_.Put(pattern, guarded);
    else if (m == "DELETE") server_.Delete(pattern, guarded);
}

// A sliding window per token. With 2 requests per 60 seconds, calls at 0 s and 10 s pass and one
// at 30 s is refused; at 60 s the first entry is old enough to drop out, so a call passes again.
// Refused calls are not recorded, so retrying does not prolong the wait.
bool MurvoService::allowRate(const std::string& token) {
    const auto c = config();
    // The steady clock keeps the window's length right when the system time is changed.
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(rateMutex_);
    // The key is the token's digest, so the map does not hold the token itself. Two tokens of one
    // account have separate windows.
    auto& window = rateWindows_[AccountStore::digest(token)];
    while (!window.empty() && now - window.front() >= std::chrono::seconds(c.rateLimitWindowSeconds)) {
        window.pop_front();
    }
    if (static_cast<int>(window.size()) >= c.rateLimitRequests) return false;
    window.push_back(now);
    return true;
}

// On false the 401 or 429 is already written and the handler must simply return. On true
// call.email names the account, which handlers must not read before this call.
bool MurvoService::authenticate(Call& call, bool rateLimited) {
    const auto token = bearer(call.req);
    if (!token) {
        replyJson(call.res, 401, QJsonObject{{QStringLiteral("error"), QStringLiteral("unauthorized")},
                                             {QStringLiteral("code"), QStringLiteral("missing_token")}});
        return false;
    }
    const auto result = accounts_.checkAccess(*token);
    if (result.check != AccountStore::AccessCheck::valid) {
        // Results other than expired and revoked are reported as token_invalid.
        const char* code = result.check == AccountStore::AccessCheck::expired   ? "token_expired"
                           : result.check == AccountStore::AccessCheck::revoked ? "token_revoked"
                                                                                : "token_invalid";
        replyJson(call.res, 401, QJsonObject{{QStringLiteral("error"), QStringLiteral("unauthorized")},
                                             {QStringLiteral("code"), QLatin1String(code)}});
        return false;
    }
    // Counted only after the token has proved valid, so made-up tokens do not add windows to the
    // map.
    if (rateLimited && !allowRate(*token)) {
        replyJson(call.res, 429, QJsonObject{{QStringLiteral("error"), QStringLiteral("rate_limited")}});
        return false;
    }
    call.email = result.email;
    return true;
}

namespace {

// The multipart checks shared by dictate and transcribe; answers the form's text values.
std::optional<std::map<std::string, std::string>> multipartFields(const MurvoService::Call& call,
                                                                  httplib::Response& res) {
    // Each refusal below writes its own 400, so the caller only has to return. The form as a whole
    // is judged before its parts, so a broken body is reported as malformed and not as a missing
    // part.
    if (!call.multipart) {
        replyText(res, 400, "expected a multipart/form-data body");
        return std::nullopt;
    }
    if (call.malformedMultipart) {
        replyText(res, 400, "malformed multipart/form-data body");
        return std::nullopt;
    }
    const auto* file = call.part("file");
    if (!file) {
        replyText(res, 400, "missing form part \"file\"");
        return std::nullopt;
    }
    // The whole type is compared, so a value with parameters, such as "audio/ogg; codecs=opus", is
    // refused.
    if (file->content_type != "audio/ogg" && file->content_type != "audio/wav") {
        replyText(res, 400, "form part \"file\" must be audio/ogg or audio/wav, not \"" + file->content_type + "\"");
        return std::nullopt;
    }
    // describe() has already decoded the file by now, so this only reads the result. Once it
    // passes, callers may dereference call.audio.
    if (!call.audio || !call.audio->decoded) {
        replyText(res, 400, "audio could not be decoded: " + (call.audio ? call.audio->error : std::string("no audio")));
        return std::nullopt;
    }
    std::map<std::string, std::string> fields;
    for (const auto& part : call.parts) {
        // Extra parts named "file" are passed over, in keeping with part() and describe(), which
        // both use the first one. For other names a failed emplace means the name was already
        // seen, and the form is refused.
        if (part.name == "file") continue;
        if (!fields.emplace(part.name, part.content).second) {
            replyText(res, 400, "form part \"" + part.name + "\" appears twice");
            return std::nullopt;
        }
    }
    return fields;
}

// The latency is a constant 0, not a measurement.
QJsonObject stage(const char* model) {
    return QJsonObject{{QStringLiteral("provider"), QStringLiteral("stand-in")},
                       {QStringLiteral("model"), QLatin1String(model)},
                       {QStringLiteral("latencyMs"), 0}};
}

}  // namespace

// Authentication comes before everything else, so even an empty warm-up needs a valid token and
// counts against the rate limit. Form problems are answered as plain-text 400 replies, and the
// reply object is built only once all fields have passed.
void MurvoService::dictate(Call& call) {
    const auto started = std::chrono::steady_clock::now();
    if (!authenticate(call)) return;
    const auto authDone = std::chrono::steady_clock::now();
    // Uses the same status and text as the catch-all route, so to the client the endpoint looks
    // absent.
    if (!config().dictateAvailable) {
        replyText(call.res, 404, "Not Found");
        return;
    }
    if (call.body.empty() && !call.multipart) {  // connection warm-up
        replyJson(call.res, 200, QJsonObject{{QStringLiteral("ok"), true}});
        return;
    }
    const auto fields = multipartFields(call, call.res);
    if (!fields) return;
    // "messages_minimal" and "selection" may be missing; these four may not, and the at() calls
    // below rely on that.
    for (const char* required : {"language", "polish_language", "has_screen_context", "messages_full"}) {
        if (!fields->count(required)) {
            replyText(call.res, 400, std::string("missing form part \"") + required + "\"");
            return;
        }
    }
    const auto& screen = fields->at("has_screen_context");
    if (screen != "true" && screen != "false") {
        replyText(call.res, 400, "form part \"has_screen_context\" must be \"true\" or \"false\"");
        return;
    }
    for (const char* list : {"messages_full", "messages_minimal"}) {
        // Only "messages_minimal" can be absent here, as "messages_full" was required above.
        if (!fields->count(list)) continue;
        QJsonParseError error{};
        const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(fields->at(list)), &error);
        // Valid JSON that is not an array is passed on as null, so "{}" gives the message that the
        // part must be a JSON array of messages.
        const auto problem = error.error == QJsonParseError::NoError ? checkMessages(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(), nullptr)
                                                                     : std::string("is not valid JSON");
        if (!problem.empty()) {
            replyText(call.res, 400, std::string("form part \"") + list + "\" " + problem);
            return;
        }
    }

    // multipartFields() has refused forms without decoded audio, so the value is present.
    const auto& audio = *call.audio;
    QJsonObject reply;
    const auto ms = [](auto a, auto b) {
        return static_cast<qint64>(std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count());
    };
    // Silence is a normal result with status 200: the transcript is an empty string, there is no
    // "text" member, and no usage is recorded.
    if (audio.likelyNoSpeech()) {
        reply[QStringLiteral("outcome")] = QStringLiteral("discarded");
        reply[QStringLiteral("reason")] = QStringLiteral("no_speech");
        reply[QStringLiteral("transcript")] = QString();
        reply[QStringLiteral("likelyNoSpeech")] = true;
    } else {
        const QString transcript = StandInSpeech::transcript(audio);
        reply[QStringLiteral("transcript")] = transcript;
        reply[QStringLiteral("likelyNoSpeech")] = false;
        QString text;
        // A "selection" part switches from dictating to rewriting: the result is then the tidied
        // selection, and the audio contributes only the transcript. A selection that tidies to
        // nothing gives "rewrite_failed", still with status 200 and with usage recorded.
        if (fields->count("selection")) {
            text = StandInSpeech::tidy(q(fields->at("selection")));
            reply[QStringLiteral("outcome")] = text.isEmpty() ? QStringLiteral("rewrite_failed") : QStringLiteral("rewritten");
        } else {
            text = StandInSpeech::tidy(transcript);
            reply[QStringLiteral("outcome")] = QStringLiteral("polished");
        }
        reply[QStringLiteral("text")] = text;
        reply[QStringLiteral("stt")] = stage("none");
        reply[QStringLiteral("polish")] = stage("tidy");
        // size() counts UTF-16 units, so a character outside the basic plane, such as most emoji,
        // counts as two.
        accounts_.addUsage(call.email, QDateTime::currentMSecsSinceEpoch(), text.size(), audio.durationSeconds);
    }
    // Hashes the part's bytes exactly as received, so the same messages with different spacing
    // give a different hash. It is sent for discarded audio too.
    reply[QStringLiteral("messagesHash")] = QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::fromStdString(fields->at("messages_full")), QCryptographicHash::Sha256)
            .toHex());
    const auto done = std::chrono::steady_clock::now();
    // "sttMs" covers everything after authentication, form checks included. Each figure is cut to
    // whole milliseconds on its own, so 1.6 and 1.6 are shown as 1 and 1 while the total shows 3.
    reply[QStringLiteral("serverTiming")] = QJsonObject{{QStringLiteral("authMs"), ms(started, authDone)},
                                                        {QStringLiteral("sttMs"), ms(authDone, done)},
                                                        {QStringLiteral("polishMs"), 0},
                                                        {QStringLiteral("totalMs"), ms(started, done)},
                                                        {QStringLiteral("bodyMs"), 0}};
    replyJson(call.res, 200, reply);
}

// Shares the warm-up and form checks with dictate, but needs only "language" beside the file and
// does not look at the dictateAvailable setting.
void MurvoService::transcribe(Call& call) {
    if (!authenticate(call)) return;
    if (call.body.empty() && !call.multipart) {
        replyJson(call.res, 200, QJsonObject{{QStringLiteral("ok"), true}});
        return;
    }
    const auto fields = multipartFields(call, call.res);
    if (!fields) return;
    if (!fields->count("language")) {
        replyText(call.res, 400, "missing form part \"language\"");
        return;
    }
    const bool noSpeech = call.audio->likelyNoSpeech();
    const QString text = noSpeech ? QString() : StandInSpeech::transcript(*call.audio);
    // Usage is recorded under the e-mail that authenticate() stored, and only when there was
    // speech, as in dictate.
    if (!noSpeech) {
        accounts_.addUsage(call.email, QDateTime::currentMSecsSinceEpoch(), text.size(), call.audio->durationSeconds);
    }
    replyJson(call.res, 200,
              QJsonObject{{QStringLiteral("text"), text},
                          {QStringLiteral("likelyNoSpeech"), noSpeech},
                          {QStringLiteral("provider"), QStringLiteral("stand-in")},
                          {QStringLiteral("model"), QStringLiteral("none")}});
}

// Works on JSON text instead of audio and, unlike the two speech handlers, records no usage.
void MurvoService::polish(Call& call) {
    if (!authenticate(call)) return;
    if (call.body.empty() && !call.multipart) {
        replyJson(call.res, 200, QJsonObject{{QStringLiteral("ok"), true}});
        return;
    }
    // A multipart request is not taken for a warm-up above, so it arrives here and gets a 415 for
    // its Content-Type.
    const auto body = jsonObjectBody(call.req, call.body, call.res);
    if (!body) return;
    QJsonArray messages;
    // A missing "messages" member reads as an undefined value, which fails the array test and gets
    // the same message as a wrong type.
    const auto problem = checkMessages(body->value(QStringLiteral("messages")), &messages);
    if (!problem.empty()) {
        replyText(call.res, 400, "\"messages\" " + problem);
        return;
    }
    // Leaving the member out is fine, but an explicit null is refused, since null is not a string.
    // The next check treats "hasScreenContext" the same way.
    if (body->contains(QStringLiteral("language")) && !body->value(QStringLiteral("language")).isString()) {
        replyText(call.res, 400, "\"language\" must be a string");
        return;
    }
    if (body->contains(QStringLiteral("hasScreenContext")) && !body->value(QStringLiteral("hasScreenContext")).isBool()) {
        replyText(call.res, 400, "\"hasScreenContext\" must be a boolean");
        return;
    }
    replyJson(call.res, 200,
              QJsonObject{{QStringLiteral("text"), StandInSpeech::tidy(StandInSpeech::textToPolish(messages))},
                          {QStringLiteral("provider"), QStringLiteral("stand-in")},
                          {QStringLiteral("model"), QStringLiteral("tidy")}});
}

// Tries three ways to sign in without showing a form, in this order: an address in the query, the
// configured automatic one, then a browser session. An automatic address therefore wins over
// whoever the cookie belongs to.
void MurvoService::signInPage(const httplib::Request& req, httplib::Response& res) {
    const std::string state = req.get_param_value("state");
    // Presence is what counts: an empty "email" parameter goes to completeSignIn() and gets its
    // 400 instead of the form.
    if (req.has_param("email")) {
        completeSignIn(res, req.get_param_value("email"), req.get_param_value("name"), state);
        return;
    }
    if (const auto auto_ = config().autoSignInEmail) {
        completeSignIn(res, *auto_, {}, state);
        return;
    }
    // A cookie whose session is no longer known falls through to the form.
    if (const auto session = cookie(req, kSessionCookie)) {
        if (const auto email = accounts_.webSessionEmail(*session)) {
            completeSignIn(res, *email, {}, state);
            return;
        }
    }
    // In the browser's first language where it is Chinese, else in English.
    const bool chinese = QString::fromStdString(req.get_header_value("Accept-Language")).trimmed().startsWith(
        QLatin1String("zh"), Qt::CaseInsensitive);
    struct Texts {
        const char *lang, *title, *name, *button, *next;
    };
    const Texts texts = chinese ? Texts{"zh-Hant", "登入 Murvo", "名稱", "登入", "登入後，瀏覽器會詢問是否開啟 Murvo Voice。"}
                                : Texts{"en", "Sign in to Murvo", "Name", "Sign in",
                                        "After signing in, your browser asks to open Murvo Voice."};
    // The state is the one request value placed in the page, so it is the one that is escaped; the
    // other texts are constants. The hidden field carries it through the post back to
    // completeSignIn().
    const std::string page =
        std::string("<!doctype html><html lang=\"") + texts.lang + "\"><head><meta charset=\"utf-8\"><title>" +
        texts.title + "</title></head><body><h1>" + texts.title + "</h1><form method=\"post\" action=\"/login/app\">"
        "<label>E-mail <input name=\"email\" type=\"email\" value=\"tester@murvo.test\" required></label> "
        "<label>" + texts.name + " <input name=\"name\" value=\"\"></label>"
        "<input type=\"hidden\" name=\"state\" value=\"" + htmlEscape(state) + "\"> "
        "<button type=\"submit\">" + texts.button + "</button></form><p>" + texts.next + "</p></body></html>";
    res.status = 200;
    res.set_content(page, "text/html; charset=utf-8");
}

// The common end of each sign-in path: makes sure the account exists, issues tokens, opens a
// browser session and redirects to the program's own URL scheme. The address is checked first, so
// a bad one creates nothing.
void MurvoService::completeSignIn(httplib::Response& res, const std::string& email, const std::string& name,
                                  const std::string& state) {
    if (!plausibleEmail(email)) {
        replyText(res, 400, "sign-in needs an e-mail address");
        return;
    }
    // A given name replaces the stored one; a new account without one is named after its address.
    auto account = accounts_.ensureAccount(email, name);
    if (account.name.empty()) account = accounts_.ensureAccount(email, email.substr(0, email.find('@')));
    const auto tokens = accounts_.issueTokens(email);
    const auto session = accounts_.openWebSession(email);
    std::string location = config().callbackScheme + "://auth/callback?token=" + percent(tokens.access) +
                           "&email=" + percent(account.email) + "&refresh=" + percent(tokens.refresh) +
                           "&access_expires_at=" + std::to_string(static_cast<std::int64_t>(tokens.accessExpiresAt));
    // Returned unchanged so the program can match the callback to the sign-in it started; left out
    // when none was given.
    if (!state.empty()) location += "&state=" + percent(state);
    // HttpOnly hides the session from page scripts. Lax still sends it when another page or
    // program opens the sign-in link, which is what lets signInPage() skip the form next time.
    res.set_header("Set-Cookie", std::string(kSessionCookie) + "=" + session + "; Path=/; HttpOnly; SameSite=Lax");
    // The redirect's address contains both tokens, so no cache may keep it.
    res.set_header("Cache-Control", "no-store");
    res.set_redirect(location, 302);
}

// Order matters: the library uses the first registered pattern that matches. The named API routes,
// releaseRoutes() included, must come before the catch-all, or it would answer their requests with
// 404.
void MurvoService::routes() {
    api("POST", "/api/v1/dictate", [this](Call& c) { dictate(c); });
    api("POST", "/api/v1/transcribe", [this](Call& c) { transcribe(c); });
    api("POST", "/api/v1/polish", [this](Call& c) { polish(c); });
    releaseRoutes();

    // The rows are read for the account behind the token, so the query has no say in whose usage
    // is shown.
    api("GET", "/api/v1/usage/daily", [this](Call& c) {
        if (!authenticate(c)) return;
        const auto before = QDateTime::fromString(q(c.req.get_param_value("before")), Qt::ISODate);
        const QTimeZone zone(QByteArray::fromStdString(c.req.get_param_value("tz")));
        if (!c.req.has_param("before") || !before.isValid()) {
            replyText(c.res, 400, "query \"before\" must be an ISO 8601 time");
            return;
        }
        if (!c.req.has_param("tz") || !zone.isValid()) {
            replyText(c.res, 400, "query \"tz\" must be a time-zone identifier");
            return;
        }
        QJsonArray days;
        for (const auto& d : accounts_.usageBefore(c.email, before, zone)) {
            days.append(QJsonObject{{QStringLiteral("day"), q(d.day)},
                                    {QStringLiteral("characters"), static_cast<qint64>(d.characters)},
                                    {QStringLiteral("seconds"), d.seconds},
                                    {QStringLiteral("count"), static_cast<qint64>(d.count)}});
        }
        replyJson(c.res, 200, QJsonObject{{QStringLiteral("days"), days}});
    });

    // The event is checked and acknowledged but not stored separately; the entry describe() wrote
    // to the request log is where a test finds it.
    api("POST", "/api/v1/event", [this](Call& c) {
        if (!authenticate(c)) return;
        const auto body = jsonObjectBody(c.req, c.body, c.res);
        if (!body) return;
        if (!body->value(QStringLiteral("eventType")).isString() ||
            body->value(QStringLiteral("eventType")).toString().isEmpty()) {
            replyText(c.res, 400, "\"eventType\" must be a non-empty string");
            return;
        }
        if (body->contains(QStringLiteral("metadata")) && !body->value(QStringLiteral("metadata")).isObject()) {
            replyText(c.res, 400, "\"metadata\" must be an object");
            return;
        }
        replyJson(c.res, 200, QJsonObject{{QStringLiteral("ok"), true}});
    });

    api("POST", "/api/v1/sync/push", [this](Call& c) {
        if (!authenticate(c)) return;
        const auto body = jsonObjectBody(c.req, c.body, c.res);
        if (!body) return;
        // Only input errors become a 400 here. Any other exception goes on to handleApi(), which
        // answers 500.
        try {
            replyJson(c.res, 200, sync_.push(c.email, *body));
        } catch (const SyncInputError& e) {
            replyText(c.res, 400, e.what());
        }
    });

    api("GET", "/api/v1/sync/pull", [this](Call& c) {
        if (!authenticate(c)) return;
        // Keeps a missing "since" (nullopt) apart from one that was sent empty, and leaves both
        // for pull() to interpret.
        std::optional<std::string> since;
        if (c.req.has_param("since")) since = c.req.get_param_value("since");
        try {
            replyJson(c.res, 200, sync_.pull(c.email, since));
        } catch (const SyncInputError& e) {
            replyText(c.res, 400, e.what());
        }
    });

    api("GET", "/api/v1/me", [this](Call& c) {
        // The false argument leaves this route out of rate limiting, so it neither uses up the
        // token's window nor gets a 429.
        if (!authenticate(c, false)) return;
        // If the store has no record for the address, the profile still carries it, with name and
        // image as null. "minimumAppVersion", by contrast, is left out when unset.
        const auto account = accounts_.account(c.email).value_or(ServiceAccount{c.email, {}, {}});
        QJsonObject profile{{QStringLiteral("email"), q(account.email)}};
        profile[QStringLiteral("name")] = account.name.empty() ? QJsonValue() : QJsonValue(q(account.name));
        profile[QStringLiteral("image")] = account.image.empty() ? QJsonValue() : QJsonValue(q(account.image));
        if (const auto minimum = config().minimumAppVersion) profile[QStringLiteral("minimumAppVersion")] = q(*minimum);
        replyJson(c.res, 200, profile);
    });

    // Gives refresh and exchange the same reply. The routes capture it by value, because they
    // outlive this local variable.
    const auto tokenReply = [](httplib::Response& res, const IssuedTokens& t) {
        replyJson(res, 200, QJsonObject{{QStringLiteral("access_token"), q(t.access)},
                                        {QStringLiteral("refresh_token"), q(t.refresh)},
                                        {QStringLiteral("access_expires_at"), t.accessExpiresAt},
                                        {QStringLiteral("token_type"), QStringLiteral("Bearer")}});
    };
    // Needs no access token, as the refresh token in the body is the credential; a client whose
    // access token has expired can still call it. Errors are JSON codes rather than plain text.
    api("POST", "/api/v1/auth/refresh", [this, tokenReply](Call& c) {
        QJsonParseError error{};
        const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(c.body), &error);
        // A document that failed to parse gives an empty object, so this lookup works before the
        // error is tested.
        const auto refresh = doc.object().value(QStringLiteral("refresh_token"));
        if (error.error != QJsonParseError::NoError || !refresh.isString() || refresh.toString().isEmpty()) {
            replyJson(c.res, 400, QJsonObject{{QStringLiteral("code"), QStringLiteral("bad_request")}});
            return;
        }
        if (const auto tokens = accounts_.refresh(refresh.toString().toStdString())) {
            tokenReply(c.res, *tokens);
        } else {
            replyJson(c.res, 401, QJsonObject{{QStringLiteral("code"), QStringLiteral("refresh_token_invalid")}});
        }
    });
    // Takes the token from the Authorization header and ignores the body. It does not go through
    // authenticate(), so rate limiting does not apply.
    api("POST", "/api/v1/auth/exchange", [this, tokenReply](Call& c) {
        const auto token = bearer(c.req);
        if (!token) {
            replyJson(c.res, 401, QJsonObject{{QStringLiteral("code"), QStringLiteral("missing_token")}});
            return;
        }
        if (const auto tokens = accounts_.exchange(*token)) {
            tokenReply(c.res, *tokens);
        } else {
            replyJson(c.res, 401, QJsonObject{{QStringLiteral("code"), QStringLiteral("token_invalid")}});
        }
    });

    api("POST", "/api/v1/ping", [](Call& c) {
        const auto body = jsonObjectBody(c.req, c.body, c.res);
        if (!body) return;
        for (const char* member : {"product", "device", "version"}) {
            if (!body->value(QLatin1String(member)).isString()) {
                replyText(c.res, 400, std::string("\"") + member + "\" must be a string");
                return;
            }
        }
        replyJson(c.res, 200, QJsonObject{{QStringLiteral("ok"), true}});
    });

    api("GET", "/api/v1/system-dictionary", [this](Call& c) {
        // One copy supplies both tag and text, so they belong together even if a test replaces the
        // dictionary meanwhile.
        const auto cfg = config();
        c.res.set_header("ETag", cfg.systemDictionaryETag);
        // A plain text comparison: a list of tags or one with a "W/" prefix does not match and
        // gets the full dictionary. The ETag is set before this test, so the 304 carries it too.
        if (c.req.get_header_value("If-None-Match") == cfg.systemDictionaryETag) {
            c.res.status = 304;
            return;
        }
        c.res.status = 200;
        c.res.set_content(cfg.systemDictionary, kJson);
    });

    api("GET", "/icon.svg", [](Call& c) {
        c.res.status = 200;
        c.res.set_content(kIcon, "image/svg+xml");
    });

    api("GET", "/login/app", [this](Call& c) { signInPage(c.req, c.res); });
    api("GET", "/api/auth/app-signin", [this](Call& c) { signInPage(c.req, c.res); });
    api("POST", "/login/app", [this](Call& c) {
        // The sign-in form posts application/x-www-form-urlencoded fields.
        QString text = q(c.body);
        // Must happen before percent-decoding, because a real plus sign is sent as %2B. "a+b%2Bc"
        // becomes "a b%2Bc" here and "a b+c" when the field is read; the other way round both
        // would end up as spaces.
        text.replace(QLatin1Char('+'), QLatin1Char(' '));
        const QUrlQuery form(text);
        const auto field = [&](const char* name) {
            return form.queryItemValue(QLatin1String(name), QUrl::FullyDecoded).toStdString();
        };
        completeSignIn(c.res, field("email"), field("name"), field("state"));
    });
    api("GET", "/api/auth/clear-session", [this](Call& c) {
        // Closes the session in the store as well as dropping the cookie, so the browser is not
        // the only place where it ends.
        if (const auto session = cookie(c.req, kSessionCookie)) accounts_.closeWebSession(*session);
        std::string next = c.req.get_param_value("next");
        // Only paths of this service: never an open redirect to another site.
        if (next.empty() || next[0] != '/' || next.rfind("//", 0) == 0 || next.find('\\') != std::string::npos) {
            // Browsers read "//host/x" as an address on another host and treat a backslash like a
            // slash, so both forms end up here along with empty and relative values.
            next = "/login/app?refresh=1";
        }
        // The path has to match the one used at sign-in, or the browser would treat this as a
        // different cookie and keep the old one.
        c.res.set_header("Set-Cookie", std::string(kSessionCookie) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Lax");
        c.res.set_redirect(next, 302);
    });

    // Any other path is logged and scriptable, then answered 404.
    for (const char* method : {"GET", "POST", "PUT", "PATCH", "DELETE", "OPTIONS"}) {
        // The lookahead leaves out /__control/ paths. The control routes are registered after this
        // loop, so without it the catch-all would match their requests first.
        api(method, R"(/(?!__control/).*)", [](Call& c) { replyText(c.res, 404, "Not Found"); });
    }

    // Test control.
    control("GET", "/__control/log", [this](const httplib::Request& req, httplib::Response& res) {
        // A value that is not a number makes stoll throw, which control() turns into a 400.
        const std::int64_t after = req.has_param("after") ? std::stoll(req.get_param_value("after")) : 0;
        replyJson(res, 200, QJsonObject{{QStringLiteral("entries"), log_.entries(after, q(req.get_param_value("path")))}});
    });
    control("DELETE", "/__control/log", [this](const httplib::Request&, httplib::Response& res) {
        log_.clear();
        replyJson(res, 200, QJsonObject{{QStringLiteral("ok"), true}});
    });
    control("POST", "/__control/script", [this](const httplib::Request& req, httplib::Response& res) {
        // Text that does not parse gives an empty object here, so it is reported as a missing
        // "path".
        const auto body = QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
        const auto path = body.value(QStringLiteral("path")).toString().toStdString();
        if (path.empty()) throw ScriptError("\"path\" is required");
        std::vector<ScriptedReply> replies;
        const auto list = body.value(QStringLiteral("replies")).toArray();
        // The whole list is converted before add() is called, so one faulty reply means none of
        // them is queued.
        for (const auto& r : list) replies.push_back(ScriptedReply::fromJson(r.toObject()));
        if (replies.empty()) throw ScriptError("\"replies\" must list at least one reply");
        // The method defaults to "*" and is put in upper case, the form in which request methods
        // arrive.
        script_.add(body.value(QStringLiteral("method")).toString(QStringLiteral("*")).toUpper().toStdString(), path,
                    std::move(replies));
        replyJson(res, 200, QJsonObject{{QStringLiteral("pending"), script_.pending()}});
    });
    control("GET", "/__control/script", [this](const httplib::Request&, httplib::Response& res) {
        replyJson(res, 200, QJsonObject{{QStringLiteral("pending"), script_.pending()}});
    });
    control("DELETE", "/__control/script", [this](const httplib::Request&, httplib::Response& res) {
        script_.clear();
        replyJson(res, 200, QJsonObject{{QStringLiteral("ok"), true}});
    });
    // Gives a test an account and tokens without the sign-in page. No browser session is opened,
    // and the name falls back to the part before the "@" as in completeSignIn().
    control("POST", "/__control/accounts", [this](const httplib::Request& req, httplib::Response& res) {
        const auto body = QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
        const auto email = body.value(QStringLiteral("email")).toString().toStdString();
        if (!plausibleEmail(email)) throw std::invalid_argument("\"email\" must be an e-mail address");
        auto account = accounts_.ensureAccount(email, body.value(QStringLiteral("name")).toString().toStdString(),
                                               body.value(QStringLiteral("image")).toString().toStdString());
        if (account.name.empty()) account = accounts_.ensureAccount(email, email.substr(0, email.find('@')));
        const auto tokens = accounts_.issueTokens(email);
        replyJson(res, 200, QJsonObject{{QStringLiteral("email"), q(account.email)},
                                        {QStringLiteral("name"), q(account.name)},
                                        {QStringLiteral("accessToken"), q(tokens.access)},
                                        {QStringLiteral("refreshToken"), q(tokens.refresh)},
                                        {QStringLiteral("accessExpiresAt"), tokens.accessExpiresAt}});
    });
    for (const char* action : {"revoke", "expire"}) {
        // Captured by value below, so each of the two routes keeps its own setting after the loop
        // has moved on.
        const bool revoke = std::string(action) == "revoke";
        control("POST", std::string("/__control/tokens/") + action,
                [this, revoke](const httplib::Request& req, httplib::Response& res) {
                    const auto body = QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
                    const auto token = body.value(QStringLiteral("token")).toString().toStdString();
                    const bool known = revoke ? accounts_.revoke(token) : accounts_.expire(token);
                    replyJson(res, known ? 200 : 404, QJsonObject{{QStringLiteral("ok"), known}});
                });
    }
    // A missing or wrongly typed "days" reads as an empty array, so the call succeeds and adds
    // nothing; a missing number within a day reads as 0.
    control("POST", "/__control/usage", [this](const httplib::Request& req, httplib::Response& res) {
        const auto body = QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
        const auto email = body.value(QStringLiteral("email")).toString().toStdString();
        for (const auto& v : body.value(QStringLiteral("days")).toArray()) {
            const auto d = v.toObject();
            accounts_.addUsageDay(email, UsageDay{d.value(QStringLiteral("day")).toString().toStdString(),
                                                  d.value(QStringLiteral("characters")).toInteger(),
                                                  d.value(QStringLiteral("seconds")).toDouble(),
                                                  d.value(QStringLiteral("count")).toInteger()});
        }
        replyJson(res, 200, QJsonObject{{QStringLiteral("ok"), true}});
    });
    control("GET", "/__control/config", [this](const httplib::Request&, httplib::Response& res) {
        replyJson(res, 200, configJson());
    });
    // A partial update: settings whose keys are absent stay as they are, and the full result is
    // sent back.
    control("POST", "/__control/config", [this](const httplib::Request& req, httplib::Response& res) {
        QJsonParseError error{};
        const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(req.body), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) throw std::invalid_argument("body must be a JSON object");
        const auto o = doc.object();
        if (o.contains(QStringLiteral("accessTokenLifetimeSeconds"))) {
            // The lifetime is kept by the account store and not in config_, so it is set outside
            // the locked block.
            accounts_.setAccessLifetime(o.value(QStringLiteral("accessTokenLifetimeSeconds")).toInteger());
        }
        {
            std::lock_guard lock(configMutex_);
            // Three cases: a missing key changes nothing, a string sets the value, and anything
            // else, null included, clears it.
            auto optionalText = [&](const char* key, std::optional<std::string>& field) {
                if (!o.contains(QLatin1String(key))) return;
                const auto v = o.value(QLatin1String(key));
                field = v.isString() ? std::optional(v.toString().toStdString()) : std::nullopt;
            };
            optionalText("minimumAppVersion", config_.minimumAppVersion);
            optionalText("autoSignInEmail", config_.autoSignInEmail);
            if (o.contains(QStringLiteral("dictateAvailable"))) {
                // A value that is not a boolean counts as true.
                config_.dictateAvailable = o.value(QStringLiteral("dictateAvailable")).toBool(true);
            }
            if (o.contains(QStringLiteral("callbackScheme"))) {
                config_.callbackScheme = o.value(QStringLiteral("callbackScheme")).toString().toStdString();
            }
            if (o.contains(QStringLiteral("rateLimit"))) {
                const auto r = o.value(QStringLiteral("rateLimit")).toObject();
                // Values below 1 are raised to 1, as a limit of 0 would refuse every request. The
                // pair is replaced as a whole: {"requests": 0} alone gives 1 request per 60
                // seconds, even if the window was set differently before.
                config_.rateLimitRequests = std::max(1, r.value(QStringLiteral("requests")).toInt(600));
                config_.rateLimitWindowSeconds = std::max(1, r.value(QStringLiteral("windowSeconds")).toInt(60));
            }
        }
        // Requests counted under the old limit are forgotten, so the new one starts with empty
        // windows. configMutex_ has been released by now, so the two locks are not held together.
        if (o.contains(QStringLiteral("rateLimit"))) {
            std::lock_guard lock(rateMutex_);
            rateWindows_.clear();
        }
        replyJson(res, 200, configJson());
    });
    control("PUT", "/__control/system-dictionary", [this](const httplib::Request& req, httplib::Response& res) {
        // Stored as given, so tests can serve malformed lists too.
        setSystemDictionary(req.body);
        // The new tag is returned so a test can compare it with the ETag that clients get or send
        // back.
        replyJson(res, 200, QJsonObject{{QStringLiteral("etag"), q(config().systemDictionaryETag)}});
    });
}

}  // namespace murvo
