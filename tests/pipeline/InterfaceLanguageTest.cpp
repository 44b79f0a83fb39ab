/*
 * Picks the table of interface texts that goes with the speech language. UiLocalization reads the
 * speechLanguage setting, lets a resolver turn it into a locale name, and shortens that name from
 * the right until a table loads; if none does, the source texts written in the code are used. Each
 * lookup goes by the setting as it stands at that moment, so the tests change the stored value and
 * simply ask again.
 */
#include "data/UiLocalization.h"
#include "pipeline/SpeechLanguage.h"
#include "platform/UserDefaults.h"

#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace murvo {
namespace {

// The test tables under :/test-i18n: "zh", "zh-Hans" and "en", each translating only
// "設定…", each in a way no other table does.
class InterfaceLanguageTest : public ::testing::Test {
protected:
    // The order of these members matters: defaults needs the folder's path and localization needs
    // defaults, and members are built from the top down and destroyed in reverse.
    test::TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    UiLocalization localization{defaults, QStringLiteral(":/test-i18n"), interfaceLocaleForSpeechLanguage};

    void setLanguage(const char* code) { defaults.setValue(QStringLiteral("speechLanguage"), QString::fromUtf8(code)); }
};

TEST_F(InterfaceLanguageTest, LongestLocalePrefixThatHasATableWins) {
    struct Case {
        const char* speechLanguage;  // nullptr: unset
        const char* table;           // "" for the source texts
        const char* settings;
    };
    // The step to English for "de" and "xx-YY" comes from the resolver, not from the search for a
    // table: "ja" finds no table either, yet gets the source texts and not "en".
    const Case cases[] = {
        // zh-Hant-TW: no zh-Hant-TW or zh-Hant table, so zh.
        {nullptr, "zh", "設定（zh 表）"},
        {"zh-TW", "zh", "設定（zh 表）"},
        {"zh-HK", "zh", "設定（zh 表）"},
        // zh-Hans is chosen over the shorter zh.
        {"zh-CN", "zh-Hans", "设置（zh-Hans 表）"},
        {"en-GB", "en", "Settings (test)"},
        {"de", "en", "Settings (test)"},
        {"xx-YY", "en", "Settings (test)"},
        // No ja or ko table: the source texts.
        {"ja", "", "設定…"},
        {"ko", "", "設定…"},
    };
    for (const auto& c : cases) {
        if (c.speechLanguage) {
            setLanguage(c.speechLanguage);
        } else {
            // The cases share one store, so removing the value keeps the unset case independent of
            // its place in the list.
            defaults.remove(QStringLiteral("speechLanguage"));
        }
        const auto bundle = localization.bundle();
        const auto label = c.speechLanguage ? c.speechLanguage : "(unset)";
        EXPECT_EQ(bundle.name(), QString::fromUtf8(c.table)) << label;
        EXPECT_EQ(bundle.isSourceTexts(), QByteArray(c.table).isEmpty()) << label;
        EXPECT_EQ(localization.text("設定…"), QString::fromUtf8(c.settings)) << label;
    }
}

// The "en" table is chosen but lacks these texts, so the fallback works text by text and does not
// need the whole table to be missing.
TEST_F(InterfaceLanguageTest, TextMissingFromTheChosenTableIsTheSourceText) {
    setLanguage("en-US");
    ASSERT_EQ(localization.bundle().name(), "en");
    EXPECT_EQ(localization.text("結束 Murvo"), "結束 Murvo");
    EXPECT_EQ(localization.bundle().text(QStringLiteral("歷史紀錄")), "歷史紀錄");
    EXPECT_EQ(LocalizationBundle().text("設定…"), "設定…");
}

// Each step expects a different text from the one before, so a table kept from an earlier lookup
// would fail at the next line.
TEST_F(InterfaceLanguageTest, ChangeOfSpeechLanguageShowsInTheNextLookup) {
    setLanguage("zh-TW");
    EXPECT_EQ(localization.text("設定…"), "設定（zh 表）");
    setLanguage("en");
    EXPECT_EQ(localization.text("設定…"), "Settings (test)");
    setLanguage("ja");
    EXPECT_EQ(localization.text("設定…"), "設定…");
    setLanguage("zh-CN");
    EXPECT_EQ(localization.text("設定…"), "设置（zh-Hans 表）");
}

// The registered default counts while nothing is stored; a stored value then outranks it.
TEST_F(InterfaceLanguageTest, RegisteredDefaultCountsAsTheSetting) {
    defaults.registerDefaults({{QStringLiteral("speechLanguage"), QStringLiteral("en-US")}});
    EXPECT_EQ(localization.bundle().name(), "en");
    setLanguage("zh-CN");
    EXPECT_EQ(localization.bundle().name(), "zh-Hans");
}

TEST_F(InterfaceLanguageTest, TableThatCannotBeLoadedIsSkippedForAShorterName) {
    // A directory of tables where zh-Hant is damaged and zh is good.
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/test-i18n/murvo_zh.qm"), folder.path("murvo_zh.qm")));
    QFile damaged(folder.path("murvo_zh-Hant.qm"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a translation table");
    // Closing writes out the buffered bytes, so the loader meets a file that exists but does not
    // load.
    damaged.close();

    UiLocalization fromFolder(defaults, folder.path(), interfaceLocaleForSpeechLanguage);
    // zh-Hant-TW has no file and zh-Hant does not load, so the search must carry on to zh rather
    // than stop at the first file it finds.
    EXPECT_EQ(fromFolder.bundleForLocale(QStringLiteral("zh-Hant-TW")).name(), "zh");
    EXPECT_EQ(fromFolder.bundleForLocale(QStringLiteral("zh-Hant")).name(), "zh");
    EXPECT_TRUE(fromFolder.bundleForLocale(QStringLiteral("en")).isSourceTexts());
    EXPECT_TRUE(fromFolder.bundleForLocale(QStringLiteral("")).isSourceTexts());
    // With nothing but separators there is no language to look for.
    EXPECT_TRUE(fromFolder.bundleForLocale(QStringLiteral("--")).isSourceTexts());
    // Names never leave the directory.
    EXPECT_TRUE(fromFolder.bundleForLocale(QStringLiteral("../murvo_zh")).isSourceTexts());
}

TEST_F(InterfaceLanguageTest, WithoutTheSpeechLanguageRuleTheCodeIsTheLocale) {
    UiLocalization bare(defaults, QStringLiteral(":/test-i18n"));
    setLanguage("zh-CN");
    // "zh-CN" itself: no zh-CN table, so zh.
    EXPECT_EQ(bare.bundle().name(), "zh");
    // The same object now gives zh-Hans for the unchanged "zh-CN", so a new resolver takes effect
    // at the next lookup.
    bare.setInterfaceLocaleResolver(interfaceLocaleForSpeechLanguage);
    EXPECT_EQ(bare.bundle().name(), "zh-Hans");
}

}  // namespace
}  // namespace murvo
