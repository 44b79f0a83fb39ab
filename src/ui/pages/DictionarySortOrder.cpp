/*
 * Gives each sort order its stored text, its menu label and its comparison. Sorting runs through
 * dictionaryWordBefore(), so a single comparison and a whole sort agree. Both name orders share
 * one collator.
 */
#include "ui/pages/DictionarySortOrder.h"

#include "data/UiLocalization.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace murvo {

namespace {

// The default locale is read on the first call, so a later change to it does not affect this
// collator.
QCollator& nameCollator() {
    // The locale's order, ignoring case; made once (collators are costly to set up).
    static QCollator collator = [] {
        QCollator c{QLocale()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

}  // namespace

QString rawValue(DictionarySortOrder order) {
    switch (order) {
    case DictionarySortOrder::newestFirst: return QStringLiteral("newest");
    case DictionarySortOrder::oldestFirst: return QStringLiteral("oldest");
    case DictionarySortOrder::nameAZ: return QStringLiteral("a-z");
    case DictionarySortOrder::nameZA: return QStringLiteral("z-a");
    }
    return {};
}

std::optional<DictionarySortOrder> dictionarySortOrderFromRaw(const QString& raw) {
    // Matching against rawValue() keeps both directions in step, but an order left out of
    // allDictionarySortOrders would not be found.
    for (auto order : allDictionarySortOrders) {
        if (rawValue(order) == raw) return order;
    }
    return std::nullopt;
}

QString menuLabel(DictionarySortOrder order) {
    switch (order) {
    case DictionarySortOrder::newestFirst: return uiText("最新優先");
    case DictionarySortOrder::oldestFirst: return uiText("最舊優先");
    case DictionarySortOrder::nameAZ: return uiText("名稱 A → Z");
    case DictionarySortOrder::nameZA: return uiText("名稱 Z → A");
    }
    return {};
}

bool dictionaryWordBefore(const DictionaryWord& a, const DictionaryWord& b, DictionarySortOrder order) {
    switch (order) {
    // The comparisons are strict, as sorting requires: words that tie are not before each other.
    // "Apple" and "apple" tie in both name orders, so Z to A keeps their given order too.
    case DictionarySortOrder::newestFirst: return a.createdAt() > b.createdAt();
    case DictionarySortOrder::oldestFirst: return a.createdAt() < b.createdAt();
    case DictionarySortOrder::nameAZ: return nameCollator().compare(a.word(), b.word()) < 0;
    case DictionarySortOrder::nameZA: return nameCollator().compare(a.word(), b.word()) > 0;
    }
    return false;
}

void sortDictionaryWords(std::vector<Ptr<DictionaryWord>>& words, DictionarySortOrder order) {
    // Both pointers are dereferenced, so the list must hold no null entries.
    std::stable_sort(words.begin(), words.end(), [order](const Ptr<DictionaryWord>& a, const Ptr<DictionaryWord>& b) {
        return dictionaryWordBefore(*a, *b, order);
    });
}

}  // namespace murvo
