/*
 * Builds the multipart POST for a dictate request from its fields. httpRequest calls body with the
 * same boundary it names in the content type, and body turns the message lists into JSON text
 * fields.
 */
#include "pipeline/DictateRequest.h"

#include "service/RequestBody.h"

#include <map>
#include <vector>

namespace murvo {

QString DictateRequest::messagesJson(const PolishMessages& messages) {
    std::vector<std::map<QString, QString>> list;
    list.reserve(static_cast<size_t>(messages.size()));
    for (const PolishMessage& message : messages) {
        // A std::map orders its keys, so content is written before role whatever the order here.
        list.push_back({{QStringLiteral("role"), message.role}, {QStringLiteral("content"), message.content}});
    }
    return jsonArrayString(list);
}

QByteArray DictateRequest::body(const QString& boundary) const {
    QByteArray out;
    // Room for the audio plus 4096 bytes for the other parts; longer prompts only make the array
    // grow.
    out.reserve(audio.size() + 4096);
    appendMultipartFile(out, audio, boundary);
    appendMultipartField(out, QStringLiteral("language"), language, boundary);
    // An empty word list sends no part, whereas the optional fields below are sent whenever they
    // are set, even to an empty string.
    if (!userWords.isEmpty()) appendMultipartField(out, QStringLiteral("user_words"), userWords.join(QLatin1Char(',')), boundary);
    if (glossaryPrefix) appendMultipartField(out, QStringLiteral("glossary_prefix"), *glossaryPrefix, boundary);
    appendMultipartField(out, QStringLiteral("polish_language"), polishLanguage, boundary);
    appendMultipartField(out, QStringLiteral("has_screen_context"),
                         hasScreenContext ? QStringLiteral("true") : QStringLiteral("false"), boundary);
    appendMultipartField(out, QStringLiteral("messages_full"), messagesJson(messagesFull), boundary);
    if (messagesMinimal) appendMultipartField(out, QStringLiteral("messages_minimal"), messagesJson(*messagesMinimal), boundary);
    if (selection) appendMultipartField(out, QStringLiteral("selection"), *selection, boundary);
    closeMultipart(out, boundary);
    return out;
}

HttpRequest DictateRequest::httpRequest(const QUrl& url, const QString& boundary) const {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.timeout = timeout;
    // The boundary must be the one given to body, or the receiver cannot split the parts.
    request.setHeader("Content-Type", "multipart/form-data; boundary=" + boundary.toUtf8());
    request.body = body(boundary);
    return request;
}

}  // namespace murvo
