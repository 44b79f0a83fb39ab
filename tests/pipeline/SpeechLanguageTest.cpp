/*
 * Checks how a speech language is found: in the fixed table, by a stored code, from the system's
 * locale, and onward to the interface language. Lookup and system matching both fall back from a
 * close match to the first entry of the same language, so the table's order decides results as
 * well as display. They part when nothing fits: lookup echoes the code, while system matching
 * picks English or, with the legacy pin, Japanese.
 */
#include "pipeline/SpeechLanguage.h"

#include <QSet>

#include <gtest/gtest.h>

namespace murvo {
namespace {

// Adding or removing a language changes both counts here. The checks at the front, at index 8 and
// at the back catch a reordering, which could also change what a code without a region resolves
// to.
TEST(SpeechLanguageTest, TableHasSixtyThreeDistinctCodesInDisplayOrder) {
    const auto& all = SpeechLanguage::all();
    ASSERT_EQ(all.size(), 63u);
    QSet<QString> codes;
    for (const auto& language : all) {
        EXPECT_FALSE(language.nativeName.isEmpty()) << language.localeCode.toStdString();
        codes.insert(language.localeCode);
    }
    // A set drops repeats, so 63 remaining codes mean that none occurs twice.
    EXPECT_EQ(codes.size(), 63);
    EXPECT_EQ(all.front(), (SpeechLanguage{"zh-TW", "繁體中文（台灣）"}));
    EXPECT_EQ(all[8], (SpeechLanguage{"es-419", "Español (Latinoamérica)"}));
    EXPECT_EQ(all.back(), (SpeechLanguage{"cy", "Cymraeg"}));
}

TEST(SpeechLanguageTest, LookupFindsExactThenSameLanguageThenEchoesTheCode) {
    struct Case {
        const char* code;
        const char* expectedCode;
        const char* expectedName;
    };
    // Case matters at both steps: "ZH-TW" misses the exact entry, and its language part "ZH"
    // misses the Chinese entries too, so the code comes back unchanged as both code and name.
    const Case cases[] = {
        {"zh-TW", "zh-TW", "繁體中文（台灣）"},
        {"zh-CN", "zh-CN", "简体中文"},
        {"es-419", "es-419", "Español (Latinoamérica)"},
        {"ko", "ko", "한국어"},
        // A language with regions resolves to its first entry in table order.
        {"en", "en-US", "English (US)"},
        {"es", "es-ES", "Español (España)"},
        {"pt", "pt-BR", "Português (Brasil)"},
        {"fr", "fr-FR", "Français (France)"},
        // Regional codes the table lacks resolve through their language part.
        {"en-AU", "en-US", "English (US)"},
        {"es-MX", "es-ES", "Español (España)"},
        {"zh-SG", "zh-TW", "繁體中文（台灣）"},
        {"ja-JP", "ja", "日本語"},
        {"de-AT", "de", "Deutsch"},
        // Unknown languages (and case differences) give an entry made of the code itself.
        {"xx", "xx", "xx"},
        {"tlh-QO", "tlh-QO", "tlh-QO"},
        {"ZH-TW", "ZH-TW", "ZH-TW"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const auto found = SpeechLanguage::lookup(QString::fromUtf8(c.code));
        EXPECT_EQ(found.localeCode, QString::fromUtf8(c.expectedCode)) << c.code;
        EXPECT_EQ(found.nativeName, QString::fromUtf8(c.expectedName)) << c.code;
    }
}

// Works on the code as given, without resolving it first. "zh-SG" therefore gives plain "zh-Hant",
// with no region added.
TEST(SpeechLanguageTest, InterfaceLocaleOfCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"zh-TW", "zh-Hant-TW"}, {"zh-HK", "zh-Hant-HK"}, {"zh-CN", "zh-Hans"}, {"ja", "ja"},
        {"ko", "ko"},            {"zh-SG", "zh-Hant"},    {"zh", "zh-Hant"},    {"zh-MO", "zh-Hant"},
        {"en-GB", "en"},         {"en-US", "en"},         {"de", "en"},         {"es-419", "en"},
        // Only the exact codes of Japanese and Korean have their own interface.
        {"ja-JP", "en"},         {"ko-KR", "en"},         {"xx", "en"},         {"", "en"},
    };
    for (const auto& [code, locale] : cases) {
        EXPECT_EQ(SpeechLanguage::interfaceLocale(QString::fromUtf8(code)), QString::fromUtf8(locale)) << code;
    }
}

// The setting is looked up first and the entry found is then mapped, so "ja-JP" becomes "ja" and
// keeps the Japanese interface, where the bare mapping above gives "en". "zhx" has no entry and is
// echoed; its "zh" beginning is enough for "zh-Hant".
TEST(SpeechLanguageTest, InterfaceLocaleOfASettingGoesThroughTheTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"zh-TW", "zh-Hant-TW"}, {"zh", "zh-Hant-TW"}, {"zh-SG", "zh-Hant-TW"}, {"zh-CN", "zh-Hans"},
        {"ja-JP", "ja"},         {"ko-KR", "ko"},      {"en-GB", "en"},         {"zhx", "zh-Hant"},
        {"xx", "en"},
    };
    for (const auto& [code, locale] : cases) {
        EXPECT_EQ(interfaceLocaleForSpeechLanguage(QString::fromUtf8(code)), QString::fromUtf8(locale)) << code;
    }
}

TEST(SpeechLanguageTest, MatchSystemLocaleByRule) {
    using Opt = std::optional<QString>;
    const Opt none;
    struct Case {
        // Absent and empty mean the same. With no language named the region can still decide: "TW"
        // alone gives "zh-TW".
        Opt language;
        Opt region;
        // Uses an underscore where the table has a hyphen, as in "fr_CA" for "fr-CA", and may
        // carry a script, as in "zh-Hant_TW".
        const char* identifier;
        // Set for existing installs. It switches off the rule that turns English in TW, HK or MO
        // into Chinese, and makes the last resort Japanese instead of English.
        bool legacyPin;
        const char* expected;
    };
    const Case cases[] = {
        // English desktops in Chinese-speaking regions start new users in Chinese...
        {"en", "TW", "en_TW", false, "zh-TW"},
        {"en", "HK", "en_HK", false, "zh-HK"},
        {"en", "MO", "en_MO", false, "zh-HK"},
        // ...but the pin for existing installs keeps them English (first "en" entry).
        {"en", "TW", "en_TW", true, "en-US"},
        {"en", "HK", "en_HK", true, "en-US"},
        // Exact identifier, then language and region, then language alone.
        {"pt", "PT", "pt_PT", false, "pt-PT"},
        {"zh", "TW", "zh-Hant_TW", false, "zh-TW"},
        {"zh", "CN", "zh-Hans_CN", true, "zh-CN"},
        {"es", "MX", "es_MX", false, "es-ES"},
        {"fr", "CA", "fr_CA", false, "fr-CA"},
        {"en", "GB", "en_GB", false, "en-GB"},
        {"en", "AU", "en_AU", false, "en-US"},
        {"de", "CH", "de_CH", true, "de"},
        {"ja", "JP", "ja_JP", false, "ja"},
        {"ja", none, "ja", false, "ja"},
        // No language named: English for new installs, Japanese for the pin.
        {none, none, "", false, "en-US"},
        {none, none, "", true, "ja"},
        {none, "TW", "", false, "zh-TW"},
        // A language no entry has.
        {"tlh", none, "tlh", false, "en-US"},
        {"tlh", none, "tlh", true, "ja"},
        // An empty text counts as absent.
        {"", "", "", false, "en-US"},
    };
    for (const auto& c : cases) {
        const auto found = SpeechLanguage::matchSystemLocale(c.language, c.region, QString::fromUtf8(c.identifier),
                                                             c.legacyPin);
        EXPECT_EQ(found.localeCode, QString::fromUtf8(c.expected))
            << c.identifier << " legacyPin=" << c.legacyPin << " region=" << c.region.value_or("-").toStdString();
    }
}

// Runs the same rules from a real QLocale. Only two rows differ by the pin: "en_HK", through the
// rule for Chinese-speaking regions, and "C", which ends at the last resort.
TEST(SpeechLanguageTest, SystemDefaultForLocales) {
    struct Case {
        const char* locale;
        const char* newInstall;
        const char* legacyPin;
    };
    const Case cases[] = {
        {"zh_TW", "zh-TW", "zh-TW"},  {"zh_HK", "zh-HK", "zh-HK"}, {"zh_CN", "zh-CN", "zh-CN"},
        {"zh_SG", "zh-TW", "zh-TW"},  {"en_US", "en-US", "en-US"}, {"en_GB", "en-GB", "en-GB"},
        {"en_HK", "zh-HK", "en-US"},  {"pt_PT", "pt-PT", "pt-PT"}, {"pt_BR", "pt-BR", "pt-BR"},
        {"es_MX", "es-ES", "es-ES"},  {"fr_CA", "fr-CA", "fr-CA"}, {"de_DE", "de", "de"},
        {"ja_JP", "ja", "ja"},        {"ko_KR", "ko", "ko"},       {"sv_SE", "sv", "sv"},
        {"C", "en-US", "ja"},
    };
    for (const auto& c : cases) {
        const QLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(SpeechLanguage::matchLocale(locale, false).localeCode, QString::fromUtf8(c.newInstall)) << c.locale;
        EXPECT_EQ(SpeechLanguage::matchLocale(locale, true).localeCode, QString::fromUtf8(c.legacyPin)) << c.locale;
    }
    // The system's own locale always resolves to an entry of the table.
    const auto current = SpeechLanguage::systemDefault(false);
    // The answer depends on the machine running the test, so only membership is checked. Equality
    // covers code and name, so an entry made up from an unknown code would fail.
    EXPECT_NE(std::find(SpeechLanguage::all().begin(), SpeechLanguage::all().end(), current),
              SpeechLanguage::all().end());
}

TEST(SpeechLanguageTest, EqualityAndHashUseBothFields) {
    const SpeechLanguage a{"en-US", "English (US)"};
    const SpeechLanguage sameCodeOtherName{"en-US", "English"};
    EXPECT_NE(a, sameCodeOtherName);
    // lookup("en") returns "en-US" with "English (US)", which equals the first element, so three
    // values leave two in the set.
    QSet<SpeechLanguage> set{a, sameCodeOtherName, SpeechLanguage::lookup("en")};
    EXPECT_EQ(set.size(), 2);
    EXPECT_EQ(a.id(), "en-US");
}

}  // namespace
}  // namespace murvo
