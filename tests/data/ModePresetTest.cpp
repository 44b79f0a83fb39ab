/*
 * Pins the catalogue of mode templates: their order, raw values, texts, icons, bindings and
 * instruction texts. Titles and summaries double as lookup keys, so the tests read them once
 * through an empty bundle, which gives back the key, and once through a test translation table.
 * Instruction texts are checked by shape, with line and character counts and a few exact passages,
 * so editing one means updating its numbers here.
 */
#include "data/ModePreset.h"
#include "data/UiLocalization.h"
#include "platform/UserDefaults.h"
#include "TestSupport.h"

#include <QSet>

#include <gtest/gtest.h>

namespace murvo {
namespace {

using App = ModePreset::AppBindingTemplate;

TEST(ModePresetTest, catalogueInOrderWithEveryTemplatesContent) {
    struct Row {
        ModePreset preset;
        const char* rawValue;
        const char* title;
        const char* summary;
        const char* icon;
        std::optional<QString> outputLanguage;
        std::vector<App> apps;
        std::vector<QString> sites;
    };
    const Row rows[] = {
        {ModePreset::formalEmail, "formalEmail", "正式郵件", "商務信件格式", "envelope", std::nullopt, {},
         {QStringLiteral("mail.google.com")}},
        {ModePreset::casualChat, "casualChat", "隨性聊天", "口語化輕鬆語氣", "bubble.left.and.bubble.right", std::nullopt,
         {{QStringLiteral("org.telegram.desktop"), QStringLiteral("Telegram")}}, {}},
        {ModePreset::bulletNotes, "bulletNotes", "條列筆記", "條列式重點整理", "list.bullet.rectangle", std::nullopt, {}, {}},
        {ModePreset::codeReview, "codeReview", "Vibe Coding", "對 AI 程式助理下指令",
         "chevron.left.forwardslash.chevron.right", std::nullopt,
         {{QStringLiteral("dev.warp.Warp"), QStringLiteral("Warp")},
          {QStringLiteral("com.mitchellh.ghostty"), QStringLiteral("Ghostty")}},
         {}},
        {ModePreset::translateEnglish, "translateEnglish", "翻譯為英文", "自然流暢英文翻譯", "globe",
         QStringLiteral("en-US"), {}, {}},
    };
    const auto& cases = ModePreset::allCases();
    // This has to stop the test on a mismatch, because the loop below uses the same index for both
    // lists and would run past the end of rows.
    ASSERT_EQ(cases.size(), std::size(rows));
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& row = rows[i];
        const ModePreset preset = cases[i];
        SCOPED_TRACE(row.rawValue);
        EXPECT_EQ(preset, row.preset);
        EXPECT_EQ(preset.rawValue(), QLatin1String(row.rawValue));
        EXPECT_EQ(preset.id(), QLatin1String(row.rawValue));
        // The keys are C strings, so their contents are compared and not their addresses.
        EXPECT_STREQ(preset.titleKey(), row.title);
        EXPECT_STREQ(preset.summaryKey(), row.summary);
        EXPECT_EQ(preset.title(LocalizationBundle()), QString::fromUtf8(row.title));
        EXPECT_EQ(preset.summary(LocalizationBundle()), QString::fromUtf8(row.summary));
        EXPECT_EQ(preset.iconName(), QLatin1String(row.icon));
        EXPECT_EQ(preset.outputLanguage(), row.outputLanguage);
        EXPECT_EQ(preset.appBindings(), row.apps);
        EXPECT_EQ(preset.urlBindings(), row.sites);
    }
}

TEST(ModePresetTest, onlyTheExactRawValuesNameATemplate) {
    for (ModePreset preset : ModePreset::allCases()) {
        auto found = ModePreset::fromRawValue(preset.rawValue());
        ASSERT_TRUE(found) << preset.rawValue().toStdString();
        EXPECT_EQ(*found, preset);
    }
    // Near misses of a real raw value: other letter case, a trailing space, an empty text, a
    // displayed title and a shortened name. None of them may be trimmed, folded or completed into
    // a match.
    for (const char* text : {"FormalEmail", "formalemail", "formalEmail ", "", "正式郵件", "translate"}) {
        EXPECT_FALSE(ModePreset::fromRawValue(QString::fromUtf8(text))) << text;
    }
    // A set keeps equal elements once, so a size of five shows that the templates differ from one
    // another under hashing and equality.
    QSet<ModePreset> set(ModePreset::allCases().begin(), ModePreset::allCases().end());
    EXPECT_EQ(set.size(), 5);
}

TEST(ModePresetTest, instructionTextsHaveTheirLinesAndCharacters) {
    struct Row {
        ModePreset preset;
        int lines;
        int characters;
        bool emptySecondLine;
        const char* firstLine;
    };
    const Row rows[] = {
        {ModePreset::formalEmail, 7, 246, false, "商務信件格式。排版規則："},
        {ModePreset::casualChat, 7, 288, true,
         "把我口述的話整理成 LINE / 訊息文字。你是在整理我講的話，不是在替我回訊息、也不是在扮演我。"},
        {ModePreset::bulletNotes, 6, 298, true, "把口述的想法整理成 Markdown 筆記，貼進 Notion 直接可用。"},
        {ModePreset::codeReview, 6, 320, true,
         "把我口述的話整理成要貼給 AI 程式助理（Claude Code、Codex、Cursor 這類）的指令。"},
        {ModePreset::translateEnglish, 1, 66, false,
         "將內容翻譯為英文輸出。保持原意，使用自然流暢的英文表達。不用 em dash 或 en dash，補充說明改用逗號、括號或另起一句。"},
    };
    for (const auto& row : rows) {
        const QString text = row.preset.customInstructions();
        SCOPED_TRACE(row.preset.rawValue().toStdString());
        // Splitting yields one part more than there are line feeds, so the single-line
        // translateEnglish text gives 1. A line feed at the very end would add an empty last part,
        // which the check on lines.back() catches.
        const QStringList lines = text.split(QLatin1Char('\n'));
        EXPECT_EQ(lines.size(), row.lines);
        // Every character here is one code point, so the length is the character count.
        EXPECT_EQ(text.size(), row.characters);
        EXPECT_EQ(lines.front(), QString::fromUtf8(row.firstLine));
        EXPECT_FALSE(lines.back().isEmpty());
        // A carriage return would survive the split at the end of its line and add to the
        // character count.
        EXPECT_FALSE(text.contains(QLatin1Char('\r')));
        for (int i = 0; i < lines.size(); ++i) {
            // Works in both directions: where emptySecondLine is set, index 1 must be empty, and
            // every other line must have text. The message counts lines from 1.
            EXPECT_EQ(lines[i].isEmpty(), row.emptySecondLine && i == 1) << "line " << i + 1;
        }
    }
    // Backquotes are part of the text.
    EXPECT_TRUE(ModePreset(ModePreset::bulletNotes).customInstructions().contains(QStringLiteral("`CLAUDE.md`")));
    EXPECT_TRUE(ModePreset(ModePreset::codeReview).customInstructions().contains(QStringLiteral("（如 `useState`）")));
    // The table pins only the first line, so this also fixes how the text ends.
    EXPECT_TRUE(ModePreset(ModePreset::formalEmail)
                    .customInstructions()
                    .endsWith(QStringLiteral("不要改寫成公文體、不要添加原話沒有的客套或內容。")));
}

TEST(ModePresetTest, titlesAndSummariesFollowTheInterfaceLanguage) {
    test::TempFolder folder;
    UserDefaults defaults(folder.path(QStringLiteral("defaults.json")));
    UiLocalization localization(defaults, QStringLiteral(":/data-test-i18n"));
    const ModePreset mail = ModePreset::formalEmail;

    // The interface language is taken from the speechLanguage setting, so it is stored before the
    // bundle is asked for.
    defaults.setValue(QStringLiteral("speechLanguage"), QStringLiteral("en-US"));
    EXPECT_EQ(mail.title(localization.bundle()), QStringLiteral("Formal mail (test)"));
    EXPECT_EQ(mail.summary(localization.bundle()), QStringLiteral("Business letters (test)"));
    // A text the table lacks shows as its key; instructions are never localised.
    EXPECT_EQ(ModePreset(ModePreset::casualChat).title(localization.bundle()), QStringLiteral("隨性聊天"));

    // The same localization object must follow the changed setting, so the bundle is fetched again
    // instead of being kept from the English checks.
    defaults.setValue(QStringLiteral("speechLanguage"), QStringLiteral("zh-TW"));
    EXPECT_EQ(mail.title(localization.bundle()), QStringLiteral("正式郵件"));
}

}  // namespace
}  // namespace murvo
