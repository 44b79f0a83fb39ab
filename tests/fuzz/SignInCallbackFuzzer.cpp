// The sign-in callback link, which any local program or web page can open: whatever it
// holds, a link read as a callback carries a token, and a token that could add a request
// header is always named as faulty.
#include "FuzzInput.h"

#include "service/SignInCallback.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    murvo::fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QUrl url(QString::fromUtf8(murvo::fuzz::bytes(data, size)));
    const auto callback = murvo::SignInCallback::parse(url, QStringLiteral("murvo"));
    if (!callback) return 0;
    if (callback->token.isEmpty()) std::abort();
    const auto unsafe = [](const QString& token) {
        for (QChar c : token) {
            if (c.unicode() < 0x21 || c.unicode() > 0x7e) return true;
        }
        return false;
    };
    if (unsafe(callback->token) && !callback->accessFault) std::abort();
    if (callback->refresh && unsafe(*callback->refresh) && !callback->refreshFault) std::abort();
    return 0;
}
