#include "sync/APISyncService.h"

#include "service/MurvoAPIClient.h"

namespace murvo {

// Tasks are awaited as named locals: g++ 12 destroys the temporaries of a co_await
// expression twice.

QCoro::Task<SyncPushResponse> APISyncService::syncPush(SyncPushRequest request, CancellationToken token) {
    auto sending = client_.syncPush(request.toJson(), std::move(token));
    const QJsonObject reply = co_await sending;
    co_return SyncPushResponse::decode(reply);
}

QCoro::Task<SyncPullResponse> APISyncService::syncPull(std::optional<QString> since) {
    auto sending = client_.syncPull(std::move(since));
    const QJsonObject reply = co_await sending;
    co_return SyncPullResponse::decode(reply);
}

}  // namespace murvo
