/*
 * Finds the interface text for a source literal. The speech language setting goes through the
 * resolver to a locale, the locale to the first table that loads, and the table to the
 * translation, with the source text as the last resort. Loaded tables are cached and shared with
 * the bundles by shared_ptr, so a bundle stays usable on its own. One mutex guards both the
 * resolver and the cache.
 */
#include "data/UiLocalization.h"

#include "data/SettingsKeys.h"

#include <QFileInfo>
#include <QStringList>

namespace murvo {

namespace {
// The one translation context of the program's tables.
constexpr char kContext[] = "Murvo";
}  // namespace

QString LocalizationBundle::text(const char* sourceText) const {
    if (translator_) {
        QString translated = translator_->translate(kContext, sourceText);
        // An empty result means the table has no text for this key, so the source text is shown
        // instead of a blank.
        if (!translated.isEmpty()) return translated;
    }
    return QString::fromUtf8(sourceText);
}

QString LocalizationBundle::text(const QString& sourceText) const {
    if (!translator_) return sourceText;
    return text(sourceText.toUtf8().constData());
}

UiLocalization::UiLocalization(UserDefaults& defaults, QString directory, InterfaceLocaleResolver resolver)
    : defaults_(defaults), directory_(std::move(directory)), resolver_(std::move(resolver)) {}

UiLocalization& UiLocalization::shared() {
    // Allocated once and never deleted, so texts can still be looked up while other static objects
    // are being destroyed.
    static auto* localization = new UiLocalization(UserDefaults::standard(), QStringLiteral(":/i18n"));
    return *localization;
}

void UiLocalization::setInterfaceLocaleResolver(InterfaceLocaleResolver resolver) {
    std::lock_guard lock(mutex_);
    resolver_ = std::move(resolver);
}

QString UiLocalization::interfaceLocale() const {
    const QString code = readSpeechLanguage(defaults_);
    InterfaceLocaleResolver resolver;
    {
        // Copied under the lock and called after it is released: the mutex is not recursive, so a
        // resolver that came back into this object would otherwise deadlock.
        std::lock_guard lock(mutex_);
        resolver = resolver_;
    }
    return resolver ? resolver(code) : code;
}

LocalizationBundle UiLocalization::bundle() const { return bundleForLocale(interfaceLocale()); }

LocalizationBundle UiLocalization::bundleForLocale(const QString& identifier) const {
    // Empty parts are dropped, so "en--GB" is tried as "en-GB" and then "en"; an empty identifier
    // goes straight to the source texts.
    QStringList parts = identifier.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    while (!parts.isEmpty()) {
        const QString name = parts.join(QLatin1Char('-'));
        if (auto translator = table(name)) return LocalizationBundle(name, std::move(translator));
        parts.removeLast();
    }
    return LocalizationBundle();
}

std::shared_ptr<const QTranslator> UiLocalization::table(const QString& name) const {
    {
        // The lock is not held while the file is read, so lookups of other tables need not wait
        // for it.
        std::lock_guard lock(mutex_);
        if (auto found = loaded_.find(name); found != loaded_.end()) return found->second;
    }
    // A name made of path syntax must not reach outside the tables' directory.
    if (name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.'))) return nullptr;
    const QString path = directory_ + QStringLiteral("/murvo_") + name + QStringLiteral(".qm");
    if (!QFileInfo::exists(path)) return nullptr;
    auto translator = std::make_shared<QTranslator>();
    if (!translator->load(path)) return nullptr;
    std::lock_guard lock(mutex_);
    // Two threads may load the same table at once. try_emplace keeps the first one stored and both
    // callers get that one.
    return loaded_.try_emplace(name, std::move(translator)).first->second;
}

LocalizationBundle uiLocalizationBundle() { return UiLocalization::shared().bundle(); }

QString uiText(const char* sourceText) { return UiLocalization::shared().text(sourceText); }

}  // namespace murvo
