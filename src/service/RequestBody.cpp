/*
 * Assembles multipart and JSON request bodies as bytes. A multipart body is built by appending
 * parts to one buffer and then calling closeMultipart once, with the same boundary throughout.
 * Both JSON functions end in jsonText, so their output is formatted alike.
 */
#include "service/RequestBody.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace murvo {

QString makeMultipartBoundary() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

void appendMultipartField(QByteArray& body, const QString& name, const QString& value, const QString& boundary) {
    body += "--" + boundary.toUtf8() + "\r\n";
    // The empty line made by the doubled line break separates the part's headers from its value.
    body += "Content-Disposition: form-data; name=\"" + name.toUtf8() + "\"\r\n\r\n";
    body += value.toUtf8() + "\r\n";
}

void appendMultipartFile(QByteArray& body, const QByteArray& audio, const QString& boundary) {
    const bool ogg = audio.size() >= 4 && audio.startsWith("OggS");
    body += "--" + boundary.toUtf8() + "\r\n";
    body += QByteArray("Content-Disposition: form-data; name=\"file\"; filename=\"") + (ogg ? "audio.ogg" : "audio.wav") + "\"\r\n";
    body += QByteArray("Content-Type: ") + (ogg ? "audio/ogg" : "audio/wav") + "\r\n\r\n";
    body += audio + "\r\n";
}

// The two dashes after the boundary mark the end of the body, so no part may follow.
void closeMultipart(QByteArray& body, const QString& boundary) { body += "--" + boundary.toUtf8() + "--\r\n"; }

QByteArray jsonText(const QJsonValue& value) {
    QJsonDocument document;
    if (value.isArray()) {
        document = QJsonDocument(value.toArray());
    } else if (value.isObject()) {
        document = QJsonDocument(value.toObject());
    } else {
        // A bare value: wrap and unwrap, so it is written the same way.
        QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // QJsonDocument holds only arrays and objects. The string a/b is written as ["a/b"], loses
        // its outer brackets and ends up as "a\/b".
        return wrapped.mid(1, wrapped.size() - 2).replace("/", "\\/");
    }
    // Objects keep their keys sorted; a "/" can only occur inside a string.
    return document.toJson(QJsonDocument::Compact).replace("/", "\\/");
}

QString jsonArrayString(const std::vector<std::map<QString, QString>>& messages) {
    QJsonArray array;
    for (const auto& message : messages) {
        QJsonObject object;
        for (const auto& [key, value] : message) object.insert(key, value);
        array.append(object);
    }
    // An empty list gives "[]".
    return QString::fromUtf8(jsonText(array));
}

}  // namespace murvo
