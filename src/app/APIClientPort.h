#pragma once

#include "app/ServiceClientPort.h"

namespace murvo {

class MurvoAPIClient;

// The shell's use of the service client: warm-ups and events whose failures are only logged.
class APIClientPort final : public ServiceClientPort {
public:
    explicit APIClientPort(MurvoAPIClient& client) : client_(client) {}

    void warmUp() override;
    QCoro::Task<void> reportEvent(const QString& eventType, const QVariantMap& metadata) override;

private:
    MurvoAPIClient& client_;
};

}  // namespace murvo
