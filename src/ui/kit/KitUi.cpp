/*
 * Bridges QML to the style, colour, text and avatar rules. The object holds just the appearance
 * flag, a revision counter and a source of text bundles; the answers are computed afresh on each
 * call. Changing the appearance emits darkChanged, which makes bindings on the colour properties
 * read again. A language change raises the counter instead, and texts follow because their
 * bindings read it.
 */
#include "ui/kit/KitUi.h"

#include "data/SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "ui/kit/IconPicker.h"
#include "ui/kit/InlineEditSession.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/SymbolImageProvider.h"
#include "ui/kit/ThemeColor.h"
#include "ui/kit/UserAvatar.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace murvo {

KitUi::KitUi(UserDefaults& defaults, BundleSource bundle, QObject* parent)
    : QObject(parent), bundle_(bundle ? std::move(bundle) : BundleSource(uiLocalizationBundle)) {
    connect(&defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key != QLatin1String(keys::speechLanguage)) return;
        // Raised before the signal, so that bindings run by it already see the new number.
        ++revision_;
        emit revisionChanged();
    });
}

// The engine does not take ownership of `ui`, which therefore has to outlive the QML that uses it.
// Call this before loading QML that reads "kit".
void KitUi::install(QQmlEngine& engine, KitUi& ui) {
    engine.rootContext()->setContextProperty(QStringLiteral("kit"), &ui);
    SymbolImageProvider::install(engine);
    // The function-local statics register the types once per process, even when several engines
    // are set up.
    static const int registered = qmlRegisterType<InlineEditSession>("Murvo.Kit", 1, 0, "InlineEditSession");
    static const int registeredImage = qmlRegisterType<RoundImage>("Murvo.Kit", 1, 0, "RoundImage");
    Q_UNUSED(registered);
    Q_UNUSED(registeredImage);
}

void KitUi::setDark(bool dark) {
    // Setting the same value again emits nothing, which spares the bindings a needless run.
    if (dark == dark_) return;
    dark_ = dark;
    emit darkChanged();
}

// The accent colours ignore dark_, which is why their properties can be constant.
QColor KitUi::accent() const { return ThemeColor::accent(); }
QColor KitUi::accentFaint() const { return ThemeColor::accentFaint(); }
QColor KitUi::accentMedium() const { return ThemeColor::accentMedium(); }
QColor KitUi::primary() const { return ThemeColor::primary(dark_); }
QColor KitUi::primaryMuted() const { return ThemeColor::primaryMuted(dark_); }
QColor KitUi::primaryFaint() const { return ThemeColor::primaryFaint(dark_); }
// The secondary and tertiary foreground levels: the primary colour, weaker.
QColor KitUi::secondary() const { return primaryAt(dark_ ? 0.55 : 0.5); }
QColor KitUi::tertiary() const { return primaryAt(dark_ ? 0.3 : 0.26); }
QColor KitUi::pageBackground() const { return KitStyle::pageBackground(dark_); }
QColor KitUi::sidebarBackground() const { return KitStyle::sidebarBackground(dark_); }
QColor KitUi::groupedRowFill() const { return KitStyle::groupedRowFill(dark_); }

// The unnamed number is not used here. It is a parameter so that a QML binding has to read the
// revision, which ties the binding to language changes. The bundle is fetched on each call, so no
// old language is held.
QString KitUi::text(const QString& sourceText, int) const { return bundle_().text(sourceText); }

QString KitUi::textWith(const QString& sourceText, const QString& argument, int) const {
    // The lookup comes first, with "%1" still in place, because the argument is not part of the
    // text that is looked up.
    return bundle_().text(sourceText).arg(argument);
}

// As a call and not a property, this gives a binding nothing to watch. A binding that should
// follow the appearance must also read a property such as kit.dark; the same goes for
// cardSurface() and keycap().
QColor KitUi::primaryAt(double opacity) const { return ThemeColor::withOpacity(ThemeColor::primary(dark_), opacity); }

QColor KitUi::accentAt(double opacity) const { return ThemeColor::withOpacity(ThemeColor::accent(), opacity); }

QVariantMap KitUi::cardSurface(bool highlighted) const {
    const auto s = KitStyle::cardSurface(dark_, highlighted);
    return {{QStringLiteral("fill"), s.fill},
            {QStringLiteral("shadowColor"), s.shadowColor},
            {QStringLiteral("shadowRadius"), s.shadowRadius},
            {QStringLiteral("shadowOffsetY"), KitStyle::CardSurface::shadowOffsetY},
            {QStringLiteral("border"), s.border},
            {QStringLiteral("borderWidth"), KitStyle::CardSurface::borderWidth}};
}

QVariantMap KitUi::groupedRowRadii(const QString& position) const {
    const auto r = KitStyle::groupedRowRadii(KitStyle::groupedRowPosition(position));
    return {{QStringLiteral("top"), r.top}, {QStringLiteral("bottom"), r.bottom}};
}

double KitUi::hairline(double displayScale) const { return KitStyle::hairline(displayScale); }

// The minimum sizes are left out of the map; QML gets the finished size from keycapSize().
QVariantMap KitUi::keycap(bool raised) const {
    const auto k = KitStyle::keycap(raised, dark_);
    return {{QStringLiteral("fontSize"), k.fontSize},
            {QStringLiteral("horizontalPadding"), k.horizontalPadding},
            {QStringLiteral("face"), k.face},
            {QStringLiteral("edge"), k.edge},
            {QStringLiteral("edgeInside"), k.edgeInside},
            {QStringLiteral("lip"), k.lip},
            {QStringLiteral("shadow"), k.shadow},
            {QStringLiteral("shadowBlur"), k.shadowBlur},
            {QStringLiteral("shadowOffsetY"), k.shadowOffsetY},
            {QStringLiteral("cornerRadius"), KitStyle::Keycap::cornerRadius},
            {QStringLiteral("edgeWidth"), KitStyle::Keycap::edgeWidth},
            {QStringLiteral("spacing"), KitStyle::keycapSpacing(raised)}};
}

QSizeF KitUi::keycapSize(bool raised, double textWidth, double textHeight) const {
    return KitStyle::keycapSize(raised, QSizeF(textWidth, textHeight));
}

// The murvo:: prefix is needed: without it the name would find this method and call itself without
// end.
QString KitUi::outlineSymbolName(const QString& name) const { return murvo::outlineSymbolName(name); }

QStringList KitUi::iconPickerSymbols() const { return IconPicker::symbols(); }

QString KitUi::avatarInitial(const QString& name) const { return UserAvatar::initial(name); }

QUrl KitUi::avatarPictureUrl(const QString& address) const {
    // QML passes a plain string, so the empty one is turned into "no address" here.
    return UserAvatar::pictureUrl(address.isEmpty() ? std::nullopt : std::optional<QString>(address));
}

}  // namespace murvo
