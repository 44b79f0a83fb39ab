#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <map>
#include <vector>

namespace murvo {

// Building blocks of request bodies, shared by the client and the dictate request.

// A new multipart boundary: a random UUID in upper-case text.
QString makeMultipartBoundary();

// Appends one text part; name and value go in as they are.
void appendMultipartField(QByteArray& body, const QString& name, const QString& value, const QString& boundary);
// Appends the audio file part: "audio.ogg" / "audio/ogg" when the bytes start with the Ogg
// page magic "OggS", else "audio.wav" / "audio/wav".
void appendMultipartFile(QByteArray& body, const QByteArray& audio, const QString& boundary);
// Appends the closing line.
void closeMultipart(QByteArray& body, const QString& boundary);

// Compact JSON with the keys of every object sorted, non-ASCII text as UTF-8 and every "/"
// written as "\/". Used for every JSON body, so equal values give equal bytes.
QByteArray jsonText(const QJsonValue& value);

// A list of chat messages ({"role": …, "content": …}) as JSON text, keys sorted.
QString jsonArrayString(const std::vector<std::map<QString, QString>>& messages);

}  // namespace murvo
