#pragma once

#include "pipeline/PolishMessage.h"
#include "pipeline/PromptTexts.h"

#include <QString>

#include <ostream>

// Readable failure output for the texts these tests compare.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace murvo {

inline void PrintTo(const PolishMessage& message, std::ostream* os) {
    *os << message.role.toStdString() << ": \"" << message.content.toStdString() << '"';
}

inline void PrintTo(const PolishExample& example, std::ostream* os) {
    *os << "{\"" << example.user.toStdString() << "\" → \"" << example.assistant.toStdString() << "\"}";
}

}  // namespace murvo
