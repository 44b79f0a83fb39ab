/*
 * Turns the update feed's JSON into a ReleaseFeedReply, or into a text saying why it is refused.
 */
#include "platform/linux/ReleaseFeedReply.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace murvo {

std::variant<ReleaseFeedReply, QString> ReleaseFeedReply::decode(const QByteArray& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject()) return QStringLiteral("the update feed is not a JSON object");
    const QJsonObject feed = doc.object();
    ReleaseFeedReply reply;
    // A missing or non-text field reads as empty, so a feed without "version" offers nothing.
    // Trimming also drops a final newline, which "$" in the pattern would let through.
    reply.version = feed.value(QStringLiteral("version")).toString().trimmed();
    // The version names the staging folder: a plain name only.
    static const QRegularExpression plainVersion(QStringLiteral("^[0-9A-Za-z][0-9A-Za-z._+-]{0,63}$"));
    if (!reply.version.isEmpty() && !plainVersion.match(reply.version).hasMatch()) {
        return QStringLiteral("the update feed names an invalid version");
    }
    reply.archive = feed.value(QStringLiteral("archive")).toString();
    // The length is not checked here; verifyReleaseSignature refuses anything but 64 bytes.
    reply.signature = QByteArray::fromBase64(feed.value(QStringLiteral("signature")).toString().toLatin1());
    return reply;
}

}  // namespace murvo
