/*
 * Reports the installation to the service with a small JSON POST. start() pings at once and then
 * lets an hourly timer call pingIfDue(), which holds back until 24 hours have passed since the
 * last ping it started. sendDevicePing() checks the user's switch, builds the request and leaves
 * it to a background job, whose result is only logged. The time of the last ping is kept in memory
 * alone, so a new run pings again at its start.
 */
#include "service/DevicePing.h"

#include "data/SettingsKeys.h"
#include "platform/BundleInfo.h"
#include "platform/Job.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "service/HttpSession.h"
#include "service/RequestBody.h"
#include "service/ServiceAddress.h"

#include <QJsonObject>
#include <QUuid>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(log, "DevicePing")

constexpr auto kCheckInterval = std::chrono::hours(1);
constexpr auto kPingSpacing = std::chrono::hours(24);

}  // namespace

DevicePing::DevicePing(Clock& clock, UserDefaults& defaults, HttpSession& session, std::function<QUrl()> baseURL)
    : clock_(clock), defaults_(defaults), session_(session), baseURL_(std::move(baseURL)) {}

DevicePing::~DevicePing() = default;

// Allocated and never deleted, so its timer and references face no destruction order at exit. The
// address is a function because it is asked for anew at each ping.
DevicePing& DevicePing::shared() {
    static DevicePing* ping = new DevicePing(defaultClock(), UserDefaults::standard(), HttpSession::shared(), [] { return apiBaseURL(); });
    return *ping;
}

void DevicePing::start() {
    // The timer doubles as the mark that start() has already run.
    if (timer_) return;
    pingIfDue();
    timer_ = clock_.createTimer();
    timer_->setCallback([this] { pingIfDue(); });
    timer_->startRepeating(kCheckInterval);
}

void DevicePing::pingIfDue() {
    const MonoTime now = clock_.monotonicNow();
    if (lastPingAt_ && now - *lastPingAt_ < kPingSpacing) return;
    // The time is noted when a request starts, not when it succeeds, so a failed ping waits a day
    // too. While the switch is off nothing is noted, and the first hourly check after it is turned
    // on sends a ping.
    if (sendDevicePing()) lastPingAt_ = now;
}

bool DevicePing::usagePingIsEnabled(const UserDefaults& defaults) {
    const QVariant value = defaults.value(QString::fromLatin1(keys::usagePingEnabled));
    // Only a stored boolean false switches the ping off; a missing value or one of another type
    // leaves it on.
    return !(value.typeId() == QMetaType::Bool && !value.toBool());
}

QString DevicePing::deviceIdentifier(UserDefaults& defaults) {
    const QString key = QString::fromLatin1(keys::deviceId);
    if (auto stored = defaults.optionalString(key)) return *stored;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    defaults.setValue(key, id);
    return id;
}

QString DevicePing::appVersion() { return bundleShortVersion().value_or(QStringLiteral("unknown")); }

bool DevicePing::sendDevicePing() {
    if (!usagePingIsEnabled(defaults_)) return false;
    HttpRequest request;
    request.method = "POST";
    request.url = serviceURL(baseURL_(), QStringLiteral("api/v1/ping"));
    request.timeout = std::chrono::seconds(10);
    request.setHeader("Content-Type", "application/json");
    request.body = jsonText(QJsonObject{{QStringLiteral("product"), QStringLiteral("voice")},
                                        {QStringLiteral("device"), deviceIdentifier(defaults_)},
                                        {QStringLiteral("version"), appVersion()}});
    // The job captures the session's pointer rather than this object, so the session is what must
    // outlive the request.
    HttpSession* session = &session_;
    Job<void>::start([session, request = std::move(request)](CancellationToken) -> QCoro::Task<void> {
        try {
            const HttpResponse response = co_await session->perform(request);
            qCInfo(log()).noquote() << QStringLiteral("ping status=%1").arg(response.status);
        } catch (const HttpError& error) {
            qCInfo(log()).noquote() << "ping failed:" << error.localizedDescription();
        }
    });
    return true;
}

}  // namespace murvo
