#pragma once

#include "platform/CancellationToken.h"
#include "platform/Clock.h"
#include "service/HttpSession.h"
#include "service/MurvoAPIError.h"
#include "service/ServiceReplies.h"
#include "service/TokenRefreshOutcome.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QTimeZone>
#include <QUrl>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace murvo {

class KeychainManager;

// The one road to the Murvo service for dictation work, usage history, events, sync and
// warm-ups. Lives on the main thread; its requests are coroutines that overlap freely.
//
//     MurvoAPIClient& client = MurvoAPIClient::shared();
//     PolishResponse reply = co_await client.polish(messages, QStringLiteral("zh-TW"), false);
//
// Failures are thrown: MurvoAPIError (statuses, no token), HttpError (no reply: refused,
// timed out, cancelled; never wrapped), DecodingError (a 200 reply that does not match).
class MurvoAPIClient {
public:
    using TranscribeResponse = murvo::TranscribeResponse;
    using PolishResponse = murvo::PolishResponse;
    using DailyUsageDay = murvo::DailyUsageDay;
    using Response = murvo::DailyUsageResponse;
    using DictateResponse = murvo::DictateResponse;

    // Renews the session after a refused token: (the refused token, if the request had one;
    // the request's path). The account code fills it in; the fake in tests.
    using RecoverAuth = std::function<QCoro::Task<TokenRefreshOutcome>(std::optional<Secret> refused, QString path)>;

    struct Dependencies {
        HttpSession* session = nullptr;
        KeychainManager* keychain = nullptr;
        Clock* clock = nullptr;
        std::function<QUrl()> baseURL;               // apiBaseURL
        std::function<QString()> settingsSnapshot;   // the "X-App-Settings" text
        std::function<QString()> micName;            // the current microphone's name
        RecoverAuth recoverAuth;
    };

    explicit MurvoAPIClient(Dependencies dependencies);

    // Over the shared session and keychain; created on first use, kept until exit. Until
    // the account code sets its renewal, a refused token comes back as unavailable.
    static MurvoAPIClient& shared();

    void setRecoverAuth(RecoverAuth recoverAuth) { deps_.recoverAuth = std::move(recoverAuth); }
    // The audio code provides the name of the microphone in use ("Unknown" until then).
    void setMicNameProvider(std::function<QString()> provider) { deps_.micName = std::move(provider); }

    bool isOnboarding() const { return isOnboarding_; }
    void setOnboarding(bool onboarding) { isOnboarding_ = onboarding; }

    std::optional<MonoTime> lastDictateWarmupAt() const { return lastDictateWarmupAt_; }
    void setLastDictateWarmupAt(std::optional<MonoTime> at) { lastDictateWarmupAt_ = at; }

    // The service address for `path` ("api/v1/dictate").
    QUrl url(const QString& path) const;

    // --- core ---------------------------------------------------------------------------

    // Adds the common headers (bearer token, versions, machine, microphone, settings,
    // onboarding). Throws notAuthenticated, adding nothing, when no usable token is stored.
    // The token is read off the main thread; await at once, `request` must outlive it.
    QCoro::Task<void> applyHeaders(HttpRequest& request);

    // Sends once; after a 401, asks recoverAuth once and repeats once with the new token.
    // The reply is returned whatever its status (its timings are those of the attempt that
    // produced it); transport errors are thrown unchanged.
    QCoro::Task<HttpResponse> send(HttpRequest request, CancellationToken token = {});

    // Only 200 passes; the other statuses become MurvoAPIError.
    static void validateResponse(const HttpResponse& response);

    // --- requests -----------------------------------------------------------------------

    QCoro::Task<TranscribeResponse> transcribe(QByteArray audio, QString language, std::optional<QString> prompt,
                                               std::vector<QString> userWords);
    QCoro::Task<PolishResponse> polish(std::vector<std::map<QString, QString>> messages, std::optional<QString> language,
                                       std::optional<bool> hasScreenContext);
    QCoro::Task<std::vector<DailyUsageDay>> fetchDailyUsage(QDateTime before, QTimeZone timeZone);
    // Never throws; failures are logged.
    QCoro::Task<void> reportEvent(QString eventType, std::optional<QJsonObject> metadata);
    // The push record goes out as it is; the reply must carry "ok" and "serverTime".
    // Cancelling `token` gives the request up with an error.
    QCoro::Task<QJsonObject> syncPush(QJsonObject pushRequest, CancellationToken token = {});
    QCoro::Task<QJsonObject> syncPull(std::optional<QString> since);
    // Connection warm-ups; never throw.
    QCoro::Task<void> warmUp();
    QCoro::Task<void> warmUpDictate();

private:
    HttpRequest makeRequest(const QByteArray& method, const QString& path, std::chrono::milliseconds timeout) const;
    QCoro::Task<std::optional<Secret>> readAccessToken();
    QCoro::Task<HttpResponse> sendChecked(HttpRequest request);

    Dependencies deps_;
    bool isOnboarding_ = false;
    std::optional<MonoTime> lastDictateWarmupAt_;
};

}  // namespace murvo
