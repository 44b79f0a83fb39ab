/*
 * Builds the vocabulary lists from the system dictionary and the user's words. The overloads
 * taking a ModelContext only gather input, fetching the words and, where needed, the cached system
 * groups, and hand it to the overloads that work on plain values and hold the rules. Terms and
 * categories are compared through termKey(), but results keep the spelling that came first. The
 * ranking relies on words arriving oldest first, as fetchUserWords() sorts them.
 */
#include "data/DictionaryTerms.h"

#include "data/DictionaryWord.h"
#include "data/SystemDictionary.h"

#include <QSet>

#include <algorithm>

namespace murvo {

namespace {

// Canonically equivalent spellings are one term.
QString termKey(const QString& text) {
    // "é" as one code point and "e" followed by a combining accent give the same key. Case is not
    // folded, so "Qt" and "QT" stay two terms.
    return text.normalized(QString::NormalizationForm_C);
}

std::vector<RemoteDictionaryGroup> systemGroupsOrBuiltIn(const DictionaryTerms::SystemGroups& groups) {
    // Only an absent list falls back to the built-in one; a list that is present but empty is used
    // as it is. The result is a copy, which lets categorizedTerms() move words out of it.
    if (groups) return *groups;
    std::vector<RemoteDictionaryGroup> builtIn;
    for (const auto& group : SystemDictionary::groups()) builtIn.push_back({group.category, group.words});
    return builtIn;
}

// Unicode code-point order (QString's own operator< compares UTF-16 units).
bool codePointLess(const QString& a, const QString& b) {
    // The orders differ beyond the basic plane: U+1F600 starts with the surrogate D83D and would
    // sort before U+FF21 by UTF-16 units, but comes after it here.
    const auto left = a.toUcs4();
    const auto right = b.toUcs4();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

}  // namespace

std::vector<DictionaryTerms::UserWord> DictionaryTerms::fetchUserWords(ModelContext& context) {
    FetchDescriptor<DictionaryWord> descriptor;
    descriptor.sortBy = {{DictionaryWord::Key::createdAt}};
    std::vector<UserWord> words;
    for (const auto& word : context.fetch(descriptor).valueOr({})) words.push_back({word->word(), word->category()});
    return words;
}

QStringList DictionaryTerms::allTerms(const std::vector<UserWord>& userWords, const SystemGroups& systemGroups) {
    QStringList terms;
    QSet<QString> seen;
    auto add = [&](const QString& term) {
        if (!seen.contains(termKey(term))) {
            seen.insert(termKey(term));
            terms.append(term);
        }
    };
    if (systemGroups) {
        for (const auto& group : *systemGroups) {
            for (const auto& word : group.words) add(word);
        }
    } else {
        for (const auto& word : SystemDictionary::allWords()) add(word);
    }
    // Added last, so a user word that equals a system word is dropped and the system spelling
    // stays.
    for (const auto& word : userWords) add(word.word);
    return terms;
}

std::optional<QString> DictionaryTerms::glossaryText(const QStringList& terms) {
    // Without this, an empty list would yield the bare prefix.
    if (terms.isEmpty()) return std::nullopt;
    return QStringLiteral("Glossary: ") + terms.join(QStringLiteral(", "));
}

std::vector<CategorizedTerms> DictionaryTerms::categorizedTerms(const std::vector<UserWord>& userWords,
                                                                const SystemGroups& systemGroups) {
    std::vector<CategorizedTerms> result;
    // Holds indexes into result, not pointers, because push_back may move the elements.
    QHash<QString, size_t> positions;
    QSet<QString> seen;
    for (auto& group : systemGroupsOrBuiltIn(systemGroups)) {
        // The size before push_back is the index the group is about to get. Inserting an existing
        // key overwrites it, so of two groups with the same name the later one receives the user's
        // words.
        positions.insert(termKey(group.category), result.size());
        // Must run before the words are moved into the result below. System words are only
        // recorded here, so repeats among them stay.
        for (const auto& word : group.words) seen.insert(termKey(word));
        result.push_back({group.category, std::move(group.words)});
    }
    QStringList uncategorised;
    for (const auto& word : userWords) {
        const QString key = termKey(word.word);
        // The first occurrence decides the category: a word listed again under another category is
        // not added there.
        if (seen.contains(key)) continue;
        seen.insert(key);
        if (!word.category || word.category->isEmpty()) {
            uncategorised.append(word.word);
            continue;
        }
        const QString categoryKey = termKey(*word.category);
        if (auto found = positions.constFind(categoryKey); found != positions.constEnd()) {
            result[*found].words.append(word.word);
        } else {
            positions.insert(categoryKey, result.size());
            // The group takes the spelling of the first word that names the category; later words
            // with an equivalent spelling join it.
            result.push_back({*word.category, {word.word}});
        }
    }
    if (!uncategorised.isEmpty()) result.push_back({std::nullopt, uncategorised});
    return result;
}

QStringList DictionaryTerms::rankedUserWords(const QStringList& wordsOldestFirst, const QHash<QString, qint64>& usageCounts) {
    constexpr qsizetype kNewest = 5;
    QStringList newestFirst(wordsOldestFirst.crbegin(), wordsOldestFirst.crend());
    // With five words or fewer, reversing the newest-first list would only restore the input
    // order.
    if (newestFirst.size() <= kNewest) return wordsOldestFirst;

    struct Ranked {
        qint64 count;
        qsizetype index;  // 0 = newest
    };
    std::vector<Ranked> rest;
    rest.reserve(newestFirst.size() - kNewest);
    // Words without a recorded count rank as used zero times.
    for (qsizetype i = kNewest; i < newestFirst.size(); ++i) rest.push_back({usageCounts.value(newestFirst[i], 0), i});
    std::sort(rest.begin(), rest.end(), [](const Ranked& a, const Ranked& b) {
        // The indexes are distinct, so no two entries tie and the order is fixed even though
        // std::sort is not stable.
        return a.count != b.count ? a.count > b.count : a.index < b.index;
    });

    // The top five (newest first), then the rest by usage, all reversed: most important last.
    QStringList ranked;
    ranked.reserve(newestFirst.size());
    // For a to g, oldest first, the five newest are c to g. If a was used 3 times and b once, the
    // rest sorts to a, b and is appended as b, a, giving b, a, c, d, e, f, g.
    for (auto it = rest.crbegin(); it != rest.crend(); ++it) ranked.append(newestFirst[it->index]);
    for (qsizetype i = kNewest - 1; i >= 0; --i) ranked.append(newestFirst[i]);
    return ranked;
}

QStringList DictionaryTerms::usedCategories(const std::vector<UserWord>& userWords) {
    std::vector<std::pair<QString, QString>> categories;  // (key, first spelling seen)
    QSet<QString> seen;
    for (const auto& word : userWords) {
        if (!word.category || word.category->isEmpty()) continue;
        QString key = termKey(*word.category);
        if (seen.contains(key)) continue;
        seen.insert(key);
        // The key may be moved away only now, after seen has taken its copy.
        categories.emplace_back(std::move(key), *word.category);
    }
    // Sorting by the normalized key keeps the order independent of which equivalent spelling was
    // seen first.
    std::sort(categories.begin(), categories.end(),
              [](const auto& a, const auto& b) { return codePointLess(a.first, b.first); });
    QStringList sorted;
    for (auto& category : categories) sorted.append(std::move(category.second));
    return sorted;
}

QCoro::Task<QStringList> DictionaryTerms::allTerms(ModelContext& context, RemoteDictionaryManager& systemDictionary) {
    auto userWords = fetchUserWords(context);
    // Nothing is awaited: the groups are used as cached at this moment, and without any the
    // built-in words step in.
    co_return allTerms(userWords, systemDictionary.cachedGroups());
}

QCoro::Task<std::optional<QString>> DictionaryTerms::glossaryText(ModelContext& context,
                                                                 RemoteDictionaryManager& systemDictionary) {
    co_return glossaryText(allTerms(fetchUserWords(context), systemDictionary.cachedGroups()));
}

QCoro::Task<std::vector<CategorizedTerms>> DictionaryTerms::categorizedTerms(ModelContext& context,
                                                                            RemoteDictionaryManager& systemDictionary) {
    auto userWords = fetchUserWords(context);
    co_return categorizedTerms(userWords, systemDictionary.cachedGroups());
}

QStringList DictionaryTerms::rankedUserWords(ModelContext& context, const QHash<QString, qint64>& usageCounts) {
    QStringList words;
    // Drops the categories but keeps the oldest-first order that the ranking depends on.
    for (const auto& word : fetchUserWords(context)) words.append(word.word);
    return rankedUserWords(words, usageCounts);
}

QStringList DictionaryTerms::usedCategories(ModelContext& context) {
    return usedCategories(fetchUserWords(context));
}

}  // namespace murvo
