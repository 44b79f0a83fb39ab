#pragma once

#include "pipeline/PolishMessage.h"
#include "service/HttpSession.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace murvo {

// The fields of one dictate request: the audio with everything the service needs to
// transcribe and polish it in one round trip.
struct DictateRequest {
    QByteArray audio;                          // the encoded audio sent for recognition
    QString language;                          // the recognition language ("zh")
    QStringList userWords;                     // ranked, least important first
    std::optional<QString> glossaryPrefix;     // the first 20 characters of the glossary
    QString polishLanguage;                    // the speech code of the prompts ("zh-TW")
    bool hasScreenContext = false;
    PolishMessages messagesFull;
    std::optional<PolishMessages> messagesMinimal;  // only when it differs from the full list
    std::optional<QString> selection;          // a rewrite's selected text

    static constexpr const char* path = "api/v1/dictate";
    static constexpr std::chrono::seconds timeout{60};

    // A message list as the service reads it: a JSON array of {"content", "role"} objects.
    static QString messagesJson(const PolishMessages& messages);

    // The multipart body, part by part: file, language, user_words, glossary_prefix,
    // polish_language, has_screen_context, messages_full, messages_minimal, selection; parts
    // without a value are left out; closed by the final boundary line.
    QByteArray body(const QString& boundary) const;

    // A POST to `url` with the body and its content type; the common headers are the
    // client's to add.
    HttpRequest httpRequest(const QUrl& url, const QString& boundary) const;
};

}  // namespace murvo
