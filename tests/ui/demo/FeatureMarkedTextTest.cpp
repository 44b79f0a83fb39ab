// Marked output sentences: which phrases get marked, where badges go, and their colours.
#include "ui/demo/FeatureMarkedText.h"

#include <gtest/gtest.h>

using namespace murvo;
using Kind = FeatureMarkedText::Kind;
using MarkRun = FeatureMarkedText::Run;

namespace {

// Checks how a sentence and its list of marks become runs, and how those runs are turned back into
// plain text and HTML. build() cuts the text into Plain, Fixed, Wrong and Badge runs, and the
// table compares the whole result, so the order, the kinds and every space count. The two later
// tests pass build()'s runs on to plain() and html(), so a change in how it splits the text can
// show up there too.
TEST(FeatureMarkedTextTest, Runs) {
    struct Case {
        const char* name;
        QString text;
        std::vector<FeatureMark> marks;
        std::vector<MarkRun> runs;
    };
    // The badge cases fix the order of work: marks are applied one after the other, and a badge
    // counts as taken text. In "A 畫面" the first mark puts " 畫面 " after the A, and the second mark,
    // for 畫面, then yields no Wrong run at all. Even the sentence's own 畫面 at the end stays Plain;
    // the search does not move on to it.
    const Case cases[] = {
        {"no marks: the text unchanged", QStringLiteral("今天暫不上線。"), {}, {{Kind::Plain, QStringLiteral("今天暫不上線。")}}},
        {"missing phrase skipped", QStringLiteral("abc"), {FeatureMark::mistake(QStringLiteral("x"))}, {{Kind::Plain, QStringLiteral("abc")}}},
        {"first occurrence only", QStringLiteral("ab ab"), {FeatureMark::mistake(QStringLiteral("ab"))},
         {{Kind::Wrong, QStringLiteral("ab")}, {Kind::Plain, QStringLiteral(" ab")}}},
        {"fixed phrase gets its badge right after it",
         QStringLiteral("先修 LumaKit 的登入"),
         {FeatureMark::fixed(QStringLiteral("LumaKit"), QStringLiteral("字典"))},
         {{Kind::Plain, QStringLiteral("先修 ")}, {Kind::Fixed, QStringLiteral("LumaKit")},
          {Kind::Badge, QStringLiteral(" 字典 ")}, {Kind::Plain, QStringLiteral(" 的登入")}}},
        {"a later phrase is still found after a badge",
         QStringLiteral("LumaKit useAuthSession"),
         {FeatureMark::fixed(QStringLiteral("LumaKit"), QStringLiteral("畫面")),
          FeatureMark::fixed(QStringLiteral("useAuthSession"), QStringLiteral("畫面"))},
         {{Kind::Fixed, QStringLiteral("LumaKit")}, {Kind::Badge, QStringLiteral(" 畫面 ")}, {Kind::Plain, QStringLiteral(" ")},
          {Kind::Fixed, QStringLiteral("useAuthSession")}, {Kind::Badge, QStringLiteral(" 畫面 ")}}},
        {"a phrase found inside a badge is left alone",
         QStringLiteral("A 畫面"),
         {FeatureMark::fixed(QStringLiteral("A"), QStringLiteral("畫面")), FeatureMark::mistake(QStringLiteral("畫面"))},
         {{Kind::Fixed, QStringLiteral("A")}, {Kind::Badge, QStringLiteral(" 畫面 ")}, {Kind::Plain, QStringLiteral(" 畫面")}}},
        {"empty text", QString(), {FeatureMark::mistake(QStringLiteral("a"))}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto runs = FeatureMarkedText::build(c.text, c.marks);
        // Equality covers kind and text of each run, so plain text cut into two neighbouring runs
        // fails here although it would read the same.
        EXPECT_EQ(runs, c.runs);
    }
}

TEST(FeatureMarkedTextTest, ABadgeGrowsTheSentenceByItsTagAndTwoSpaces) {
    const QString text = QStringLiteral("先修 LumaKit 的登入，就是 useAuthSession 那段");
    const auto runs = FeatureMarkedText::build(text, {FeatureMark::fixed(QStringLiteral("LumaKit"), QStringLiteral("畫面"))});
    // The first 2 is the length of the tag 畫面, the second the space on either side of it inside
    // the badge. useAuthSession is in the text but not in the marks, so it adds nothing.
    EXPECT_EQ(FeatureMarkedText::plain(runs).size(), text.size() + 2 + 2);
}

TEST(FeatureMarkedTextTest, ColoursFollowTheScheme) {
    // One sentence yields all four kinds: Fixed "a", Badge " t ", Plain " <b> " and Wrong "c".
    const auto runs = FeatureMarkedText::build(QStringLiteral("a <b> c"), {FeatureMark::fixed(QStringLiteral("a"), QStringLiteral("t")),
                                                                          FeatureMark::mistake(QStringLiteral("c"))});
    const QString dark = FeatureMarkedText::html(runs, true, 14);
    // The same runs are rendered for both schemes, so only the scheme flag can account for
    // different colours.
    const QString light = FeatureMarkedText::html(runs, false, 14);
    // Fixed: green on green wash; badge ink near-black on the light green (dark) and near-white
    // on the dark green (light); wrong: red with a dashed underline.
    EXPECT_TRUE(dark.contains(QStringLiteral("#72d69d"))) << dark.toStdString();
    EXPECT_TRUE(dark.contains(QStringLiteral("#21372a")));
    EXPECT_TRUE(dark.contains(QStringLiteral("#1c1c1c")));
    EXPECT_TRUE(dark.contains(QStringLiteral("#ff9191")));
    // #197342 is 25, 115, 66, and the dark #72d69d above is 114, 214, 157: the numbers
    // OnboardingPaletteTest expects for Green.
    EXPECT_TRUE(light.contains(QStringLiteral("#197342")));
    EXPECT_TRUE(light.contains(QStringLiteral("#f7f7f8")));
    EXPECT_TRUE(light.contains(QStringLiteral("#b42318")));
    EXPECT_TRUE(light.contains(QStringLiteral("text-underline-style:dashed")));
    // Text is escaped, never markup.
    EXPECT_TRUE(dark.contains(QStringLiteral("&lt;b&gt;")));
}

}  // namespace
