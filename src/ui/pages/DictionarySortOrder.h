#pragma once

#include "data/DictionaryWord.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace murvo {

// The orders of the dictionary's word grid, in the sort menu's order.
enum class DictionarySortOrder { newestFirst, oldestFirst, nameAZ, nameZA };

inline constexpr std::array<DictionarySortOrder, 4> allDictionarySortOrders{
    DictionarySortOrder::newestFirst, DictionarySortOrder::oldestFirst, DictionarySortOrder::nameAZ,
    DictionarySortOrder::nameZA};

// "newest", "oldest", "a-z", "z-a".
QString rawValue(DictionarySortOrder order);
// The order with that raw value; none for any other text.
std::optional<DictionarySortOrder> dictionarySortOrderFromRaw(const QString& raw);
// The sort menu's label in the interface language.
QString menuLabel(DictionarySortOrder order);

// Whether `a` goes before `b`: by creation time for the date orders, else by word text
// compared case-insensitively under the user's locale.
bool dictionaryWordBefore(const DictionaryWord& a, const DictionaryWord& b, DictionarySortOrder order);
// `words` in that order (stable, so equal words keep their given order).
void sortDictionaryWords(std::vector<Ptr<DictionaryWord>>& words, DictionarySortOrder order);

}  // namespace murvo
