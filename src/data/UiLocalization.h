#pragma once

#include "platform/UserDefaults.h"

#include <QString>
#include <QTranslator>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace murvo {

// One compiled translation table of the interface, or the source texts themselves.
// Interface texts are written in the code as Traditional Chinese literals; those literals
// are the keys of every table, and a key a table lacks shows as itself.
class LocalizationBundle {
public:
    // The source texts (no table).
    LocalizationBundle() = default;

    // The table's locale name ("en", "zh-Hans"); empty for the source texts.
    const QString& name() const { return name_; }
    bool isSourceTexts() const { return translator_ == nullptr; }

    // The translation of `sourceText`, or `sourceText` when the table has none.
    QString text(const char* sourceText) const;
    QString text(const QString& sourceText) const;

private:
    friend class UiLocalization;
    LocalizationBundle(QString name, std::shared_ptr<const QTranslator> translator)
        : name_(std::move(name)), translator_(std::move(translator)) {}

    QString name_;
    std::shared_ptr<const QTranslator> translator_;
};

// Chooses the interface language from the "speechLanguage" setting at every lookup, so a
// change of the setting shows in the next text without a restart.
//
// Tables are files "murvo_<locale>.qm" in one directory (":/i18n" for the program, where
// the build compiles them in). For a locale such as "zh-Hant-TW" the tables
// zh-Hant-TW, zh-Hant and zh are tried in that order; the first that loads wins, and with
// none the source texts are used.
//
// Which interface locale goes with a speech language is the pipeline's rule (the table of
// speech languages lives there); the program installs it at start-up. Until then the
// setting's code is taken as the locale itself. Thread-safe.
class UiLocalization {
public:
    using InterfaceLocaleResolver = std::function<QString(const QString& speechLanguageCode)>;

    UiLocalization(UserDefaults& defaults, QString directory, InterfaceLocaleResolver resolver = {});

    // The program's instance: the standard user defaults and the compiled-in tables.
    static UiLocalization& shared();

    void setInterfaceLocaleResolver(InterfaceLocaleResolver resolver);

    // The interface locale of the current "speechLanguage" setting ("zh-TW" when unset).
    QString interfaceLocale() const;

    // The bundle of the interface language, chosen afresh at every call.
    LocalizationBundle bundle() const;

    // The bundle for a locale identifier, longest "-"-separated prefix first.
    LocalizationBundle bundleForLocale(const QString& identifier) const;

    QString text(const char* sourceText) const { return bundle().text(sourceText); }

private:
    std::shared_ptr<const QTranslator> table(const QString& name) const;

    UserDefaults& defaults_;
    QString directory_;
    mutable std::mutex mutex_;
    InterfaceLocaleResolver resolver_;
    // Tables that loaded, by locale name; files that are missing are looked for again.
    mutable std::map<QString, std::shared_ptr<const QTranslator>> loaded_;
};

// The bundle that every interface text is looked up in (the shared instance's choice).
LocalizationBundle uiLocalizationBundle();

// `sourceText` (a Traditional Chinese literal) in the current interface language.
QString uiText(const char* sourceText);

}  // namespace murvo
