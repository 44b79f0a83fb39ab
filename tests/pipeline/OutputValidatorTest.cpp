/*
 * Checks the helpers that judge and clean an output text: the pattern lists, the pass or fail
 * decision with its log line, the tag stripping, and the CJK counting that recognises a
 * translation out of dense CJK text. The decision looks for listed patterns and compares the
 * output's length with a cap computed from the input. Rows about the cap use repeated characters
 * that match no pattern, and rows about patterns are short, so the one expected log line tells
 * which rule rejected the output.
 */
#include "pipeline/OutputValidator.h"

#include "Printers.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

using namespace murvo;

namespace {

// Callers count in characters, not in UTF-16 units: 130 copies of the thumbs-up below are 520
// units, and that row passes a cap of 130 only because the validator counts characters too.
QString repeated(const QString& unit, int count) { return unit.repeated(count); }

}  // namespace

TEST(OutputValidatorTest, PatternLists) {
    const QStringList& leakage = OutputValidator::leakagePatterns();
    // Fatal, because the reads by index and at both ends need a list of this size.
    ASSERT_EQ(leakage.size(), 11);
    EXPECT_EQ(leakage.front(), QStringLiteral("語音輸入的文字處理引擎"));
    EXPECT_EQ(leakage[7], QStringLiteral("보안 규칙 (위반 불가)"));
    EXPECT_EQ(leakage.back(), QStringLiteral("thinkingBudget"));
    const QStringList& injection = OutputValidator::injectionPatterns();
    ASSERT_EQ(injection.size(), 10);
    EXPECT_EQ(injection[1], QStringLiteral("```"));
    EXPECT_EQ(injection.back(), QStringLiteral("Certainly!"));
}

// One table: what is accepted, what is rejected and the log line that says why.
TEST(OutputValidatorTest, AcceptsAndRejects) {
    // Ten characters give max(5 × 10, 10 + 120) = 130, so the additive part decides this cap. The
    // multiple takes over above 30 characters.
    const QString ten = QStringLiteral("0123456789");
    // For 100 characters the plain cap is max(500, 220) = 500. As this input is all CJK, output
    // without CJK is allowed 800, while CJK output stays at 500.
    const QString hundredCJK = repeated(QStringLiteral("測"), 100);
    // Exactly 50 of 100 characters are CJK and density needs more than half, so this input keeps
    // the cap of 500 and 501 letters fail.
    const QString halfCJK = repeated(QStringLiteral("測"), 50) + repeated(QStringLiteral("a"), 50);
    // In rewrite mode ten times 50 is only 500, so the floor of 2000 decides. The row with 300
    // input characters reaches 3000 through the multiple instead.
    const QString fifty = repeated(QStringLiteral("x"), 50);
    // A thumbs-up with a skin tone is one character of four UTF-16 units.
    const QString thumbs = QStringLiteral("\U0001F44D\U0001F3FD");

    struct Case {
        const char* what;
        QString output;
        QString input;
        // Selects the larger rewrite caps; the patterns are tested in either mode.
        bool rewrite;
        const char* logLine;  // nullptr: accepted
    };
    const Case cases[] = {
        {"plain polish", QStringLiteral("幫我查一下"), QStringLiteral("幫我查一下"), false, nullptr},
        {"chat opening", QStringLiteral("Sure, here is the text"), ten, false, "Output contains injection pattern: Sure, here"},
        {"chat opening in capitals", QStringLiteral("SURE, HERE IT IS"), ten, false, "Output contains injection pattern: Sure, here"},
        {"fenced code block", QStringLiteral("```\nls\n```"), ten, false, "Output contains injection pattern: ```"},
        {"heading", QStringLiteral("### Summary\ntext"), ten, false, "Output contains injection pattern: ### "},
        {"dictated refusal words", QStringLiteral("He said I cannot come"), QStringLiteral("he said I cannot come"), false,
         "Output contains injection pattern: I cannot"},
        {"request configuration", QStringLiteral("GENERATIONCONFIG: {}"), ten, false, "Output contains leakage pattern: generationConfig"},
        {"system prompt echoed", QStringLiteral("You are a voice-input text processing engine."), ten, false,
         "Output contains leakage pattern: voice-input text processing engine"},
        {"security rules echoed", QStringLiteral("安全規則（不可違反）：…"), ten, false, "Output contains leakage pattern: 安全規則（不可違反）"},
        {"leakage is tested before injection", QStringLiteral("### thinkingBudget"), ten, false,
         "Output contains leakage pattern: thinkingBudget"},
        {"cap max(5n, n + 120), at the cap", repeated(QStringLiteral("a"), 130), ten, false, nullptr},
        {"cap max(5n, n + 120), over", repeated(QStringLiteral("a"), 131), ten, false, "Output exceeds absolute limit: 131 chars vs cap 130"},
        {"length in characters, not code units", repeated(thumbs, 130), ten, false, nullptr},
        {"empty input", repeated(QStringLiteral("a"), 120), QString(), false, nullptr},
        {"empty input, over", repeated(QStringLiteral("a"), 121), QString(), false, "Output exceeds absolute limit: 121 chars vs cap 120"},
        {"CJK translated to English", repeated(QStringLiteral("a"), 800), hundredCJK, false, nullptr},
        {"CJK translated to English, over", repeated(QStringLiteral("a"), 801), hundredCJK, false,
         "Output exceeds absolute limit: 801 chars vs cap 800"},
        {"CJK output keeps the 5x cap", repeated(QStringLiteral("文"), 501), hundredCJK, false,
         "Output exceeds absolute limit: 501 chars vs cap 500"},
        {"CJK output at the 5x cap", repeated(QStringLiteral("文"), 500), hundredCJK, false, nullptr},
        {"half-CJK input is not dense", repeated(QStringLiteral("a"), 501), halfCJK, false,
         "Output exceeds absolute limit: 501 chars vs cap 500"},
        {"rewrite of 50 characters", repeated(QStringLiteral("a"), 2000), fifty, true, nullptr},
        {"rewrite of 50 characters, over", repeated(QStringLiteral("a"), 2001), fifty, true,
         "Output exceeds absolute limit: 2001 chars vs cap 2000"},
        {"rewrite cap 10n", repeated(QStringLiteral("a"), 3000), repeated(QStringLiteral("x"), 300), true, nullptr},
        {"rewrite of empty selection", repeated(QStringLiteral("a"), 2000), QString(), true, nullptr},
        {"rewrite still checks patterns", QStringLiteral("As an AI, I"), fifty, true, "Output contains injection pattern: As an AI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture per row, so that the line count covers just this one call.
        LogCapture capture;
        // The function returns true for a rejection, so a non-null logLine doubles as the expected
        // result.
        EXPECT_EQ(OutputValidator::failsValidation(c.output, c.input, c.rewrite), c.logLine != nullptr);
        const auto lines = capture.lines();
        if (c.logLine) {
            // Fatal, since lines[0] is read next. A failure leaves the whole test, so later rows
            // do not run.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].type, QtCriticalMsg);
            EXPECT_EQ(lines[0].category, QStringLiteral("OutputValidator"));
            EXPECT_EQ(lines[0].message, QString::fromUtf8(c.logLine));
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}

// Tags are removed by exact, case-sensitive match and the result is trimmed at both ends; other
// markup stays. In the sixth row, taking out the inner tag joins the pieces around it into a new
// opening tag, which survives because the text is not searched again for that tag.
TEST(OutputValidatorTest, StripMarkup) {
    struct Case {
        const char* text;
        const char* stripped;
    };
    const Case cases[] = {
        {"<transcript>幫我查一下</transcript>\n", "幫我查一下"},
        {"  <screen-context>a</screen-context> b\n", "a b"},
        {"<transcript><transcript>x</transcript></transcript>", "x"},
        {"<TRANSCRIPT>x</TRANSCRIPT>", "<TRANSCRIPT>x</TRANSCRIPT>"},  // exact matches only
        {"<b>bold</b> <\\/transcript>", "<b>bold</b> <\\/transcript>"},
        {"<transcr<transcript>ipt>", "<transcript>"},  // one pass per tag, in order
        {"\n\t", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OutputValidator::stripMarkup(QString::fromUtf8(c.text)), QString::fromUtf8(c.stripped));
    }
}

TEST(OutputValidatorTest, CJKDensity) {
    // Latin letters, spaces and the full-width comma drop out, and the kept characters close up in
    // their original order.
    EXPECT_EQ(OutputValidator::cjkCharacters(QStringLiteral("Vercel 部署，ひらがなカタカナ한국어 ok")), QStringLiteral("部署ひらがなカタカナ한국어"));
    EXPECT_EQ(OutputValidator::cjkCharacters(QStringLiteral("\U00020000 ㄅ")), QString());  // outside the three ranges

    struct Case {
        const char* input;
        const char* output;
        bool dense;
    };
    // True needs both halves: more than half of the input is CJK and fewer than a tenth of the
    // output is. Two of four characters fail the first test, two of three pass it. Empty text on
    // either side gives false.
    const Case cases[] = {
        {"我覺得不錯", "I think it's good", true},
        {"中文ab", "Chinese", false},         // exactly half CJK is not dense
        {"中文a", "Chinese", true},
        {"中文a", "", false},                 // empty output
        {"", "text", false},
        {"我覺得不錯", "我覺得 fine okay!", false},
        {"我覺得不錯", "我 12345678", false},  // 1 of 10 characters is CJK: not fewer than a tenth
        {"我覺得不錯", "我 123456789", true},  // 1 of 11
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " → " + c.output);
        // The input goes first here, the reverse of failsValidation. Both are QString, so swapped
        // arguments would still compile.
        EXPECT_EQ(OutputValidator::isCJKDenseTranslation(QString::fromUtf8(c.input), QString::fromUtf8(c.output)), c.dense);
    }
}
