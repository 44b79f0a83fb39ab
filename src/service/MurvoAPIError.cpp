/*
 * Builds the client's exceptions and words each kind for display. The constructor renders the text
 * once into what_, so what() can hand out a pointer that needs no work and stays valid as long as
 * the object is unchanged.
 */
#include "service/MurvoAPIError.h"

#include "data/UiLocalization.h"

namespace murvo {

MurvoAPIError::MurvoAPIError(Kind kind, int statusCode, QString message)
    : kind_(kind), statusCode_(statusCode), message_(std::move(message)) {
    // Relies on the members initialized above: status 503 with message "busy" gives "HTTP 503:
    // busy".
    what_ = localizedDescription().toUtf8();
}

MurvoAPIError MurvoAPIError::httpError(int statusCode, QString message) {
    return MurvoAPIError(Kind::httpError, statusCode, std::move(message));
}

MurvoAPIError MurvoAPIError::networkError(QString underlying) {
    return MurvoAPIError(Kind::networkError, 0, std::move(underlying));
}

QString MurvoAPIError::localizedDescription() const {
    switch (kind_) {
    case Kind::httpError: return QStringLiteral("HTTP %1: %2").arg(statusCode_).arg(message_);
    case Kind::networkError: return uiText("網路錯誤：%1").arg(message_);
    case Kind::notAuthenticated: return uiText("尚未登入");
    case Kind::unauthorized: return uiText("登入已過期，請重新登入");
    case Kind::rateLimited: return uiText("請求太頻繁，請稍後再試");
    case Kind::emptyResponse: return uiText("伺服器回傳空結果");
    }
    return {};
}

}  // namespace murvo
