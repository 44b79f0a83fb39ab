// The release feed: either refused with a reason, or an entry whose version is safe to name
// a folder with.
#include "FuzzInput.h"

#include "platform/linux/ReleaseFeedReply.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    murvo::fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto decoded = murvo::ReleaseFeedReply::decode(murvo::fuzz::bytes(data, size));
    if (const auto* feed = std::get_if<murvo::ReleaseFeedReply>(&decoded)) {
        const QString& v = feed->version;
        if (v.contains(QLatin1Char('/')) || v == QLatin1String("..") || v.startsWith(QLatin1Char('.'))) std::abort();
    }
    return 0;
}
