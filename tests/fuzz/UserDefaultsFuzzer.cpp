// The user-defaults file as found on disk: any content loads (or is refused with a reason, so
// the file is set aside as damaged) and every value reads back after the program writes it.
// The bytes go through the same decoding and encoding the file's load and write use, from
// memory: a file written and read per input would make the disk the whole cost.
#include "FuzzInput.h"

#include "platform/UserDefaults.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    murvo::fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QString error;
    const auto values = murvo::UserDefaults::decodeFile(murvo::fuzz::bytes(data, size), &error);
    if (!values) {
        if (error.isEmpty()) std::abort();
        return 0;
    }
    QVariantMap written = *values;
    written.insert(QStringLiteral("fuzzWritten"), true);
    // What was written back loads again with every value and its type.
    QString rereadError;
    const auto reread = murvo::UserDefaults::decodeFile(murvo::UserDefaults::encodeFile(written), &rereadError);
    if (!reread || *reread != written) std::abort();
    return 0;
}
