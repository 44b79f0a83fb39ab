// The hand-over request a later launch sends to the running instance: complete requests
// give their URLs, and a request is complete once its end is in (more bytes change nothing).
#include "FuzzInput.h"

#include "app/SingleInstance.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    murvo::fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = murvo::fuzz::bytes(data, size);
    const auto urls = murvo::parseSingleInstanceRequest(input);
    if (!urls) return 0;
    for (const QString& url : *urls) {
        if (url.isEmpty()) std::abort();
    }
    if (murvo::parseSingleInstanceRequest(input + QByteArray("more\n\n")) != urls) std::abort();
    return 0;
}
