/*
 * Forwards warm-ups and events to the service client and turns a std::exception from either into a
 * log line instead of passing it on. A warm-up runs as a job of its own, while an event is a
 * coroutine the caller can await.
 */
#include "app/APIClientPort.h"

#include "platform/Job.h"
#include "platform/Log.h"
#include "service/MurvoAPIClient.h"

#include <QJsonObject>

namespace murvo {

namespace {
MURVO_LOG_CATEGORY(lc, "MurvoAPIClient")
}  // namespace

void APIClientPort::warmUp() {
    // The job captures the client's address rather than this port, so it is the client that must
    // outlive the request.
    Job<void>::start([client = &client_](CancellationToken) -> QCoro::Task<void> {
        try {
            co_await client->warmUp();
        } catch (const std::exception& e) {
            qCInfo(lc()) << "Warm-up failed:" << e.what();
        }
    });
}

QCoro::Task<void> APIClientPort::reportEvent(const QString& eventType, const QVariantMap& metadata) {
    // Copied before the first suspension: the caller's arguments may be gone by then.
    const QString type = eventType;
    const QJsonObject json = QJsonObject::fromVariantMap(metadata);
    try {
        co_await client_.reportEvent(type, json);
    } catch (const std::exception& e) {
        qCWarning(lc()).noquote() << QStringLiteral("Event %1 not reported: %2").arg(type, QString::fromUtf8(e.what()));
    }
}

}  // namespace murvo
