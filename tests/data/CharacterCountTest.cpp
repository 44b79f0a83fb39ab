#include "data/CharacterCount.h"

#include <gtest/gtest.h>

namespace murvo {
namespace {

TEST(CharacterCount, countsUserPerceivedCharacters) {
    struct Case {
        const char* text;
        qint64 expected;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"中文字", 3},                            // CJK ideographs
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD \xE4\xB8\xAD", 3},  // thumbs-up + skin tone, space, CJK
        {"e\xCC\x81", 1},                          // e + combining acute
        {"a\xCC\x81\xCC\xA7\xCC\x88", 1},          // several combining marks on one letter
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 1},  // ZWJ family
        {"\xF0\x9F\x91\xA9\xF0\x9F\x8F\xBD\xE2\x80\x8D\xF0\x9F\x92\xBB", 1},  // woman + tone + ZWJ + laptop
        {"\xF0\x9F\x87\xB9\xF0\x9F\x87\xBC\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5", 2},  // two flags
        {"1\xEF\xB8\x8F\xE2\x83\xA3", 1},          // keycap sequence
        {"\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4", 3},  // Hangul syllables
        {"\r\n", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(countCharacters(QString::fromUtf8(c.text)), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace murvo
