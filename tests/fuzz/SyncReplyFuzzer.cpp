// The sync replies as the client reads them: the body must be a JSON object, then the
// record decoder (MURVO_FUZZ_REPLY) takes it or refuses it with a DecodingError.
#include "FuzzInput.h"

#include "service/ServiceReplies.h"
#include "sync/SyncPullResponse.h"

#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    murvo::fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QJsonDocument document = QJsonDocument::fromJson(murvo::fuzz::bytes(data, size));
    if (!document.isObject()) return 0;
    try {
        (void)murvo::MURVO_FUZZ_REPLY::decode(document.object());
    } catch (const murvo::DecodingError&) {
    }
    return 0;
}
