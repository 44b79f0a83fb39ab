#pragma once

#include "platform/CancellationToken.h"
#include "sync/SyncPullResponse.h"
#include "sync/SyncPushRequest.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace murvo {

// The service's two sync calls. Failures are thrown (the service client's errors, or
// DecodingError for a reply that does not read); a cancelled push gives up its request
// with an error.
class SyncService {
public:
    virtual ~SyncService() = default;
    virtual QCoro::Task<SyncPushResponse> syncPush(SyncPushRequest request, CancellationToken token) = 0;
    virtual QCoro::Task<SyncPullResponse> syncPull(std::optional<QString> since) = 0;
};

}  // namespace murvo
