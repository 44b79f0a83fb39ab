/*
 * Runs searchContains over a table of texts and needles, covering case, diacritics, full-width
 * letters, scripts without spaces, emoji and empty strings.
 */
#include "data/TextSearch.h"

#include <gtest/gtest.h>

namespace murvo {
namespace {

TEST(TextSearch, ignoresCaseAndDiacritics) {
    struct Case {
        const char* text;
        const char* needle;
        bool expected;
    };
    // Folding applies to both sides, so "CAFÉ" is found in "cafe" and "é" in "plain text", through
    // its "a"-free match on nothing but a plain "e".
    const Case cases[] = {
        {"Café au lait", "cafe", true},
        {"cafe", "CAFÉ", true},
        {"résumé sent", "RESUME", true},
        {"Tiếng Việt", "viet", true},          // two marks on one letter
        {"ＡＢＣ全形", "abc", true},             // full-width letters
        {"今天開會討論咖啡", "咖啡", true},
        {"한국어 문장", "국어", true},
        {"thumbs 👍🏽 up", "👍", true},
        {"tea time", "cafe", false},
        {"ab", "abc", false},
        {"plain text", "é", true},              // the needle folds as well
        {"anything", "", true},
        {"", "x", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(searchContains(QString::fromUtf8(c.text), QString::fromUtf8(c.needle)), c.expected)
            << c.text << " / " << c.needle;
    }
}

}  // namespace
}  // namespace murvo
