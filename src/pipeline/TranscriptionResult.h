#pragma once

#include <QString>

#include <optional>

namespace murvo {

// What the service's transcribe reply says, field for field.
struct TranscriptionResult {
    QString text;
    bool likelyNoSpeech = false;
    std::optional<QString> provider;
    std::optional<QString> model;

    friend bool operator==(const TranscriptionResult&, const TranscriptionResult&) = default;
};

}  // namespace murvo
