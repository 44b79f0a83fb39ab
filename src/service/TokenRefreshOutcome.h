#pragma once

#include "platform/Log.h"

namespace murvo {

// What a token renewal after a refused token came to.
struct TokenRefreshOutcome {
    enum class Kind { refreshed, signedOut, unavailable };
    Kind kind = Kind::unavailable;
    Secret accessToken;  // refreshed only

    static TokenRefreshOutcome refreshed(Secret token) { return {Kind::refreshed, std::move(token)}; }
    static TokenRefreshOutcome signedOut() { return {Kind::signedOut, {}}; }
    static TokenRefreshOutcome unavailable() { return {Kind::unavailable, {}}; }
};

}  // namespace murvo
