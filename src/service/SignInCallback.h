#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

namespace murvo {

// What a sign-in callback link ("<scheme>://auth/callback?token=…&state=…") carries. Any local
// program or web page can open such a link, so it is only read here; whether it is accepted
// (a sign-in pending, its state matching, its tokens well-formed) the account decides.
struct SignInCallback {
    QString token;
    std::optional<QString> state;
    std::optional<QString> refresh;  // absent when empty
    std::optional<QString> email;
    std::optional<QDateTime> expiry;  // from "access_expires_at", seconds since the epoch
    // Why a token could not go into a request header (tokenFault), or null.
    const char* accessFault = nullptr;
    const char* refreshFault = nullptr;

    // The callback, or nullopt when `url` is no sign-in callback of `scheme` or has no token.
    static std::optional<SignInCallback> parse(const QUrl& url, const QString& scheme);
};

}  // namespace murvo
