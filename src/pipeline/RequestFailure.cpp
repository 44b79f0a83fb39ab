/*
 * Sorts a caught exception into one record: a localized description for display, a shortened
 * technical detail, and flags for the failures that callers may need to tell apart. The
 * exception's dynamic type is tested against the service's error, then the transport's, then the
 * decoder's, and the first match returns. Anything else gets a general description.
 */
#include "pipeline/RequestFailure.h"

#include "service/HttpSession.h"
#include "service/MurvoAPIError.h"
#include "service/ServiceReplies.h"

namespace murvo {

namespace {

// An error page of a proxy can be kilobytes of markup: the log gets its start only.
constexpr qsizetype kDetailLength = 300;

QString shortened(QString text) {
    // Collapsing whitespace first puts a multi-line page on one line, so the limit counts what is
    // left.
    text = text.simplified();
    // A text of 300 characters stays whole; one of 450 becomes 300 plus the ellipsis.
    if (text.size() > kDetailLength) text = text.left(kDetailLength) + QStringLiteral("…");
    return text;
}

QString statusText(int status, const LocalizationBundle& texts) {
    // 503 reads as temporarily unavailable; 404, like any status below 500, reads as refused.
    if (status >= 500) return texts.text("服務暫時無法使用（HTTP %1）").arg(status);
    return texts.text("服務拒絕了這個請求（HTTP %1）").arg(status);
}

}  // namespace

RequestFailure RequestFailure::of(const std::exception& error, const LocalizationBundle& texts) {
    RequestFailure failure;
    // Set before the type tests, so every return below carries it.
    failure.detail = shortened(QString::fromUtf8(error.what()));
    if (auto* e = dynamic_cast<const MurvoAPIError*>(&error)) {
        switch (e->kind()) {
        case MurvoAPIError::Kind::httpError:
            failure.description = statusText(e->statusCode(), texts);
            // A 404 keeps the refusal wording; only this flag sets it apart.
            failure.isMissingEndpoint = e->statusCode() == 404;
            break;
        case MurvoAPIError::Kind::networkError:
            failure.description = texts.text("與服務的連線中斷");
            break;
        case MurvoAPIError::Kind::notAuthenticated:
            failure.description = texts.text("尚未登入");
            break;
        case MurvoAPIError::Kind::unauthorized:
            failure.description = texts.text("登入已過期，請重新登入");
            failure.isUnauthorized = true;
            break;
        case MurvoAPIError::Kind::rateLimited:
            failure.description = texts.text("請求太頻繁，請稍後再試");
            failure.isRateLimited = true;
            break;
        case MurvoAPIError::Kind::emptyResponse:
            failure.description = texts.text("服務回覆無法解讀");
            break;
        }
        return failure;
    }
    if (auto* e = dynamic_cast<const HttpError*>(&error)) {
        switch (e->kind()) {
        case HttpError::Kind::cannotConnect: failure.description = texts.text("無法連線到服務"); break;
        case HttpError::Kind::timedOut: failure.description = texts.text("服務回應逾時"); break;
        case HttpError::Kind::cancelled: failure.description = texts.text("已取消"); break;
        case HttpError::Kind::badURL:
        case HttpError::Kind::other: failure.description = texts.text("與服務的連線中斷"); break;
        }
        return failure;
    }
    if (dynamic_cast<const DecodingError*>(&error)) {
        failure.description = texts.text("服務回覆無法解讀");
        return failure;
    }
    // No type matched: the cause is then found only in the detail.
    failure.description = texts.text("處理失敗");
    return failure;
}

}  // namespace murvo
