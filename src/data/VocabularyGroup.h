#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace murvo {

// One group of dictionary vocabulary as the prompts list it: a category (none for the
// user's uncategorised words) and its words in prompt order.
struct VocabularyGroup {
    std::optional<QString> category;
    QStringList words;

    friend bool operator==(const VocabularyGroup&, const VocabularyGroup&) = default;
};

}  // namespace murvo
