/*
 * Pins the worked examples that PolishPrompts supplies for a polishing conversation. Two functions
 * return plain pairs of user and assistant text, chosen by the speech language or by the pair of
 * speech and output language. Two others return ready conversation turns, for Chinese codes only:
 * one needs a list instruction as well, the other depends on the code alone. Since the sets differ
 * in size and wording, the tests identify a set by its count and selected entries, or compare it
 * whole where it is short.
 */
#include "pipeline/PolishPrompts.h"

#include "Printers.h"

#include <gtest/gtest.h>

using namespace murvo;

namespace {

// Builds the expected pair from UTF-8 literals, so a whole example can be compared in one step.
PolishExample example(const char* user, const char* assistant) {
    return {QString::fromUtf8(user), QString::fromUtf8(assistant)};
}

// Reduces a conversation to its speakers in order, so one comparison checks both the number of
// turns and their alternation.
QStringList roles(const PolishMessages& messages) {
    QStringList result;
    for (const PolishMessage& m : messages) result.append(m.role);
    return result;
}

// Two pairs of user and assistant turns. Asserting equality with this list also proves that four
// messages exist before the tests read content by index, up to 3.
const QStringList kFourTurns{QStringLiteral("user"), QStringLiteral("assistant"), QStringLiteral("user"), QStringLiteral("assistant")};

}  // namespace

TEST(PolishExamplesTest, SameLanguageExamplesPerFamily) {
    const QList<PolishExample> zh = PolishPrompts::fewShotExamples(QStringLiteral("zh-TW"));
    ASSERT_EQ(zh.size(), 7);
    EXPECT_EQ(zh[0], example("<transcript>繼續你的任務</transcript>", "繼續你的任務"));
    EXPECT_EQ(zh[2], example("<transcript>太棒了吧</transcript>", "太棒了吧！"));
    // The line breaks belong to the value: an introduction, a blank line, two numbered items,
    // another blank line and a closing request that is not part of the list.
    EXPECT_EQ(zh[5].assistant, QStringLiteral("我想問你兩件事：\n\n1. 登入頁的按鈕在手機上會跑版\n2. 我們上週講的匯出功能做完了嗎？\n\n這兩個你再幫我看一下"));
    EXPECT_EQ(zh[6], example("<transcript>我在想說我們要不要把那個首頁的字就是說改大一點不對不要改大好了改成粗體就好因為現在其實有點看不清楚</transcript>",
                             "我在想我們要不要把首頁的字改成粗體就好，因為現在有點看不清楚"));
    // zh-CN has no Simplified set here, unlike in listFormatExamples and formatReminder further
    // down.
    EXPECT_EQ(PolishPrompts::fewShotExamples(QStringLiteral("zh-CN")), zh);

    // The outer parentheses keep the commas inside the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(PolishPrompts::fewShotExamples(QStringLiteral("ja")),
              (QList<PolishExample>{example("<transcript>タスクを続けて</transcript>", "タスクを続けて"),
                                    example("<transcript>えーとあのこの設定をなんかこう変えたいんだけどあ違うつまりショートカットキーの設定を変更したいんです</transcript>",
                                            "ショートカットキーの設定を変更したいです。")}));
    EXPECT_EQ(PolishPrompts::fewShotExamples(QStringLiteral("ko")),
              (QList<PolishExample>{example("<transcript>작업 계속해</transcript>", "작업 계속해"),
                                    example("<transcript>음 그러니까 이 설정을 좀 바꾸고 싶은데 아 아니 다시 말하면 단축키 설정을 변경하고 싶어요</transcript>",
                                            "단축키 설정을 변경하고 싶어요.")}));
    // pt-BR belongs to none of the zh, ja and ko families, so it receives the English examples.
    EXPECT_EQ(PolishPrompts::fewShotExamples(QStringLiteral("pt-BR")),
              (QList<PolishExample>{example("<transcript>continue your task</transcript>", "Continue your task."),
                                    example("<transcript>I want to check um like which one I should use sorry let me start over when I was "
                                            "setting up the hotkey I pressed F2 and nothing happened why is that</transcript>",
                                            "When I was setting up the hotkey, I pressed F2 and nothing happened. Why is that?")}));
}

TEST(PolishExamplesTest, TranslationExamplesByLanguagePair) {
    struct Case {
        const char* speech;
        // std::nullopt means that no output language is set, which gives the speech language's own
        // examples.
        std::optional<QString> output;
        // The count alone does not identify a set, as several have two entries; together with the
        // last example it does.
        qsizetype count;
        PolishExample last;
    };
    const PolishExample zhLast = example(
        "<transcript>我在想說我們要不要把那個首頁的字就是說改大一點不對不要改大好了改成粗體就好因為現在其實有點看不清楚</transcript>",
        "我在想我們要不要把首頁的字改成粗體就好，因為現在有點看不清楚");
    const PolishExample otherLast = example(
        "<transcript>I want to check um like which one I should use sorry let me start over when I was setting up the hotkey I pressed F2 "
        "and nothing happened why is that</transcript>",
        "When I was setting up the hotkey, I pressed F2 and nothing happened. Why is that?");
    // Pairs are looked up by language part, so zh-HK speech with ja output finds the three zh to
    // ja examples. When both parts are equal, as for zh-TW and zh-CN, or the pair has no set, as
    // for zh-TW and de, the seven zh examples come back. No row expects an empty list.
    const Case cases[] = {
        {"zh-TW", std::nullopt, 7, zhLast},
        {"zh-TW", QStringLiteral("zh-CN"), 7, zhLast},  // same language part: not a translation
        {"zh-TW", QStringLiteral("en-US"), 4,
         example("<transcript>我想確定一下我現在應該要用哪一個對不起重新說我現在在設定快捷鍵的時候我發現我按F2它畫面沒有反應是為什麼</transcript>",
                 "When I was setting up the hotkey, I noticed pressing F2 didn't trigger any response. Why?")},
        {"zh-HK", QStringLiteral("ja"), 3, example("<transcript>我覺得這個方案還不錯可以試試看</transcript>", "この案は良さそうですので、試してみましょう。")},
        {"zh-CN", QStringLiteral("ko"), 3, example("<transcript>我覺得這個方案還不錯可以試試看</transcript>", "이 안이 괜찮아 보이니 한번 시도해 봅시다.")},
        {"en-US", QStringLiteral("zh-TW"), 3,
         example("<transcript>I think this approach looks pretty good let's give it a try</transcript>", "我覺得這個方案還不錯，可以試試看。")},
        {"en-GB", QStringLiteral("ja"), 2, example("<transcript>that's awesome</transcript>", "素晴らしいですね！")},
        {"en", QStringLiteral("ko"), 2, example("<transcript>that's awesome</transcript>", "훌륭하네요!")},
        {"ja", QStringLiteral("en-GB"), 2, example("<transcript>素晴らしいですね</transcript>", "That's wonderful!")},
        {"ko", QStringLiteral("en-US"), 2, example("<transcript>훌륭하네요</transcript>", "That's wonderful!")},
        // Pairs without examples fall back to the speech language's own examples.
        {"de", QStringLiteral("zh"), 2, otherLast},
        {"fr-CA", QStringLiteral("en-US"), 2, otherLast},  // "en" pairs mean the language part "en" itself
        {"ja", QStringLiteral("ko"), 2,
         example("<transcript>えーとあのこの設定をなんかこう変えたいんだけどあ違うつまりショートカットキーの設定を変更したいんです</transcript>",
                 "ショートカットキーの設定を変更したいです。")},
        {"zh-TW", QStringLiteral("de"), 7, zhLast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.speech) + " → " + c.output.value_or(QStringLiteral("none")).toStdString());
        const QList<PolishExample> examples = PolishPrompts::translationExamples(QString::fromUtf8(c.speech), c.output);
        // Fatal, because back() must not be called on an empty list.
        ASSERT_EQ(examples.size(), c.count);
        EXPECT_EQ(examples.back(), c.last);
    }
    // The table compares last entries only; this fixes the first entry of the zh to en set, here
    // reached with the bare code en.
    EXPECT_EQ(PolishPrompts::translationExamples(QStringLiteral("zh-TW"), QStringLiteral("en")).front(),
              example("<transcript>幫我查一下這個資料</transcript>", "Help me check this information."));
}

// Two conditions must hold together: a Chinese language code, and instructions that contain 條列 or
// 条列. Otherwise the list is empty, so there is nothing to add to the conversation.
TEST(PolishExamplesTest, ListFormatExamplesOnlyForChineseListInstructions) {
    const PolishMessages traditional = PolishPrompts::listFormatExamples(QStringLiteral("zh-TW"), QStringLiteral("請用條列整理"));
    ASSERT_EQ(roles(traditional), kFourTurns);
    EXPECT_EQ(traditional[0].content,
              QStringLiteral("<transcript>報表頁那邊可以匯出PDF嗎然後篩選的條件能不能記住就是說下次打開還在那這是第一件事情喔那第二件事情就是說手機版會不會跑版也要檢查一下</transcript>"));
    EXPECT_EQ(traditional[1].content, QStringLiteral("1. 報表頁可以匯出 PDF 嗎？篩選條件能不能記住，下次打開還在？\n2. 手機版會不會跑版也要檢查一下"));
    // The speaker's general remark is no list item, so it stays as its own paragraph below the
    // list.
    EXPECT_EQ(traditional[3].content,
              QStringLiteral("1. 我剛才在設定頁換頭像，發現上傳按鈕按了沒反應\n2. 改完暱稱之後側邊欄還是顯示舊的，要重新整理才會變\n\n感覺有些問題要處理一下"));

    const PolishMessages simplified = PolishPrompts::listFormatExamples(QStringLiteral("zh-CN"), QStringLiteral("条列"));
    ASSERT_EQ(roles(simplified), kFourTurns);
    EXPECT_EQ(simplified[3].content,
              QStringLiteral("1. 我刚才在设定页换头像，发现上传按钮按了没反应\n2. 改完昵称之后侧边栏还是显示旧的，要重新整理才会变\n\n感觉有些问题要处理一下"));

    // The instruction is in the Simplified spelling, yet the examples are Traditional: either
    // spelling switches them on, and the language code alone picks the script.
    EXPECT_EQ(PolishPrompts::listFormatExamples(QStringLiteral("zh-HK"), QStringLiteral("条列")), traditional);  // only zh-CN is Simplified
    EXPECT_EQ(PolishPrompts::listFormatExamples(QStringLiteral("zh"), QStringLiteral("條列")), traditional);
    // Here the word fits but the language does not; in the next check the language fits but 列表 is
    // not the word looked for.
    EXPECT_TRUE(PolishPrompts::listFormatExamples(QStringLiteral("ja"), QStringLiteral("條列")).isEmpty());
    EXPECT_TRUE(PolishPrompts::listFormatExamples(QStringLiteral("zh-TW"), QStringLiteral("用列表")).isEmpty());
    EXPECT_TRUE(PolishPrompts::listFormatExamples(QStringLiteral("en-US"), QStringLiteral("條列")).isEmpty());
}

// This function takes no instructions. Its first two turns are a worked example, the third is the
// reminder in the user's role, and the fourth is the assistant's promise to follow it.
TEST(PolishExamplesTest, FormatReminderForChineseOnly) {
    const PolishMessages traditional = PolishPrompts::formatReminder(QStringLiteral("zh-TW"));
    ASSERT_EQ(roles(traditional), kFourTurns);
    // Nearly the first transcript of listFormatExamples, but the ending differs, so the two
    // expected texts cannot be shared.
    EXPECT_EQ(traditional[0].content,
              QStringLiteral("<transcript>報表頁那邊可以匯出PDF嗎然後篩選的條件能不能記住就是說下次打開還在那這是第一件事情喔那第二件事情就是說手機版會不會跑版你也幫我看一下</transcript>"));
    EXPECT_EQ(traditional[1].content, QStringLiteral("1. 報表頁可以匯出 PDF 嗎？篩選條件能不能記住，下次打開還在？\n2. 手機版會不會跑版，你也幫我看一下"));
    const QStringList reminder = traditional[2].content.split(QLatin1Char('\n'));
    // One heading and four numbered rules. A trailing line break would add a sixth, empty entry,
    // so the size also shows that the text ends with rule 4.
    ASSERT_EQ(reminder.size(), 5);
    EXPECT_EQ(reminder[0], QStringLiteral("格式提醒（最重要，輸出前最後確認）："));
    EXPECT_EQ(reminder[4], QStringLiteral("4. 帶意思的字照留，原文每一句都要在輸出裡找得到落點"));
    EXPECT_EQ(traditional[3].content, QStringLiteral("了解，多件事我一定用 1. 2. 3. 條列，一件事維持段落，並刪掉口頭禪。"));

    const PolishMessages simplified = PolishPrompts::formatReminder(QStringLiteral("zh-CN"));
    ASSERT_EQ(roles(simplified), kFourTurns);
    // The prefix runs into the first rule, which fixes the Simplified script and the break after
    // the heading; the rest of the text is not compared.
    EXPECT_TRUE(simplified[2].content.startsWith(QStringLiteral("格式提醒（最重要，输出前最后确认）：\n1. 这段话如果交代了两件以上彼此独立的事")));
    EXPECT_EQ(simplified[3].content, QStringLiteral("了解，多件事我一定用 1. 2. 3. 条列，一件事维持段落，并删掉口头禅。"));

    EXPECT_EQ(PolishPrompts::formatReminder(QStringLiteral("zh-HK")), traditional);
    // Other languages get no reminder at all, not one in English.
    EXPECT_TRUE(PolishPrompts::formatReminder(QStringLiteral("ja")).isEmpty());
    EXPECT_TRUE(PolishPrompts::formatReminder(QStringLiteral("en-US")).isEmpty());
}
