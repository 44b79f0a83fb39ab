#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>

namespace murvo {

// The service client, as far as the shell uses it.
class ServiceClientPort {
public:
    virtual ~ServiceClientPort() = default;
    // Opens connections ahead of the first dictation; sends nothing without a token.
    virtual void warmUp() = 0;
    // POST api/v1/event; failures are only logged.
    virtual QCoro::Task<void> reportEvent(const QString& eventType, const QVariantMap& metadata) = 0;
};

// Until the service client exists: nothing is sent.
class NoServiceClient final : public ServiceClientPort {
public:
    void warmUp() override {}
    QCoro::Task<void> reportEvent(const QString&, const QVariantMap&) override { co_return; }
};

}  // namespace murvo
