/*
 * Reads a sign-in link into a plain record. Links of the wrong shape or without a token give
 * nothing; doubtful details of a well-shaped link are recorded for the caller to weigh.
 */
#include "service/SignInCallback.h"

#include "service/TokenRefresher.h"
#include "service/TokenText.h"

#include <QUrlQuery>

namespace murvo {

namespace {

// The first item called `name`, percent-decoded.
std::optional<QString> firstItem(const QList<std::pair<QString, QString>>& items, const QString& name) {
    for (const auto& [key, value] : items) {
        if (key == name) return value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<SignInCallback> SignInCallback::parse(const QUrl& url, const QString& scheme) {
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    const std::optional<QString> token = firstItem(items, QStringLiteral("token"));
    // QUrl keeps schemes in lower case and the comparison is exact, so `scheme` must be lower case
    // as well.
    if (!url.isValid() || url.scheme() != scheme || url.host() != QLatin1String("auth") ||
        url.path() != QLatin1String("/callback") || items.isEmpty() || !token || token->isEmpty()) {
        return std::nullopt;
    }
    SignInCallback callback;
    callback.token = *token;
    callback.state = firstItem(items, QStringLiteral("state"));
    callback.refresh = firstItem(items, QStringLiteral("refresh"));
    if (callback.refresh && callback.refresh->isEmpty()) callback.refresh.reset();
    callback.email = firstItem(items, QStringLiteral("email"));
    // An unreadable expiry is left empty and does not spoil the callback.
    if (const auto expires = firstItem(items, QStringLiteral("access_expires_at"))) callback.expiry = parseExpiry(*expires);
    callback.accessFault = tokenFault(callback.token);
    // Null also when the link has no refresh token, so check `refresh` before reading anything
    // into it.
    callback.refreshFault = callback.refresh ? tokenFault(*callback.refresh) : nullptr;
    return callback;
}

}  // namespace murvo
