/*
 * Checks how stored user words and a system word list merge into grouped terms, a flat term list
 * and a glossary line, and how user words are ranked and their categories listed. The system list
 * is either a server list, passed in or loaded by a RemoteDictionaryManager from its cache file,
 * or the built-in SystemDictionary when no server list is known. Tests that need user words add
 * them to the fixture's store first and read them back through main().
 */
#include "data/DictionaryTerms.h"
#include "data/SystemDictionary.h"
#include "StoreFixture.h"

#include <QFile>
#include <QSet>

namespace murvo {
namespace {

using Groups = std::vector<RemoteDictionaryGroup>;

// The server list repeats itself in two ways: Docker sits twice in one group, and 工具 names two
// separate groups. That lets a test tell where duplicates are kept and where they are dropped.
class DictionaryTermsTest : public test::StoreFixture {
protected:
    // Words created a minute apart, in the order given.
    void addWords(const std::vector<std::pair<QString, std::optional<QString>>>& words) {
        // The counter rises before the multiplication, so the first word is dated 60 seconds after
        // the clock and the second 120. It keeps its value between calls, so a later call does not
        // reuse those times.
        for (const auto& [word, category] : words) addWord(word, category, clock.wallNow().addSecs(60 * ++created));
    }
    int created = 0;

    // A service list with two groups of the same name.
    const Groups serverList{
        {QStringLiteral("工具"), {QStringLiteral("GitHub"), QStringLiteral("Docker"), QStringLiteral("Docker")}},
        {QStringLiteral("術語"), {QStringLiteral("API"), QStringLiteral("Caf\u00e9")}},
        {QStringLiteral("工具"), {QStringLiteral("Vite")}},
    };
};

TEST_F(DictionaryTermsTest, userWordsJoinTheSystemListInOrder) {
    addWords({
        {QStringLiteral("Murvo"), std::nullopt},
        {QStringLiteral("API"), QStringLiteral("專案")},          // a system word: stays in its system group
        {QStringLiteral("Kubectl"), QStringLiteral("工具")},      // joins the later group of that name
        {QStringLiteral("星圖"), QStringLiteral("專案")},         // a new category, appended
        {QStringLiteral("notes"), QString()},                     // empty category: uncategorised
        {QStringLiteral("Cafe\u0301"), QStringLiteral("專案")},   // the system's Café, spelled decomposed
        {QStringLiteral("murvo"), std::nullopt},                  // another letter case, another term
        {QStringLiteral("Tidy"), QStringLiteral("專案")},
    });
    const auto userWords = DictionaryTerms::fetchUserWords(main());

    // Grouping leaves the repeated Docker in place. API and Café are missing from 專案 because the
    // system list already holds them, and words without a category come last under nullopt.
    const std::vector<CategorizedTerms> expected{
        {QStringLiteral("工具"), {QStringLiteral("GitHub"), QStringLiteral("Docker"), QStringLiteral("Docker")}},
        {QStringLiteral("術語"), {QStringLiteral("API"), QStringLiteral("Caf\u00e9")}},
        {QStringLiteral("工具"), {QStringLiteral("Vite"), QStringLiteral("Kubectl")}},
        {QStringLiteral("專案"), {QStringLiteral("星圖"), QStringLiteral("Tidy")}},
        {std::nullopt, {QStringLiteral("Murvo"), QStringLiteral("notes"), QStringLiteral("murvo")}},
    };
    EXPECT_EQ(DictionaryTerms::categorizedTerms(userWords, serverList), expected);

    // The flat list drops repeats and ignores categories: six system entries give five terms, then
    // six of the eight user words follow by creation time. Murvo therefore precedes Kubectl here,
    // the reverse of their order in the groups.
    const QStringList terms{QStringLiteral("GitHub"), QStringLiteral("Docker"), QStringLiteral("API"),
                            QStringLiteral("Caf\u00e9"),   QStringLiteral("Vite"),   QStringLiteral("Murvo"),
                            QStringLiteral("Kubectl"),    QStringLiteral("星圖"),     QStringLiteral("notes"),
                            QStringLiteral("murvo"),      QStringLiteral("Tidy")};
    EXPECT_EQ(DictionaryTerms::allTerms(userWords, serverList), terms);
    EXPECT_EQ(DictionaryTerms::glossaryText(terms), QStringLiteral("Glossary: ") + terms.join(QStringLiteral(", ")));
    EXPECT_EQ(DictionaryTerms::glossaryText(QStringList{QStringLiteral("One")}), QStringLiteral("Glossary: One"));
    // Without terms there is no text at all, rather than a bare prefix.
    EXPECT_EQ(DictionaryTerms::glossaryText(QStringList{}), std::nullopt);
}

TEST_F(DictionaryTermsTest, theBuiltInListStandsInOnlyWhileNoServerListIsKnown) {
    // No server list: the built-in groups.
    const auto builtIn = DictionaryTerms::categorizedTerms({}, std::nullopt);
    ASSERT_EQ(builtIn.size(), SystemDictionary::groups().size());
    EXPECT_EQ(builtIn.front().category, QStringLiteral("AI 模型"));
    EXPECT_EQ(DictionaryTerms::allTerms({}, std::nullopt), SystemDictionary::allWords());

    // An empty server list is a real list: no system words at all.
    EXPECT_TRUE(DictionaryTerms::allTerms({}, Groups{}).isEmpty());
    EXPECT_TRUE(DictionaryTerms::categorizedTerms({}, Groups{}).empty());

    // Through the manager: a list loaded from its cache file is used as it is.
    const QString cache = folder.path(QStringLiteral("system-dictionary.json"));
    // Nothing has been written to the cache path yet, so this manager has no server list to offer.
    RemoteDictionaryManager noList(cache);
    EXPECT_EQ(test::await(DictionaryTerms::glossaryText(main(), noList)),
              QStringLiteral("Glossary: ") + SystemDictionary::allWords().join(QStringLiteral(", ")));
    QFile file(cache);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(RemoteDictionaryResponse{7, serverList}.encode());
    // Closing flushes the buffered bytes, so it has to happen before the next manager reads the
    // same path.
    file.close();
    RemoteDictionaryManager loaded(cache);
    addWords({{QStringLiteral("Murvo"), std::nullopt}});
    EXPECT_EQ(test::await(DictionaryTerms::allTerms(main(), loaded)),
              (QStringList{QStringLiteral("GitHub"), QStringLiteral("Docker"), QStringLiteral("API"), QStringLiteral("Caf\u00e9"),
                           QStringLiteral("Vite"), QStringLiteral("Murvo")}));
    EXPECT_EQ(test::await(DictionaryTerms::categorizedTerms(main(), loaded)).back(),
              (CategorizedTerms{std::nullopt, {QStringLiteral("Murvo")}}));
}

TEST_F(DictionaryTermsTest, builtInListHoldsEachWordOnce) {
    const auto& words = SystemDictionary::allWords();
    std::vector<qsizetype> sizes;
    for (const auto& group : SystemDictionary::groups()) sizes.push_back(group.words.size());
    // The group sizes add up to the 162 words expected below, so the flat list loses nothing from
    // the groups. A change to the built-in list has to update both numbers.
    EXPECT_EQ(sizes, (std::vector<qsizetype>{22, 42, 46, 10, 38, 4}));
    EXPECT_EQ(words.size(), 162);
    EXPECT_EQ(words.front(), QStringLiteral("Claude"));
    EXPECT_EQ(words.back(), QStringLiteral("語音轉文字"));
    // Folding makes this stricter than the rule for user words: two built-in words that differ
    // only in letter case would collapse into one entry and shrink the set.
    QSet<QString> folded;
    for (const auto& word : words) folded.insert(word.toCaseFolded());
    EXPECT_EQ(folded.size(), words.size());
}

TEST_F(DictionaryTermsTest, rankedUserWordsEndWithTheNewestAndMostUsed) {
    auto words = [](std::initializer_list<int> numbers) {
        QStringList list;
        for (int n : numbers) list.append(QStringLiteral("W%1").arg(n));
        return list;
    };
    const QStringList eight = words({1, 2, 3, 4, 5, 6, 7, 8});  // oldest first
    struct Case {
        const char* what;
        QStringList oldestFirst;
        QHash<QString, qint64> counts;
        QStringList expected;
    };
    // In the first case W1 to W3 are the older words, with counts 3, 0 and 7, so they sort upwards
    // as W2, W1, W3. W4 to W8 are the newest five and keep their order at the end, whatever their
    // counts.
    const std::vector<Case> cases{
        {"older words by usage, the five newest last", eight, {{"W3", 7}, {"W1", 3}}, words({2, 1, 3, 4, 5, 6, 7, 8})},
        {"equal counts: the newer word ranks higher", eight, {{"W1", 2}, {"W2", 2}, {"W3", 2}}, words({1, 2, 3, 4, 5, 6, 7, 8})},
        {"usage never lifts an older word past the newest five", eight, {{"W1", 100}, {"W8", 0}}, words({2, 3, 1, 4, 5, 6, 7, 8})},
        {"no counts: oldest first", eight, {}, eight},
        {"five words or fewer: oldest first whatever the counts", words({1, 2, 3, 4, 5}), {{"W1", 9}}, words({1, 2, 3, 4, 5})},
        {"no words", {}, {{"W1", 9}}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DictionaryTerms::rankedUserWords(c.oldestFirst, c.counts), c.expected) << c.what;
    }

    // From the store: creation time decides what is newest, not insertion order.
    addWord(QStringLiteral("later"), std::nullopt, clock.wallNow().addDays(1));
    // Inserted second but dated a day before the other word, so it must come out first.
    addWord(QStringLiteral("earlier"), std::nullopt, clock.wallNow());
    EXPECT_EQ(DictionaryTerms::rankedUserWords(main(), {}), (QStringList{QStringLiteral("earlier"), QStringLiteral("later")}));
}

TEST_F(DictionaryTermsTest, usedCategoriesAreDistinctInCodePointOrder) {
    addWords({
        {QStringLiteral("a"), QStringLiteral("工具")},
        {QStringLiteral("b"), QStringLiteral("\U0001F600")},  // beyond the 16-bit range
        {QStringLiteral("c"), QStringLiteral("\uFF21")},      // above the surrogates as a UTF-16 unit
        {QStringLiteral("d"), QStringLiteral("alpha")},
        {QStringLiteral("e"), QStringLiteral("工具")},
        {QStringLiteral("f"), std::nullopt},
        {QStringLiteral("g"), QString()},
        {QStringLiteral("h"), QStringLiteral("Zeta")},
        {QStringLiteral("i"), QStringLiteral("專案")},
    });
    // The last two entries tell code points from UTF-16 units: U+1F600 begins with the surrogate
    // D83D, which is below FF21, so a comparison by unit would swap them. 工具 is used twice but
    // listed once, and the null and empty categories add nothing.
    EXPECT_EQ(DictionaryTerms::usedCategories(main()),
              (QStringList{QStringLiteral("Zeta"), QStringLiteral("alpha"), QStringLiteral("專案"), QStringLiteral("工具"),
                           QStringLiteral("\uFF21"), QStringLiteral("\U0001F600")}));
}

}  // namespace
}  // namespace murvo
