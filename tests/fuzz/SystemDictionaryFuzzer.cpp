// The system dictionary reply: decoded or refused with a reason, and a decoded reply keeps
// only what its checks allow.
#include "FuzzInput.h"

#include "data/RemoteDictionaryManager.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    murvo::fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QString error;
    const auto reply = murvo::RemoteDictionaryResponse::decode(murvo::fuzz::bytes(data, size), &error);
    if (!reply && error.isEmpty()) std::abort();  // a refusal always says why
    return 0;
}
