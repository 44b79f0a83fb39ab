#pragma once

#include "data/FetchDescriptor.h"
#include "data/PersistentModel.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace murvo {

// One word or term of the personal dictionary. `word` is unique (case-sensitive): saving a
// new word equal to a stored one updates that row.
class DictionaryWord final : public PersistentModel {
public:
    // createdAt = now, then updatedAt = now (two clock reads).
    DictionaryWord(QString word, std::optional<QString> category, bool isAutoDetected);

    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    struct Key;

    MURVO_STORED_PROPERTY(QString, word, setWord);
    MURVO_STORED_PROPERTY(std::optional<QString>, category, setCategory);
    MURVO_STORED_PROPERTY(bool, isAutoDetected, setIsAutoDetected);
    MURVO_STORED_PROPERTY(QDateTime, createdAt, setCreatedAt);
    MURVO_STORED_PROPERTY(QDateTime, updatedAt, setUpdatedAt);

private:
    DictionaryWord();
};

struct DictionaryWord::Key {
    static constexpr Field<DictionaryWord, QString> word{"word"};
    static constexpr Field<DictionaryWord, std::optional<QString>> category{"category"};
    static constexpr Field<DictionaryWord, bool> isAutoDetected{"isAutoDetected"};
    static constexpr Field<DictionaryWord, QDateTime> createdAt{"createdAt"};
    static constexpr Field<DictionaryWord, QDateTime> updatedAt{"updatedAt"};
};

}  // namespace murvo
