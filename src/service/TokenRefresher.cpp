/*
 * Keeps the access token of the signed-in session valid. adopt() and reset() set the session held
 * in memory; the proactive and the on-demand entry both join currentRun(), so callers share one
 * renewal, which goes through performRun(), request() and persistTokens(). With a refresh token
 * the pair is refreshed, without one the access token is exchanged for a pair. Since the object
 * may be gone or the session replaced after any co_await, the code that resumes compares `alive_`
 * and `epoch_` with copies taken before it waited.
 */
#include "service/TokenRefresher.h"

#include "service/ServiceReplies.h"

#include "service/AuthManager.h"
#include "service/HttpSession.h"
#include "platform/Log.h"
#include "service/ServiceAddress.h"

#include <QCoroFuture>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "TokenRefresher")

using Write = KeychainManager::Write;
using Batches = std::vector<std::vector<Write>>;

// A failed keychain write is tried once more before it counts.
QCoro::Task<void> writeRetryingOnce(KeychainManager& keychain, Batches batches) {
    // Copied before the first attempt moves the batches away. The second attempt stands outside
    // the handler because co_await is not allowed in a catch block; if it fails too, its exception
    // goes to the caller.
    Batches again = batches;
    bool failed = false;
    try {
        co_await keychain.writeAsync(std::move(batches));
    } catch (const KeychainError&) {
        failed = true;
    }
    if (failed) co_await keychain.writeAsync(std::move(again));
}

constexpr std::chrono::milliseconds kRequestTimeout{15'000};

}  // namespace

// Gives whole seconds in a form parseExpiry() accepts: 1700000000999 ms becomes "1700000000".
QString expiryText(const QDateTime& expiry) {
    // Division truncates toward zero, as the stored text must.
    return QString::number(expiry.toMSecsSinceEpoch() / 1000);
}

std::optional<QDateTime> expiryFromSeconds(double seconds) {
    // Beyond the year 30000 or not a number: not an expiry the program can hold.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 9.0e11) return std::nullopt;
    // The limit above keeps the product within 9.0e14, far inside qint64. Fractions survive to the
    // millisecond: 1700000000.5 becomes 1700000000500.
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(seconds * 1000.0), Qt::UTC);
}

std::optional<QDateTime> parseExpiry(const QString& text) {
    if (text.isEmpty() || text.trimmed() != text) return std::nullopt;
    bool ok = false;
    // Read as a double, so "1700000000.5" and "1.7e9" are accepted as well; expiryFromSeconds()
    // then applies the range.
    const double seconds = text.toDouble(&ok);
    if (!ok) return std::nullopt;
    return expiryFromSeconds(seconds);
}

TokenRefresher::TokenRefresher(Dependencies dependencies) : deps_(std::move(dependencies)) {
    if (!deps_.session) deps_.session = &HttpSession::shared();
    if (!deps_.keychain) deps_.keychain = &KeychainManager::shared();
    if (!deps_.clock) deps_.clock = &defaultClock();
    // Fixed at construction: later renewals use this address even if apiBaseURL() would by then
    // choose another.
    if (deps_.baseURL.isEmpty()) deps_.baseURL = apiBaseURL();
    KeychainManager* keychain = deps_.keychain;
    // The keychain read runs on a pool thread, so the calling thread is not held up. The function
    // captures the keychain pointer instead of `this` and does not depend on the refresher's
    // lifetime.
    readRefresh = [keychain]() -> QCoro::Task<KeychainManager::ReadResult> {
        QFuture<KeychainManager::ReadResult> read =
            QtConcurrent::run([keychain] { return keychain->readItem(APIKeyType::refreshToken); });
        co_return co_await read;
    };
}

// Suspended coroutines hold their own reference to this flag and test it before touching a member
// again.
TokenRefresher::~TokenRefresher() { *alive_ = false; }

TokenRefresher& TokenRefresher::shared() { return AuthManager::shared().tokenRefresher(); }

void TokenRefresher::adopt(Secret access, std::optional<Secret> refresh, std::optional<QDateTime> accessExpiresAt,
                           bool refreshUnreadable) {
    // A new epoch makes a renewal still under way for the previous session drop its result instead
    // of applying it here.
    ++epoch_;
    // Without this, the renewal started at the end would join the old session's run.
    inFlight_.reset();
    exchangeRejected_ = false;
    exchangeBlocked_ = false;
    // True means a refresh token may be stored but could not be read; performRun() then reads the
    // keychain again before it considers an exchange.
    refreshUnreadable_ = refreshUnreadable;
    rotatedAccess_.clear();
    accessToken_ = std::move(access);
    refreshToken_ = std::move(refresh);
    accessExpiresAt_ = std::move(accessExpiresAt);
    // Comes last because the run reads the fields set above, possibly before this call returns.
    refreshProactivelyIfNeeded();
}

void TokenRefresher::reset() {
    // Raised here too, so that a reply arriving after the session ended cannot bring its tokens
    // back.
    ++epoch_;
    inFlight_.reset();
    exchangeRejected_ = false;
    exchangeBlocked_ = false;
    refreshUnreadable_ = false;
    rotatedAccess_.clear();
    accessToken_.reset();
    refreshToken_.reset();
    accessExpiresAt_.reset();
}

std::optional<Job<TokenRefresher::Outcome>> TokenRefresher::refreshProactivelyIfNeeded() {
    if (!accessToken_) return std::nullopt;
    // With a refresh token the expiry decides: an unknown one, or one no more than kRenewBefore
    // away, starts a run. Without a refresh token the expiry is not looked at, and an exchange is
    // tried unless an earlier one was rejected or blocked.
    if (refreshToken_) {
        const QDateTime now = deps_.clock->wallNow();
        if (accessExpiresAt_ && now.secsTo(*accessExpiresAt_) > kRenewBefore.count()) return std::nullopt;
    } else if (exchangeRejected_ || exchangeBlocked_) {
        return std::nullopt;
    }
    Job<RunResult> run = currentRun(QStringLiteral("proactive"));
    // Nobody signs out here: a refused exchange only leaves its mark for the next 401.
    return Job<Outcome>::start([run](CancellationToken) -> QCoro::Task<Outcome> {
        const RunResult result = co_await run;
        switch (result.kind) {
        case RunResult::Kind::refreshed: co_return Outcome::refreshed(result.access);
        case RunResult::Kind::signedOut: co_return Outcome::signedOut();
        case RunResult::Kind::exchangeRejected:
        case RunResult::Kind::unavailable: break;
        }
        co_return Outcome::unavailable();
    });
}

QCoro::Task<TokenRefresher::Outcome> TokenRefresher::refreshOnDemand(std::optional<Secret> usedToken, QString source) {
    // Example: two requests go out with token A, and the 401 of the first leads to token B. When
    // the second 401 arrives for A, A is among the rotated ones and B is returned without another
    // request. A token this session never replaced, such as one from before adopt(), gets
    // "unavailable", so the old session's request is not repeated with the new session's token.
    if (accessToken_ && usedToken && !(*accessToken_ == *usedToken)) {
        // A token this session already replaced: the caller just repeats with the current one.
        if (rotatedAccess_.contains(usedToken->reveal())) co_return Outcome::refreshed(*accessToken_);
        co_return Outcome::unavailable();
    }
    auto alive = alive_;
    const quint64 epoch = epoch_;
    Job<RunResult> run = currentRun(source);
    const RunResult result = co_await run;
    switch (result.kind) {
    case RunResult::Kind::refreshed: co_return Outcome::refreshed(result.access);
    case RunResult::Kind::signedOut: co_return Outcome::signedOut();
    case RunResult::Kind::unavailable: co_return Outcome::unavailable();
    case RunResult::Kind::exchangeRejected:
        // A rejected exchange signs out from here alone, and only if the session is still the one
        // the call began with.
        if (*alive && epoch_ == epoch && deps_.signOut) deps_.signOut(result.code, QStringLiteral("exchange"), source);
        co_return Outcome::signedOut();
    }
    co_return Outcome::unavailable();
}

MurvoAPIClient::RecoverAuth TokenRefresher::recovery() {
    // The returned function holds `this`, so the refresher must outlive it.
    return [this](std::optional<Secret> refused, QString path) { return refreshOnDemand(std::move(refused), std::move(path)); };
}

Job<TokenRefresher::RunResult> TokenRefresher::currentRun(const QString& source) {
    // A joining caller's source is not recorded: runSource_ keeps the one that started the run,
    // and a sign-out by a rejected refresh names that.
    if (inFlight_) return *inFlight_;
    runSource_ = source;
    // Numbers the run so that it clears only its own slot. If adopt() starts run 8 while run 7
    // still waits, run 7 finds runSeq_ at 8 when it ends and leaves inFlight_ alone.
    const quint64 seq = ++runSeq_;
    auto alive = alive_;
    // The body can reach its end inside start(), clearing a slot that is not filled yet. Storing
    // the job afterwards without looking would leave a finished run for every later caller to
    // join, hence the isFinished() test.
    Job<RunResult> run = Job<RunResult>::start([this, alive, seq](CancellationToken) -> QCoro::Task<RunResult> {
        const RunResult result = co_await performRun();
        // A run that adopt() or reset() forgot never clears a newer run's slot.
        if (*alive && runSeq_ == seq) inFlight_.reset();
        co_return result;
    });
    // A run that needed no request has already ended: nothing to join.
    if (!run.isFinished()) inFlight_ = run;
    return run;
}

QCoro::Task<TokenRefresher::RunResult> TokenRefresher::performRun() {
    auto alive = alive_;
    const quint64 epoch = epoch_;
    // A refresh token in hand comes first, then one that may still be in the keychain; the
    // exchange is the last resort.
    if (refreshToken_) co_return co_await request(QStringLiteral("refresh"), epoch);
    if (refreshUnreadable_) {
        const KeychainManager::ReadResult read = co_await readRefresh();
        if (!*alive || epoch_ != epoch) co_return RunResult{};
        switch (read.kind) {
        case KeychainManager::ReadResult::Kind::found:
            refreshToken_ = Secret(read.value);
            refreshUnreadable_ = false;
            co_return co_await request(QStringLiteral("refresh"), epoch);
        case KeychainManager::ReadResult::Kind::failed:
            qCCritical(lc()).noquote()
                << QStringLiteral("Refresh token unreadable (%1) — session kept, retry next time").arg(read.status);
            // refreshUnreadable_ stays set, so the next run reads the keychain again instead of
            // falling back to an exchange.
            co_return RunResult{};
        case KeychainManager::ReadResult::Kind::notFound: refreshUnreadable_ = false; break;
        }
    }
    // Repeats the remembered rejection without a request. This is how a rejection met by a
    // proactive run, which signs nobody out, takes effect at the next 401. The service's own code
    // was not kept, so a fixed one is given.
    if (exchangeRejected_) co_return RunResult{RunResult::Kind::exchangeRejected, {}, QStringLiteral("token_invalid")};
    if (exchangeBlocked_ || !accessToken_) co_return RunResult{};
    co_return co_await request(QStringLiteral("exchange"), epoch);
}

QCoro::Task<TokenRefresher::FetchResult> TokenRefresher::fetchTokens(QString path, std::optional<QByteArray> body,
                                                                     std::optional<Secret> bearer) {
    HttpRequest request;
    request.method = "POST";
    request.url = serviceURL(deps_.baseURL, path);
    request.timeout = kRequestTimeout;
    if (body) {
        request.setHeader("Content-Type", "application/json");
        request.body = *body;
    }
    if (bearer) request.setHeader("Authorization", "Bearer " + bearer->reveal().toUtf8());

    HttpResponse response;
    bool transportFailed = false;
    try {
        response = co_await deps_.session->perform(std::move(request));
    } catch (const HttpError&) {
        transportFailed = true;
    }
    // No answer at all says nothing about the tokens, so it must not look like a rejection.
    if (transportFailed || response.status <= 0) co_return FetchResult{};

    const TokenResponse reply = TokenResponse::decode(response.body);
    // A 401 is a rejection, a 200 counts only with usable tokens, and other 4xx replies are client
    // errors. Everything else, such as a 503 or a 200 without tokens, leaves the result as
    // constructed.
    FetchResult result;
    if (response.status == 401) {
        result.kind = FetchResult::Kind::rejected;
        result.code = reply.code;
    } else if (response.status == 200) {
        // Tokens whose expiry is out of range are treated as if none had come.
        const auto expiry = reply.tokens ? expiryFromSeconds(reply.tokens->accessExpiresAt) : std::nullopt;
        if (expiry) {
            result.kind = FetchResult::Kind::tokens;
            result.tokens = Tokens{Secret(reply.tokens->accessToken), Secret(reply.tokens->refreshToken), *expiry};
        }
    } else if (response.status >= 400 && response.status <= 499) {
        result.kind = FetchResult::Kind::clientError;
        result.status = response.status;
        result.code = reply.code;
    }
    co_return result;
}

QCoro::Task<TokenRefresher::RunResult> TokenRefresher::request(QString label, quint64 epoch) {
    auto alive = alive_;
    const bool refresh = label == QLatin1String("refresh");
    FetchResult fetched;
    if (refresh) {
        // refreshToken_ must hold a value here; performRun() uses the "refresh" label only when it
        // does.
        const QByteArray body =
            QJsonDocument(QJsonObject{{QStringLiteral("refresh_token"), refreshToken_->reveal()}}).toJson(QJsonDocument::Compact);
        fetched = co_await fetchTokens(QStringLiteral("api/v1/auth/refresh"), body, std::nullopt);
    } else {
        fetched = co_await fetchTokens(QStringLiteral("api/v1/auth/exchange"), std::nullopt, accessToken_);
    }
    // Must precede any use of a member: the object may be gone, and a reply for a replaced session
    // must neither sign out nor mark the new one.
    if (!*alive || epoch_ != epoch) co_return RunResult{};

    switch (fetched.kind) {
    case FetchResult::Kind::rejected:
        qCCritical(lc()).noquote() << label << "rejected:" << redacted(fetched.code);
        if (refresh) {
            if (deps_.signOut) deps_.signOut(fetched.code, label, runSource_);
            co_return RunResult{RunResult::Kind::signedOut, {}, {}};
        }
        // Only a mark: refreshOnDemand() decides about signing out, so a proactive run that meets
        // this leaves the user signed in.
        exchangeRejected_ = true;
        co_return RunResult{RunResult::Kind::exchangeRejected, {}, fetched.code};
    case FetchResult::Kind::clientError:
        qCCritical(lc()).noquote() << label << "HTTP" << fetched.status << redacted(fetched.code) << "— session kept";
        deps_.reporter.report(QStringLiteral("Auth %1 unexpected HTTP %2").arg(label).arg(fetched.status),
                              {{QStringLiteral("auth_code"), fetched.code}, {QStringLiteral("auth_endpoint"), label}});
        // Stops further exchanges until adopt() or reset() clears the mark. A refresh is not
        // blocked and is tried again by the next run.
        if (!refresh) exchangeBlocked_ = true;
        co_return RunResult{};
    case FetchResult::Kind::unavailable:
        qCCritical(lc()).noquote() << label << "unavailable — session kept";
        co_return RunResult{};
    case FetchResult::Kind::tokens: break;
    }

    std::optional<KeychainError> failure;
    try {
        co_await persistTokens(fetched.tokens, epoch);
    } catch (const KeychainError& error) {
        failure = error;
    }
    if (!*alive) co_return RunResult{};
    // The old access token stays in use. If the refresh token was already written, persistTokens()
    // has also put it in memory, so the next run sends the new one.
    if (failure) {
        qCCritical(lc()).noquote() << "Persist refreshed tokens failed — keeping old tokens:"
                                   << redacted(failure->localizedDescription());
        co_return RunResult{};
    }
    if (epoch_ != epoch) co_return RunResult{};
    // Remembered before it is overwritten, so that refreshOnDemand() recognises late 401s for it.
    if (accessToken_) rotatedAccess_.insert(accessToken_->reveal());
    accessToken_ = fetched.tokens.access;
    refreshToken_ = fetched.tokens.refresh;
    accessExpiresAt_ = fetched.tokens.accessExpiresAt;
    if (deps_.didApply) deps_.didApply(fetched.tokens);
    qCInfo(lc()).noquote() << "Tokens renewed via" << label;
    co_return RunResult{RunResult::Kind::refreshed, fetched.tokens.access, {}};
}

QCoro::Task<void> TokenRefresher::persistTokens(Tokens tokens, quint64 epoch) {
    auto alive = alive_;
    KeychainManager& keychain = *deps_.keychain;
    // The refresh token first: the service has spent the old one, so the new one must be
    // kept whatever happens to the rest.
    Batches first{{Write{APIKeyType::refreshToken, tokens.refresh.reveal()}}};
    // If this write fails twice, the exception leaves here with memory and the other two items
    // untouched.
    co_await writeRetryingOnce(keychain, std::move(first));
    // A session that changed meanwhile queued its own writes behind this one: they decide.
    if (!*alive || epoch_ != epoch) co_return;
    // Taken over before the second write, whose failure must not send the next run out with the
    // spent token.
    refreshToken_ = tokens.refresh;

    Batches second{{Write{APIKeyType::accessExpiresAt, expiryText(tokens.accessExpiresAt)},
                    Write{APIKeyType::jwtToken, tokens.access.reveal()}}};
    // Held back because restoring the old items needs co_await, which a handler does not allow.
    std::optional<KeychainError> failure;
    try {
        co_await writeRetryingOnce(keychain, std::move(second));
    } catch (const KeychainError& error) {
        failure = error;
    }
    if (!failure) co_return;
    // Skipped when the session has changed, since the old values would overwrite those of its
    // successor. The refresh token is left out of the undo: the new one stays in the store and in
    // memory.
    if (*alive && epoch_ == epoch) {
        // Put back the access token and expiry still held, so the store and memory agree.
        Batches undo{{Write{APIKeyType::accessExpiresAt,
                            accessExpiresAt_ ? std::optional(expiryText(*accessExpiresAt_)) : std::nullopt},
                      Write{APIKeyType::jwtToken, accessToken_ ? std::optional(accessToken_->reveal()) : std::nullopt}}};
        bool undone = true;
        try {
            co_await keychain.writeAsync(std::move(undo));
        } catch (const KeychainError&) {
            undone = false;
        }
        if (!undone) qCCritical(lc()) << "Could not restore the previous access token in the keychain";
    }
    // The caller gets the original failure whether or not the undo worked; a failed undo is only
    // logged.
    throw *failure;
}

}  // namespace murvo
