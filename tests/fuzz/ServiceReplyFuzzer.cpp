// One reply decoder of the service client per build (MURVO_FUZZ_REPLY names its type):
// any bytes either decode or are refused with a DecodingError, nothing else.
#include "FuzzInput.h"

#include "service/ServiceReplies.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    murvo::fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        (void)murvo::MURVO_FUZZ_REPLY::decode(murvo::fuzz::bytes(data, size));
    } catch (const murvo::DecodingError&) {
    }
    return 0;
}
