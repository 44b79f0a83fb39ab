#pragma once

#include "data/ModelContext.h"
#include "data/RemoteDictionaryManager.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

namespace murvo {

// The words of one category in the prompt vocabulary; no category for the user's
// uncategorised words.
struct CategorizedTerms {
    std::optional<QString> category;
    QStringList words;
    friend bool operator==(const CategorizedTerms&, const CategorizedTerms&) = default;
};

// The vocabulary that travels with every dictation, built from the system dictionary (the
// service's list, else the built-in one) and the user's dictionary words. Holds no state:
// every call reads the context and the system dictionary afresh. Terms are equal when their
// texts are canonically equivalent; letter case matters.
class DictionaryTerms {
public:
    // One user word as the vocabulary reads it.
    struct UserWord {
        QString word;
        std::optional<QString> category;
    };
    using SystemGroups = std::optional<std::vector<RemoteDictionaryGroup>>;

    // System words first, then user words, each term once at its first place.
    static QCoro::Task<QStringList> allTerms(ModelContext& context,
                                             RemoteDictionaryManager& systemDictionary = RemoteDictionaryManager::shared());
    // "Glossary: " and allTerms joined with ", "; none without terms.
    static QCoro::Task<std::optional<QString>> glossaryText(
        ModelContext& context, RemoteDictionaryManager& systemDictionary = RemoteDictionaryManager::shared());
    // The system groups as sent, then the user's new words: into the group of their category
    // (the last group of that name), else into a new group at the end; uncategorised words
    // last, in a group without category.
    static QCoro::Task<std::vector<CategorizedTerms>> categorizedTerms(
        ModelContext& context, RemoteDictionaryManager& systemDictionary = RemoteDictionaryManager::shared());
    // The user's words for the prompt, least important first: the older words ordered by
    // usage (ties: newer first) and reversed, then the five newest, the very newest last.
    // `usageCounts` is a copy of DictionaryUsageStats::hitCounts().
    static QStringList rankedUserWords(ModelContext& context, const QHash<QString, qint64>& usageCounts);
    // The categories the user's words use, each once, in code-point order.
    static QStringList usedCategories(ModelContext& context);

    // The same rules over inputs already at hand.
    static std::vector<UserWord> fetchUserWords(ModelContext& context);  // oldest first; a failed fetch gives none
    static QStringList allTerms(const std::vector<UserWord>& userWords, const SystemGroups& systemGroups);
    static std::optional<QString> glossaryText(const QStringList& terms);
    static std::vector<CategorizedTerms> categorizedTerms(const std::vector<UserWord>& userWords,
                                                          const SystemGroups& systemGroups);
    static QStringList rankedUserWords(const QStringList& wordsOldestFirst, const QHash<QString, qint64>& usageCounts);
    static QStringList usedCategories(const std::vector<UserWord>& userWords);

    DictionaryTerms() = delete;
};

}  // namespace murvo
