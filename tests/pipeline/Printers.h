/*
 * Gives GoogleTest a text form for the pipeline's message, example, transcription and output
 * types, so a failed comparison shows their field values instead of raw bytes. Optional fields go
 * through one shared helper.
 */
#pragma once

#include "pipeline/PolishMessage.h"
#include "pipeline/PolishOutput.h"
#include "pipeline/PromptTexts.h"
#include "pipeline/TranscriptionResult.h"

#include <QString>

#include <ostream>

// Readable failure output for the texts these tests compare.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace murvo {

// These overloads sit in murvo because GoogleTest finds PrintTo by argument-dependent lookup, in
// the namespace of the printed type.
inline void PrintTo(const PolishMessage& message, std::ostream* os) {
    *os << message.role.toStdString() << ": \"" << message.content.toStdString() << '"';
}

inline void PrintTo(const PolishExample& example, std::ostream* os) {
    *os << "{\"" << example.user.toStdString() << "\" → \"" << example.assistant.toStdString() << "\"}";
}

// An absent value prints as a bare none and a present one in quotes, so an empty string stays
// distinct from no value.
inline std::string describe(const std::optional<QString>& value) {
    return value ? '"' + value->toStdString() + '"' : std::string("none");
}

inline void PrintTo(const TranscriptionResult& result, std::ostream* os) {
    *os << "{text \"" << result.text.toStdString() << "\", likelyNoSpeech " << result.likelyNoSpeech << ", provider "
        << describe(result.provider) << ", model " << describe(result.model) << '}';
}

inline void PrintTo(const PolishOutput& output, std::ostream* os) {
    *os << "{text \"" << output.text.toStdString() << "\", provider " << describe(output.provider) << ", model "
        << describe(output.model) << '}';
}

}  // namespace murvo
