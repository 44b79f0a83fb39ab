/*
 * Stamps dictionary words with their times and gives the schema that ties each stored property to
 * a column, plus a factory for blank words.
 */
#include "data/DictionaryWord.h"

#include "platform/Clock.h"

namespace murvo {

DictionaryWord::DictionaryWord() { updatedAt_ = defaultClock().wallNow(); }

DictionaryWord::DictionaryWord(QString word, std::optional<QString> category, bool isAutoDetected) {
    word_ = std::move(word);
    category_ = std::move(category);
    isAutoDetected_ = isAutoDetected;
    // The clock is read twice, so equal stamps are no test for a word that was never edited.
    createdAt_ = defaultClock().wallNow();
    updatedAt_ = defaultClock().wallNow();
}

const ModelSchema& DictionaryWord::schema() {
    // Built once, on the first call; column names must equal the strings in DictionaryWord::Key.
    static const ModelSchema schema{
        "DictionaryWord",
        {
            makeColumn("word", &DictionaryWord::word_),
            makeColumn("category", &DictionaryWord::category_),
            makeColumn("isAutoDetected", &DictionaryWord::isAutoDetected_),
            makeColumn("createdAt", &DictionaryWord::createdAt_),
            makeColumn("updatedAt", &DictionaryWord::updatedAt_),
        },
        0, nullptr, nullptr, {}, {},
        [] { return Ptr<PersistentModel>(new DictionaryWord()); },
        0,
    };
    return schema;
}

}  // namespace murvo
