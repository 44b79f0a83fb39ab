/*
 * Turns a language code or a system locale into one entry of a fixed table of dictation languages,
 * and turns such a code into the locale of an interface translation. Both routes search the table
 * for an exact code first and for the language part second, so table order decides which regional
 * variant wins. System locales enter through matchLocale(), which splits them into parts for
 * matchSystemLocale(). The only shared state is the table, built on first use and constant
 * afterwards.
 */
#include "pipeline/SpeechLanguage.h"

#include <QLocale>

namespace murvo {

namespace {

SpeechLanguage entry(const char* code, const char* name) {
    return SpeechLanguage{QString::fromUtf8(code), QString::fromUtf8(name)};
}

// Compares case-sensitively. The pointer refers into the static table, so it stays valid after the
// call; null means no entry has this code.
const SpeechLanguage* findExact(const QString& code) {
    for (const auto& language : SpeechLanguage::all()) {
        if (language.localeCode == code) return &language;
    }
    return nullptr;
}

// The first entry in table order wins: "pt" gives "pt-BR" and "es" gives "es-ES".
const SpeechLanguage* findByLanguagePart(const QString& languagePart) {
    for (const auto& language : SpeechLanguage::all()) {
        if (SpeechLanguage::languagePart(language.localeCode) == languagePart) return &language;
    }
    return nullptr;
}

// Makes an empty string count as absent, so that value_or() and the region tests below need to
// handle only one kind of missing value.
std::optional<QString> nonEmpty(const std::optional<QString>& text) {
    if (text && !text->isEmpty()) return text;
    return std::nullopt;
}

}  // namespace

const std::vector<SpeechLanguage>& SpeechLanguage::all() {
    // Order matters beyond display: the first entry of a language is its fallback. Moving "en-GB"
    // above "en-US" would make "en-AU" resolve to British English.
    static const std::vector<SpeechLanguage> table{
        entry("zh-TW", "繁體中文（台灣）"),
        entry("zh-HK", "繁體中文（香港）"),
        entry("zh-CN", "简体中文"),
        entry("en-US", "English (US)"),
        entry("en-GB", "English (UK)"),
        entry("pt-BR", "Português (Brasil)"),
        entry("pt-PT", "Português (Portugal)"),
        entry("es-ES", "Español (España)"),
        entry("es-419", "Español (Latinoamérica)"),
        entry("fr-FR", "Français (France)"),
        entry("fr-CA", "Français (Canada)"),
        entry("ja", "日本語"),
        entry("ko", "한국어"),
        entry("de", "Deutsch"),
        entry("af", "Afrikaans"),
        entry("ar", "العربية"),
        entry("hy", "Հայերեն"),
        entry("az", "Azərbaycanca"),
        entry("be", "Беларуская"),
        entry("bs", "Bosanski"),
        entry("bg", "Български"),
        entry("ca", "Català"),
        entry("hr", "Hrvatski"),
        entry("cs", "Čeština"),
        entry("da", "Dansk"),
        entry("nl", "Nederlands"),
        entry("et", "Eesti"),
        entry("fi", "Suomi"),
        entry("gl", "Galego"),
        entry("el", "Ελληνικά"),
        entry("he", "עברית"),
        entry("hi", "हिन्दी"),
        entry("hu", "Magyar"),
        entry("is", "Íslenska"),
        entry("id", "Bahasa Indonesia"),
        entry("it", "Italiano"),
        entry("kn", "ಕನ್ನಡ"),
        entry("kk", "Қазақша"),
        entry("lv", "Latviešu"),
        entry("lt", "Lietuvių"),
        entry("mk", "Македонски"),
        entry("ms", "Bahasa Melayu"),
        entry("mr", "मराठी"),
        entry("mi", "Te Reo Māori"),
        entry("ne", "नेपाली"),
        entry("no", "Norsk"),
        entry("fa", "فارسی"),
        entry("pl", "Polski"),
        entry("ro", "Română"),
        entry("ru", "Русский"),
        entry("sr", "Српски"),
        entry("sk", "Slovenčina"),
        entry("sl", "Slovenščina"),
        entry("sw", "Kiswahili"),
        entry("sv", "Svenska"),
        entry("tl", "Tagalog"),
        entry("ta", "தமிழ்"),
        entry("th", "ไทย"),
        entry("tr", "Türkçe"),
        entry("uk", "Українська"),
        entry("ur", "اردو"),
        entry("vi", "Tiếng Việt"),
        entry("cy", "Cymraeg"),
    };
    return table;
}

QString SpeechLanguage::languagePart(const QString& code) {
    const auto dash = code.indexOf(QLatin1Char('-'));
    return dash < 0 ? code : code.left(dash);
}

// "de-AT" has no entry of its own and resolves to "de". An unknown code such as "xx" comes back as
// its own name, so callers always get an entry.
SpeechLanguage SpeechLanguage::lookup(const QString& code) {
    if (const auto* exact = findExact(code)) return *exact;
    if (const auto* sameLanguage = findByLanguagePart(languagePart(code))) return *sameLanguage;
    return SpeechLanguage{code, code};
}

QString SpeechLanguage::interfaceLocale(const QString& code) {
    if (code == QLatin1String("zh-TW")) return QStringLiteral("zh-Hant-TW");
    if (code == QLatin1String("zh-HK")) return QStringLiteral("zh-Hant-HK");
    if (code == QLatin1String("zh-CN")) return QStringLiteral("zh-Hans");
    if (code == QLatin1String("ja")) return QStringLiteral("ja");
    if (code == QLatin1String("ko")) return QStringLiteral("ko");
    // Must follow the exact Chinese codes, which it would otherwise swallow. Another Chinese code,
    // such as "zh-SG", gets the general Traditional translation.
    if (code.startsWith(QLatin1String("zh"))) return QStringLiteral("zh-Hant");
    return QStringLiteral("en");
}

SpeechLanguage SpeechLanguage::matchSystemLocale(const std::optional<QString>& languageCode,
                                                 const std::optional<QString>& regionCode,
                                                 const QString& identifier, bool legacyPin) {
    const auto region = nonEmpty(regionCode);
    // A missing language becomes the fallback here, so it takes part in the matching below like a
    // reported one.
    const QString language = nonEmpty(languageCode).value_or(legacyPin ? QStringLiteral("ja") : QStringLiteral("en"));

    // An English system set to a Chinese-speaking region is a Chinese speaker reading an
    // English desktop; a new install starts them in their own language.
    if (!legacyPin && language == QLatin1String("en") && region) {
        if (*region == QLatin1String("TW")) return lookup(QStringLiteral("zh-TW"));
        // Macau has no entry of its own and shares the one for Hong Kong. This block has to
        // precede the language match, where "en" would give "en-US".
        if (*region == QLatin1String("HK") || *region == QLatin1String("MO")) return lookup(QStringLiteral("zh-HK"));
    }

    // The copy is needed because replace() changes the string in place. "pt_PT" becomes "pt-PT"
    // and matches directly.
    if (const auto* exact = findExact(QString(identifier).replace(QLatin1Char('_'), QLatin1Char('-')))) return *exact;
    if (region) {
        // Catches identifiers with extra parts: "zh_Hant_TW" matches nothing above, but "zh" and
        // "TW" form "zh-TW".
        if (const auto* withRegion = findExact(language + QLatin1Char('-') + *region)) return *withRegion;
    }
    if (const auto* sameLanguage = findByLanguagePart(language)) return *sameLanguage;
    // Reached only when the table lacks the language altogether.
    return lookup(legacyPin ? QStringLiteral("ja") : QStringLiteral("en-US"));
}

SpeechLanguage SpeechLanguage::systemDefault(bool legacyPin) { return matchLocale(QLocale::system(), legacyPin); }

SpeechLanguage SpeechLanguage::matchLocale(const QLocale& locale, bool legacyPin) {
    std::optional<QString> language;
    // Leaving the language unset for "C" lets the matching rule choose its fallback: "en-US" for a
    // new install, "ja" with the legacy pin.
    if (locale.language() != QLocale::C && locale.language() != QLocale::AnyLanguage) {
        language = QLocale::languageToCode(locale.language());
    }
    std::optional<QString> region;
    if (locale.territory() != QLocale::AnyTerritory) region = QLocale::territoryToCode(locale.territory());
    return matchSystemLocale(language, region, locale.name(), legacyPin);
}

QString interfaceLocaleForSpeechLanguage(const QString& code) {
    // Resolving through the table first lets "ja-JP" become "ja" and get the Japanese interface;
    // interfaceLocale() alone would answer "en" for it.
    return SpeechLanguage::interfaceLocale(SpeechLanguage::lookup(code).localeCode);
}

}  // namespace murvo
