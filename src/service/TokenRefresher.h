#pragma once

#include "platform/Clock.h"
#include "platform/Job.h"
#include "platform/Log.h"
#include "service/AccountReporter.h"
#include "service/KeychainManager.h"
#include "service/MurvoAPIClient.h"
#include "service/TokenRefreshOutcome.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace murvo {

class HttpSession;

// Keeps the session's access token usable: renews it when less than 12 hours are left
// (proactive) and after the service refused it (on demand). However many callers ask at
// once, one renewal runs and all of them get its result. "api/v1/auth/refresh" trades the
// refresh token for a new pair; "api/v1/auth/exchange" trades the access token itself and
// is used only without a refresh token. Main thread only.
//
// Every result that arrives after the session changed (adopt, reset: the epoch moved) is
// dropped, so a renewal of an old session can neither sign out nor overwrite anything.
class TokenRefresher {
public:
    using Outcome = TokenRefreshOutcome;

    struct Tokens {
        Secret access;
        Secret refresh;
        QDateTime accessExpiresAt;
        friend bool operator==(const Tokens&, const Tokens&) = default;
    };

    struct FetchResult {
        enum class Kind { tokens, rejected, clientError, unavailable };
        Kind kind = Kind::unavailable;
        Tokens tokens;
        int status = 0;
        QString code;
    };

    struct RunResult {
        enum class Kind { refreshed, exchangeRejected, signedOut, unavailable };
        Kind kind = Kind::unavailable;
        Secret access;  // refreshed
        QString code;   // exchangeRejected
    };

    struct Dependencies {
        HttpSession* session = nullptr;
        KeychainManager* keychain = nullptr;
        Clock* clock = nullptr;
        QUrl baseURL;  // taken once
        // The account manager adopts a renewed access token.
        std::function<void(const Tokens&)> didApply;
        // Ends the account session (code, endpoint label, source); the account manager's
        // sign-out, which resets this refresher.
        std::function<void(const QString& code, const QString& endpoint, const QString& source)> signOut;
        AccountReporter reporter;
    };

    explicit TokenRefresher(Dependencies dependencies);
    ~TokenRefresher();
    TokenRefresher(const TokenRefresher&) = delete;
    TokenRefresher& operator=(const TokenRefresher&) = delete;

    // The program's refresher: the shared account manager's.
    static TokenRefresher& shared();

    // Installs the tokens of a new or restored session (as stored) and runs the proactive
    // check. `refreshUnreadable`: a refresh token may exist but could not be read.
    void adopt(Secret access, std::optional<Secret> refresh, std::optional<QDateTime> accessExpiresAt,
               bool refreshUnreadable);
    // Forgets the session; a run in flight finishes unseen.
    void reset();

    // Renews when the token has 12 hours or less left (or no known expiry); without a
    // refresh token, exchanges until the exchange is refused. The job, when one started.
    std::optional<Job<Outcome>> refreshProactivelyIfNeeded();

    // After the service refused `usedToken` on `source` (a request path): a token to repeat
    // the request with, signedOut, or unavailable (the session stays). Never throws.
    QCoro::Task<Outcome> refreshOnDemand(std::optional<Secret> usedToken, QString source);

    // The service client's recovery after a 401: renewal on demand with the refused token
    // and the request's path. The refresher must outlive the client's use of it.
    MurvoAPIClient::RecoverAuth recovery();

    // The session as held (what the keychain holds, too).
    const std::optional<Secret>& accessToken() const { return accessToken_; }
    const std::optional<Secret>& refreshToken() const { return refreshToken_; }
    const std::optional<QDateTime>& accessExpiresAt() const { return accessExpiresAt_; }
    bool exchangeRejected() const { return exchangeRejected_; }
    bool exchangeBlocked() const { return exchangeBlocked_; }
    bool refreshUnreadable() const { return refreshUnreadable_; }
    quint64 epoch() const { return epoch_; }
    bool isRunning() const { return inFlight_.has_value(); }

    // Reads the stored refresh token again (off the main thread); tests replace it.
    std::function<QCoro::Task<KeychainManager::ReadResult>()> readRefresh;

    // How long before the expiry a proactive renewal starts.
    static constexpr std::chrono::seconds kRenewBefore{43'200};

private:
    Job<RunResult> currentRun(const QString& source);
    QCoro::Task<RunResult> performRun();
    QCoro::Task<FetchResult> fetchTokens(QString path, std::optional<QByteArray> body, std::optional<Secret> bearer);
    QCoro::Task<RunResult> request(QString label, quint64 epoch);
    // Stores a new set: refresh token first, then expiry and access token. Memory follows
    // only what was stored; a failed later write is retried once, then undone. Throws the
    // write's KeychainError.
    QCoro::Task<void> persistTokens(Tokens tokens, quint64 epoch);

    Dependencies deps_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::optional<Secret> accessToken_;
    std::optional<Secret> refreshToken_;
    std::optional<QDateTime> accessExpiresAt_;
    bool exchangeRejected_ = false;
    bool exchangeBlocked_ = false;
    bool refreshUnreadable_ = false;
    QString runSource_ = QStringLiteral("proactive");
    quint64 epoch_ = 0;
    QSet<QString> rotatedAccess_;
    std::optional<Job<RunResult>> inFlight_;
    quint64 runSeq_ = 0;
};

// The expiry as stored: whole seconds since 1970 in decimal, the fraction cut off.
QString expiryText(const QDateTime& expiry);
// A stored or sent expiry (seconds since 1970, fractions allowed; the whole text must be a
// number). None for anything else, or a value outside the dates the program can hold.
std::optional<QDateTime> parseExpiry(const QString& text);
std::optional<QDateTime> expiryFromSeconds(double seconds);

}  // namespace murvo
