/*
 * Sends requests to the service as coroutines and turns the replies into typed results or
 * exceptions. The usual path is makeRequest, applyHeaders, send, validateResponse and then
 * decoding; sendChecked bundles the middle steps for requests without a body. A refused token is
 * handled in send alone, which renews it through recoverAuth and repeats the request, while
 * reportEvent and the warm-ups go straight to the session. Other calls may run while one is
 * suspended at a co_await, so shared state such as lastDictateWarmupAt_ is set before suspending.
 */
#include "service/MurvoAPIClient.h"

#include "platform/BundleInfo.h"
#include "platform/Log.h"
#include "service/DeviceFacts.h"
#include "service/KeychainManager.h"
#include "service/RequestBody.h"
#include "service/ServiceAddress.h"
#include "service/SettingsSnapshot.h"

#include <QCoroFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(log, "MurvoAPIClient")

constexpr std::chrono::seconds kRequestTimeout{60};
constexpr std::chrono::seconds kWarmupTimeout{10};
constexpr std::chrono::seconds kProbeTimeout{5};
constexpr std::chrono::seconds kDictateWarmupSpacing{15};

// Query items, each value percent-encoded except the characters a query may hold as they
// are; "+" is encoded too, since many servers read a bare "+" in a query as a space.
void setQueryItems(QUrl& url, const std::vector<std::pair<QString, QString>>& items) {
    // "&", "=" and "#" are not among the exempt characters, so a value cannot split or end the
    // query: "a&b+c" becomes "a%26b%2Bc", while "Asia/Taipei" stays as it is.
    QByteArray query;
    for (const auto& [name, value] : items) {
        if (!query.isEmpty()) query += '&';
        query += QUrl::toPercentEncoding(name, "/?:@!$'()*,;") + '=' + QUrl::toPercentEncoding(value, "/?:@!$'()*,;");
    }
    // The text is already encoded, so it is set in strict mode, which takes the percent escapes as
    // given instead of trying to repair them.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
}

// The three known error types carry a QString description, which is preferred; any other exception
// falls back to what(), read as UTF-8.
QString describe(const std::exception& error) {
    if (auto* e = dynamic_cast<const MurvoAPIError*>(&error)) return e->localizedDescription();
    if (auto* e = dynamic_cast<const HttpError*>(&error)) return e->localizedDescription();
    if (auto* e = dynamic_cast<const DecodingError*>(&error)) return e->localizedDescription();
    return QString::fromUtf8(error.what());
}

}  // namespace

// Fills each dependency left unset, so the request code can call them without checking. Tests or
// other callers may replace just the ones they care about.
MurvoAPIClient::MurvoAPIClient(Dependencies dependencies) : deps_(std::move(dependencies)) {
    if (!deps_.session) deps_.session = &HttpSession::shared();
    if (!deps_.keychain) deps_.keychain = &KeychainManager::shared();
    if (!deps_.clock) deps_.clock = &defaultClock();
    if (!deps_.baseURL) deps_.baseURL = [] { return apiBaseURL(); };
    if (!deps_.settingsSnapshot) deps_.settingsSnapshot = [] { return currentSettingsSnapshot(); };
    if (!deps_.micName) deps_.micName = [] { return QStringLiteral("Unknown"); };
    if (!deps_.recoverAuth) {
        // With this default a 401 is not retried: send receives unavailable and throws httpError
        // 503.
        deps_.recoverAuth = [](std::optional<Secret>, QString) -> QCoro::Task<TokenRefreshOutcome> {
            co_return TokenRefreshOutcome::unavailable();
        };
    }
}

MurvoAPIClient& MurvoAPIClient::shared() {
    // The object is never deleted, so its destructor does not run during exit, when other static
    // objects may already be gone.
    static MurvoAPIClient* client = new MurvoAPIClient(Dependencies{});
    return *client;
}

QUrl MurvoAPIClient::url(const QString& path) const { return serviceURL(deps_.baseURL(), path); }

// The base URL is asked for on each call, so a changed address applies from the next request on.
// The headers are left to the caller, because adding them has to wait for the token.
HttpRequest MurvoAPIClient::makeRequest(const QByteArray& method, const QString& path, std::chrono::milliseconds timeout) const {
    HttpRequest request;
    request.method = method;
    request.url = url(path);
    request.timeout = timeout;
    return request;
}

QCoro::Task<std::optional<Secret>> MurvoAPIClient::readAccessToken() {
    KeychainManager* keychain = deps_.keychain;
    // The store may sit behind D-Bus: never block the main thread on it. The read queues
    // behind the keychain's pending writes: a renewal being written would otherwise read as
    // a missing token.
    QFuture<KeychainManager::ReadResult> read =
        keychain->writeQueue().run([keychain] { return keychain->readItem(APIKeyType::jwtToken); });
    const KeychainManager::ReadResult result = co_await read;
    // Every result other than found counts as no token, so callers cannot tell a failed read from
    // an empty store. A stored but empty token is still returned, and applyHeaders rejects that
    // one.
    if (result.kind != KeychainManager::ReadResult::Kind::found) co_return std::nullopt;
    co_return Secret(result.value);
}

QCoro::Task<void> MurvoAPIClient::applyHeaders(HttpRequest& request) {
    const std::optional<Secret> token = co_await readAccessToken();
    // Checked before the first setHeader, so a request that fails here is left unchanged.
    if (!token || token->isEmpty()) throw MurvoAPIError::notAuthenticated();
    request.setHeader("Authorization", "Bearer " + token->reveal().toUtf8());
    if (auto version = bundleShortVersion()) request.setHeader("X-App-Version", version->toUtf8());
    request.setHeader("X-OS-Version", DeviceFacts::osVersion().toUtf8());
    request.setHeader("X-Device-Model", DeviceFacts::machineModel().toUtf8());
    request.setHeader("X-Arch", DeviceFacts::arch().toUtf8());
    request.setHeader("X-Chip-Brand", DeviceFacts::chipBrand().toUtf8());
    request.setHeader("X-Mic-Name", deps_.micName().toUtf8());
    request.setHeader("X-App-Settings", deps_.settingsSnapshot().toUtf8());
    if (isOnboarding_) {
        request.setHeader("X-Onboarding", "true");
    } else {
        // Clears the header from a request that already had it, so headers applied a second time
        // follow the current onboarding state.
        request.removeHeader("X-Onboarding");
    }
}

// The first attempt gets a copy of the request, because the same method, headers and body are
// needed again if the token is refused. Both attempts share the cancellation token, so cancelling
// it works during either one.
QCoro::Task<HttpResponse> MurvoAPIClient::send(HttpRequest request, CancellationToken token) {
    HttpResponse first = co_await deps_.session->perform(request, token);
    if (first.status != 401) co_return first;

    std::optional<Secret> refused;
    // Skips the seven characters of "Bearer ", so "Bearer abc" yields "abc". Handing over the
    // refused token tells the recovery code which token failed, as the stored one may have changed
    // since.
    if (auto authorization = request.header("Authorization")) refused = Secret(QString::fromUtf8(authorization->mid(7)));
    const QString path = request.url.isEmpty() ? QString() : request.url.path();
    const TokenRefreshOutcome outcome = co_await deps_.recoverAuth(refused, path);
    switch (outcome.kind) {
    case TokenRefreshOutcome::Kind::refreshed: {
        HttpRequest again = request;
        again.setHeader("Authorization", "Bearer " + outcome.accessToken.reveal().toUtf8());
        // The second reply is returned even when it is another 401, which keeps this from looping;
        // validateResponse then turns it into unauthorized.
        co_return co_await deps_.session->perform(std::move(again), token);
    }
    case TokenRefreshOutcome::Kind::signedOut: throw MurvoAPIError::unauthorized();
    case TokenRefreshOutcome::Kind::unavailable: break;
    }
    // A renewal that could not be carried out is reported as a 503 and not as unauthorized, so
    // callers can tell it apart from a session that has ended.
    throw MurvoAPIError::httpError(503, QStringLiteral("auth_unavailable"));
}

// Order matters: a missing status is sorted out first, then 200 passes, and the special statuses
// come before the general httpError. Other success codes fail too, so a 204 becomes httpError(204,
// ...).
void MurvoAPIClient::validateResponse(const HttpResponse& response) {
    if (response.status <= 0) throw MurvoAPIError::networkError(QStringLiteral("The server returned a bad response."));
    if (response.status == 200) return;
    if (response.status == 401) throw MurvoAPIError::unauthorized();
    // Only a JSON object whose "error" is "rate_limited" becomes rateLimited. A 429 with another
    // body, such as plain text, falls through to httpError(429, ...) and keeps that text.
    if (response.status == 429) {
        const QJsonDocument document = QJsonDocument::fromJson(response.body);
        if (document.isObject() && document.object().value(QStringLiteral("error")) == QStringLiteral("rate_limited")) {
            throw MurvoAPIError::rateLimited();
        }
    }
    auto decoder = QStringDecoder(QStringDecoder::Utf8);
    QString message = decoder.decode(response.body);
    // A body that is not valid UTF-8 is replaced as a whole, so no half-decoded text ends up in
    // the message.
    if (decoder.hasError()) message = QStringLiteral("Unknown error");
    throw MurvoAPIError::httpError(response.status, message);
}

// The request is taken by value and lives in this coroutine's frame, which keeps the reference
// given to applyHeaders valid while the token is being read.
QCoro::Task<HttpResponse> MurvoAPIClient::sendChecked(HttpRequest request) {
    co_await applyHeaders(request);
    HttpResponse response = co_await send(std::move(request));
    validateResponse(response);
    co_return response;
}

QCoro::Task<MurvoAPIClient::TranscribeResponse> MurvoAPIClient::transcribe(QByteArray audio, QString language,
                                                                          std::optional<QString> prompt,
                                                                          std::vector<QString> userWords) {
    HttpRequest request = makeRequest("POST", QStringLiteral("api/v1/transcribe"), kRequestTimeout);
    // One boundary serves the header, each part and the closing line; if they differed, the server
    // could not find the parts.
    const QString boundary = makeMultipartBoundary();
    request.setHeader("Content-Type", "multipart/form-data; boundary=" + boundary.toUtf8());
    co_await applyHeaders(request);

    QByteArray body;
    appendMultipartFile(body, audio, boundary);
    appendMultipartField(body, QStringLiteral("language"), language, boundary);
    // A missing prompt and an empty one are treated alike: the field is left out.
    if (prompt && !prompt->isEmpty()) appendMultipartField(body, QStringLiteral("prompt"), *prompt, boundary);
    if (!userWords.empty()) {
        QStringList words(userWords.begin(), userWords.end());
        appendMultipartField(body, QStringLiteral("user_words"), words.join(QLatin1Char(',')), boundary);
    }
    closeMultipart(body, boundary);
    // The body is complete before send, which may have to transmit the same bytes twice.
    request.body = std::move(body);

    const HttpResponse response = co_await send(std::move(request));
    validateResponse(response);
    TranscribeResponse reply = TranscribeResponse::decode(response.body);
    qCInfo(log()).noquote() << "Transcribe OK:" << redacted(reply.text.left(50)) << "... (likelyNoSpeech:"
                            << (reply.likelyNoSpeech ? "1)" : "0)");
    co_return reply;
}

QCoro::Task<MurvoAPIClient::PolishResponse> MurvoAPIClient::polish(std::vector<std::map<QString, QString>> messages,
                                                                  std::optional<QString> language,
                                                                  std::optional<bool> hasScreenContext) {
    HttpRequest request = makeRequest("POST", QStringLiteral("api/v1/polish"), kRequestTimeout);
    request.setHeader("Content-Type", "application/json");
    co_await applyHeaders(request);

    QJsonArray list;
    for (const auto& message : messages) {
        QJsonObject object;
        for (const auto& [key, value] : message) object.insert(key, value);
        list.append(object);
    }
    QJsonObject body{{QStringLiteral("messages"), list}};
    // Unset options are left out of the JSON, so hasScreenContext set to false is sent as false,
    // while nullopt sends no key at all.
    if (language) body.insert(QStringLiteral("language"), *language);
    if (hasScreenContext) body.insert(QStringLiteral("hasScreenContext"), *hasScreenContext);
    request.body = jsonText(body);

    const HttpResponse response = co_await send(std::move(request));
    validateResponse(response);
    PolishResponse reply = PolishResponse::decode(response.body);
    // A 200 reply without text counts as a failure, so callers that get a result can rely on its
    // text not being empty.
    if (reply.text.isEmpty()) throw MurvoAPIError::emptyResponse();
    qCInfo(log()).noquote() << "Polish OK:" << redacted(reply.text.left(50)) << "...";
    co_return reply;
}

QCoro::Task<std::vector<MurvoAPIClient::DailyUsageDay>> MurvoAPIClient::fetchDailyUsage(QDateTime before, QTimeZone timeZone) {
    HttpRequest request = makeRequest("GET", QStringLiteral("api/v1/usage/daily"), kRequestTimeout);
    // The format writes a literal "Z", so the time has to be converted to UTC first: 08:00 at
    // UTC+8 goes out as 00:00:00Z. The zone travels separately in "tz".
    setQueryItems(request.url, {{QStringLiteral("before"), before.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"))},
                                {QStringLiteral("tz"), QString::fromUtf8(timeZone.id())}});
    const HttpResponse response = co_await sendChecked(std::move(request));
    co_return DailyUsageResponse::decode(response.body).days;
}

// The try block spans header building too, so a missing token ends up in the log like a failed
// request does. A 401 is logged as any other status that is not 200.
QCoro::Task<void> MurvoAPIClient::reportEvent(QString eventType, std::optional<QJsonObject> metadata) {
    try {
        HttpRequest request = makeRequest("POST", QStringLiteral("api/v1/event"), kRequestTimeout);
        request.setHeader("Content-Type", "application/json");
        co_await applyHeaders(request);
        QJsonObject body{{QStringLiteral("eventType"), eventType}};
        if (metadata) body.insert(QStringLiteral("metadata"), *metadata);
        request.body = jsonText(body);
        // Straight to the session: an event gets no token recovery.
        const HttpResponse response = co_await deps_.session->perform(std::move(request));
        if (response.status != 200) {
            qCCritical(log()).noquote() << QStringLiteral("reportEvent '%1' failed: HTTP %2").arg(eventType).arg(response.status);
        }
    } catch (const std::exception& error) {
        qCCritical(log()).noquote() << QStringLiteral("reportEvent '%1' error: %2").arg(eventType, describe(error));
    }
}

QCoro::Task<QJsonObject> MurvoAPIClient::syncPush(QJsonObject pushRequest, CancellationToken token) {
    HttpRequest request = makeRequest("POST", QStringLiteral("api/v1/sync/push"), kRequestTimeout);
    request.setHeader("Content-Type", "application/json");
    request.body = jsonText(pushRequest);
    co_await applyHeaders(request);
    auto sending = send(std::move(request), std::move(token));
    const HttpResponse response = co_await sending;
    validateResponse(response);
    const QJsonDocument document = QJsonDocument::fromJson(response.body);
    if (!document.isObject()) throw DecodingError(QStringLiteral("SyncPushResponse: the reply is not a JSON object"));
    const QJsonObject reply = document.object();
    // Only the types are checked. A reply with "ok" set to false passes and is returned, so the
    // caller has to look at the value.
    if (!reply.value(QStringLiteral("ok")).isBool()) throw DecodingError(QStringLiteral("SyncPushResponse.ok is missing or not a boolean"));
    if (!reply.value(QStringLiteral("serverTime")).isString()) {
        throw DecodingError(QStringLiteral("SyncPushResponse.serverTime is missing or not a string"));
    }
    co_return reply;
}

QCoro::Task<QJsonObject> MurvoAPIClient::syncPull(std::optional<QString> since) {
    HttpRequest request = makeRequest("GET", QStringLiteral("api/v1/sync/pull"), kRequestTimeout);
    // Without since, the URL carries no query at all, rather than an empty "since" item.
    if (since) setQueryItems(request.url, {{QStringLiteral("since"), *since}});
    const HttpResponse response = co_await sendChecked(std::move(request));
    const QJsonDocument document = QJsonDocument::fromJson(response.body);
    if (!document.isObject()) throw DecodingError(QStringLiteral("SyncPullResponse: the reply is not a JSON object"));
    co_return document.object();
}

QCoro::Task<void> MurvoAPIClient::warmUp() {
    // Leaves early when no token is stored. An empty token gets past this check, but applyHeaders
    // then throws for each path and the loop skips it.
    if (!co_await readAccessToken()) co_return;
    std::vector<std::pair<QString, QCoro::Task<void>>> hits;
    for (const char* path : {"api/v1/transcribe", "api/v1/polish", "api/v1/dictate"}) {
        HttpRequest request = makeRequest("POST", QString::fromLatin1(path), kWarmupTimeout);
        try {
            co_await applyHeaders(request);
        } catch (const std::exception& error) {
            qCDebug(log()).noquote() << QStringLiteral("Warmup skip %1: %2").arg(QLatin1String(path), describe(error));
            continue;
        }
        // The lambda captures nothing and takes its values as parameters, which are kept in the
        // coroutine's frame. Captures would dangle, as the lambda object is gone once this
        // statement ends.
        HttpSession* session = deps_.session;
        // Started at once; all three are in flight together.
        hits.emplace_back(QString::fromLatin1(path), [](HttpSession* s, HttpRequest r) -> QCoro::Task<void> {
            try {
                co_await s->perform(std::move(r));
            } catch (const HttpError&) {
            }
        }(session, std::move(request)));
    }
    // Waiting begins only after the last hit was launched, so the requests overlap instead of
    // running one by one. Replies are dropped whatever their status.
    for (auto& [path, task] : hits) {
        co_await task;
        qCDebug(log()).noquote() << QStringLiteral("Warmup hit %1").arg(path);
    }
}

QCoro::Task<void> MurvoAPIClient::warmUpDictate() {
    // The probe is never throttled and carries no headers.
    HttpRequest probe = makeRequest("HEAD", QStringLiteral("icon.svg"), kProbeTimeout);
    // Runs beside the POST below and is awaited at the end; a transport error is swallowed, since
    // only the connection attempt matters.
    auto probeTask = [](HttpSession* s, HttpRequest r) -> QCoro::Task<void> {
        try {
            co_await s->perform(std::move(r));
        } catch (const HttpError&) {
        }
    }(deps_.session, std::move(probe));

    const MonoTime now = deps_.clock->monotonicNow();
    // With calls at 0, 10 and 15 seconds, the first and third post, because exactly 15 seconds is
    // enough, and the second only probes. An unset time always allows a post.
    if (!lastDictateWarmupAt_ || now - *lastDictateWarmupAt_ >= kDictateWarmupSpacing) {
        // Set before anything suspends, so two calls at once never both post.
        lastDictateWarmupAt_ = now;
        // The time stays set when no token is found or the post fails, so the next try still waits
        // out the spacing.
        if (co_await readAccessToken()) {
            HttpRequest request = makeRequest("POST", QStringLiteral("api/v1/dictate"), kWarmupTimeout);
            bool ready = true;
            try {
                co_await applyHeaders(request);
            } catch (const MurvoAPIError&) {
                ready = false;
            }
            if (ready) {
                try {
                    co_await deps_.session->perform(std::move(request));
                } catch (const HttpError&) {
                }
            }
        }
    }
    co_await probeTask;
}

}  // namespace murvo
