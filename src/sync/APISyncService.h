#pragma once

#include "sync/SyncService.h"

namespace murvo {

class MurvoAPIClient;

// The sync calls through the service client: its headers, token renewal and status checks.
class APISyncService final : public SyncService {
public:
    explicit APISyncService(MurvoAPIClient& client) : client_(client) {}

    QCoro::Task<SyncPushResponse> syncPush(SyncPushRequest request, CancellationToken token) override;
    QCoro::Task<SyncPullResponse> syncPull(std::optional<QString> since) override;

private:
    MurvoAPIClient& client_;
};

}  // namespace murvo
