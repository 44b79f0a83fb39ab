/*
 * Holds the catalogue of ready-made modes as constant text and hands it out as strings. Each
 * ModePreset carries only its case; the text accessors use that case to pick a row of one static
 * table. Titles and summaries go through a localisation bundle, while instructions, icons and raw
 * values come out as written. Output language and bindings are not in the table but chosen by case
 * in their own methods, so a new template has to be considered there as well.
 */
#include "data/ModePreset.h"

namespace murvo {

namespace {

// rawValue and icon are decoded as Latin-1 and must stay ASCII; instructions are decoded as UTF-8.
// title and summary are lookup keys, so rewording one here also changes the key passed to the
// bundle.
struct PresetInfo {
    const char* rawValue;
    const char* title;
    const char* summary;
    const char* icon;
    const char* instructions;
};

// Instruction texts: lines joined by single line feeds, stored exactly as written.
constexpr char kFormalEmailInstructions[] =
    "商務信件格式。排版規則：\n"
    "1. 招呼語獨立一行（如「Hi Marek，」），後面空一行\n"
    "2. 正文每個主題分段，段落間空一行\n"
    "3. 交代多個事項或問題時用條列（1. 2. 3.），每項精簡\n"
    "4. 結尾敬語獨立一行（如「謝謝」「Best regards」）\n"
    "標點規則：中文使用全形標點（，。、；：「」），中英混排時英文單字前後加半形空格。\n"
    "語氣規則：「你」一律改為「您」。保留說話者原本的招呼語（Hi、Hello、嗨）不要替換。語句通順專業即可，不要改寫成公文體、不要添加原話沒有的客套或內容。";

constexpr char kCasualChatInstructions[] =
    "把我口述的話整理成 LINE / 訊息文字。你是在整理我講的話，不是在替我回訊息、也不是在扮演我。\n"
    "\n"
    "1. 保留我的用詞和語氣強度：不加我沒講的語助詞（吧、呢、喔、～），也不刪我講的語助詞和程度詞（太、蠻、有點、不太）。「太專業了」就是「太專業了」不是「太專業了吧」；「看不太懂」就是「看不太懂」不是「看不懂」\n"
    "2. 口語詞照留（欸、啊、哈哈、對啊、勒、嘛、真假），不要修成書面語\n"
    "3. 只修真正的辨識錯字和標點；不改寫句構、不精簡內容，訊息本來就短，砍字會變成另一句話\n"
    "4. 人名、暱稱、公司名、專有名詞保持原樣，不確定就照原文\n"
    "5. 簡短訊息句尾不加句號；疑問語氣才加問號";

constexpr char kBulletNotesInstructions[] =
    "把口述的想法整理成 Markdown 筆記，貼進 Notion 直接可用。\n"
    "\n"
    "1. 結構：多個要點用 - 條列；有順序的步驟用 1. 2. 3.；單一段想法維持段落。內容長且有明確主題轉換時可用 ## 小標分段，短筆記不硬加標題\n"
    "2. 待辦事項用 - [ ] 開頭（「要記得做 X」「待辦：X」這類）\n"
    "3. 技術術語保留英文原文；backtick 只用在真正的程式碼識別符：檔名、函式或變數名、指令（如 `CLAUDE.md`、`useState`、`npm run dev`），一般英文詞、產品名、概念詞不包\n"
    "4. 精簡口語贅詞、修辨識錯字，但保留所有實質內容，不腦補、不擴寫、不加我沒講的結論";

constexpr char kCodeReviewInstructions[] =
    "把我口述的話整理成要貼給 AI 程式助理（Claude Code、Codex、Cursor 這類）的指令。\n"
    "\n"
    "1. 技術術語保留英文原文；backtick 只用在真正的程式碼識別符：檔名（如 `CLAUDE.md`）、函式或變數名（如 `useState`）、指令或 CLI 名（如 `npm run dev`）。一般英文詞、產品名、概念詞保持裸英文，不加 backtick、也不加引號\n"
    "2. 我交代好幾件事或問好幾個問題時，用有序條列（1. 2. 3.），每項精簡；純推理、抱怨或邊想邊說維持段落\n"
    "3. 語氣直接，不加鋪陳、不加解釋、不替我補我沒講的結論\n"
    "4. 聽不懂的詞（可能是專案名、檔名、被辨識錯的英文）沒把握就照原樣保留，不得刪除";

// The target language is stated here in the prompt and again as a code in outputLanguage(); change
// both together.
constexpr char kTranslateEnglishInstructions[] =
    "將內容翻譯為英文輸出。保持原意，使用自然流暢的英文表達。不用 em dash 或 en dash，補充說明改用逗號、括號或另起一句。";

// Uses the enum value as the row index, so rows must keep the order of Case: bulletNotes is 2 and
// reads the third row. There is no range check, and a case without a row would read past the
// table.
const PresetInfo& info(ModePreset::Case c) {
    static const PresetInfo table[] = {
        {"formalEmail", "正式郵件", "商務信件格式", "envelope", kFormalEmailInstructions},
        {"casualChat", "隨性聊天", "口語化輕鬆語氣", "bubble.left.and.bubble.right", kCasualChatInstructions},
        {"bulletNotes", "條列筆記", "條列式重點整理", "list.bullet.rectangle", kBulletNotesInstructions},
        {"codeReview", "Vibe Coding", "對 AI 程式助理下指令", "chevron.left.forwardslash.chevron.right",
         kCodeReviewInstructions},
        {"translateEnglish", "翻譯為英文", "自然流暢英文翻譯", "globe", kTranslateEnglishInstructions},
    };
    return table[c];
}

}  // namespace

// Lists the cases by hand with a fixed size; fromRawValue() finds only what is listed here.
const std::array<ModePreset, 5>& ModePreset::allCases() {
    static const std::array<ModePreset, 5> cases{formalEmail, casualChat, bulletNotes, codeReview, translateEnglish};
    return cases;
}

// Compares each case's raw value in turn; "FormalEmail" or an unknown name gives none.
std::optional<ModePreset> ModePreset::fromRawValue(const QString& rawValue) {
    for (ModePreset preset : allCases()) {
        if (preset.rawValue() == rawValue) return preset;
    }
    return std::nullopt;
}

QString ModePreset::rawValue() const { return QString::fromLatin1(info(case_).rawValue); }

// The pointer refers to a string literal, so it stays valid for the whole run and must not be
// freed.
const char* ModePreset::titleKey() const { return info(case_).title; }
const char* ModePreset::summaryKey() const { return info(case_).summary; }
// Asks for the interface bundle on each call and keeps no translated text.
QString ModePreset::title() const { return title(uiLocalizationBundle()); }
QString ModePreset::title(const LocalizationBundle& bundle) const { return bundle.text(titleKey()); }
QString ModePreset::summary() const { return summary(uiLocalizationBundle()); }
QString ModePreset::summary(const LocalizationBundle& bundle) const { return bundle.text(summaryKey()); }

QString ModePreset::iconName() const { return QString::fromLatin1(info(case_).icon); }
QString ModePreset::customInstructions() const { return QString::fromUtf8(info(case_).instructions); }

std::optional<QString> ModePreset::outputLanguage() const {
    if (case_ == translateEnglish) return QStringLiteral("en-US");
    return std::nullopt;
}

std::vector<ModePreset::AppBindingTemplate> ModePreset::appBindings() const {
    // Chat and terminal applications that exist for Linux, by their desktop-file ids. The
    // chat and terminal applications of the other platform that have no Linux build have
    // no counterpart here.
    switch (case_) {
    case casualChat:
        return {{QStringLiteral("org.telegram.desktop"), QStringLiteral("Telegram")}};
    case codeReview:
        return {{QStringLiteral("dev.warp.Warp"), QStringLiteral("Warp")},
                {QStringLiteral("com.mitchellh.ghostty"), QStringLiteral("Ghostty")}};
    // A new case lands here and gets no applications, without a compile error.
    default:
        return {};
    }
}

std::vector<QString> ModePreset::urlBindings() const {
    // By the matching rule in ModeResolver, this pattern covers mail.google.com and hosts below
    // it, but not google.com.
    if (case_ == formalEmail) return {QStringLiteral("mail.google.com")};
    return {};
}

}  // namespace murvo
