#pragma once

#include "data/VocabularyGroup.h"

#include <QList>
#include <QString>

#include <optional>

namespace murvo {

// The mode parameters of one dictation, built once per job: the speech code of the prompts,
// the mode's output language and instructions, and the grouped dictionary vocabulary.
struct ModeParams {
    QString localeCode;
    std::optional<QString> outputLanguage;
    std::optional<QString> customInstructions;  // present, possibly empty, whenever a mode resolved
    QList<VocabularyGroup> categorizedHints;

    friend bool operator==(const ModeParams&, const ModeParams&) = default;
};

}  // namespace murvo
