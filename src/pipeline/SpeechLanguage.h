#pragma once

#include <QHashFunctions>
#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

namespace murvo {

// A language the user can dictate in: its code (the identity in lists) and the name the
// language has for its own speakers.
struct SpeechLanguage {
    QString localeCode;
    QString nativeName;

    const QString& id() const { return localeCode; }
    friend bool operator==(const SpeechLanguage&, const SpeechLanguage&) = default;

    // The 63 selectable languages, in the order every list shows them.
    static const std::vector<SpeechLanguage>& all();

    // The entry with exactly this code, else the first entry with the same language part,
    // else an entry whose code and name are both `code`.
    static SpeechLanguage lookup(const QString& code);

    // The locale identifier of the interface translation that goes with a language code:
    // "zh-Hant-TW", "zh-Hant-HK", "zh-Hans", "ja", "ko", "zh-Hant" or "en".
    static QString interfaceLocale(const QString& code);

    // The language for the current system locale. `legacyPin` selects the rule of the
    // one-time settings pin for existing installs (falls back to "ja" and keeps English
    // locales of Taiwan, Hong Kong and Macau English); off is the rule of a new install.
    static SpeechLanguage systemDefault(bool legacyPin);

    // systemDefault() for a given locale; "C" and "POSIX" name no language.
    static SpeechLanguage matchLocale(const QLocale& locale, bool legacyPin);

    // The rule behind systemDefault(), given the parts of a locale. `identifier` may use
    // "_" or "-" between its parts.
    static SpeechLanguage matchSystemLocale(const std::optional<QString>& languageCode,
                                            const std::optional<QString>& regionCode,
                                            const QString& identifier, bool legacyPin);

    // The text of a code before its first "-", or the whole code.
    static QString languagePart(const QString& code);
};

inline size_t qHash(const SpeechLanguage& language, size_t seed = 0) {
    return qHashMulti(seed, language.localeCode, language.nativeName);
}

// The interface locale for the value of the "speechLanguage" setting: the locale of the
// table entry that the code resolves to.
QString interfaceLocaleForSpeechLanguage(const QString& code);

}  // namespace murvo
