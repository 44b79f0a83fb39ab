#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace murvo {

// The built-in system dictionary: the vocabulary the prompts carry as long as the service
// has not supplied a list of its own.
class SystemDictionary {
public:
    struct Group {
        QString category;
        QStringList words;
    };

    // The built-in groups in display order, built once on first use.
    static const std::vector<Group>& groups();
    // Every word of groups() in group order, not de-duplicated.
    static const QStringList& allWords();

    SystemDictionary() = delete;
};

}  // namespace murvo
