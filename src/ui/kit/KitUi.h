#pragma once

#include "data/UiLocalization.h"

#include <QColor>
#include <QObject>
#include <QSizeF>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class QQmlEngine;

namespace murvo {

class UserDefaults;

// What the kit's QML reads from C++, as the context property "kit": the interface texts, the
// appearance and the looks of KitStyle.
//
// Texts: `kit.text("取消", kit.revision)` looks a Traditional Chinese literal up in the interface
// language. Passing `kit.revision` makes the binding run again when "speechLanguage" changes.
class KitUi : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor accentFaint READ accentFaint CONSTANT)
    Q_PROPERTY(QColor accentMedium READ accentMedium CONSTANT)
    Q_PROPERTY(QColor primary READ primary NOTIFY darkChanged)
    Q_PROPERTY(QColor primaryMuted READ primaryMuted NOTIFY darkChanged)
    Q_PROPERTY(QColor primaryFaint READ primaryFaint NOTIFY darkChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY darkChanged)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY darkChanged)
    Q_PROPERTY(QColor pageBackground READ pageBackground NOTIFY darkChanged)
    Q_PROPERTY(QColor sidebarBackground READ sidebarBackground NOTIFY darkChanged)
    Q_PROPERTY(QColor groupedRowFill READ groupedRowFill NOTIFY darkChanged)
    Q_PROPERTY(QStringList iconPickerSymbols READ iconPickerSymbols CONSTANT)

public:
    using BundleSource = std::function<LocalizationBundle()>;

    // Follows "speechLanguage" in `defaults` while both live; `bundle` defaults to the
    // program's uiLocalizationBundle().
    explicit KitUi(UserDefaults& defaults, BundleSource bundle = {}, QObject* parent = nullptr);

    // Makes `ui` the engine's "kit" and lets the engine draw the kit's symbols
    // ("image://symbol/<name>?color=...").
    static void install(QQmlEngine& engine, KitUi& ui);

    bool dark() const { return dark_; }
    void setDark(bool dark);
    int revision() const { return revision_; }

    QColor accent() const;
    QColor accentFaint() const;
    QColor accentMedium() const;
    QColor primary() const;
    QColor primaryMuted() const;
    QColor primaryFaint() const;
    QColor secondary() const;
    QColor tertiary() const;
    QColor pageBackground() const;
    QColor sidebarBackground() const;
    QColor groupedRowFill() const;

    Q_INVOKABLE QString text(const QString& sourceText, int revision = 0) const;
    // A text with one "%1" argument, e.g. "過去一年共 %1 字".
    Q_INVOKABLE QString textWith(const QString& sourceText, const QString& argument, int revision = 0) const;
    // The primary colour at `opacity`.
    Q_INVOKABLE QColor primaryAt(double opacity) const;
    Q_INVOKABLE QColor accentAt(double opacity) const;
    // {fill, shadowColor, shadowRadius, shadowOffsetY, border, borderWidth}
    Q_INVOKABLE QVariantMap cardSurface(bool highlighted) const;
    // {top, bottom}; position is "only", "first", "middle" or "last".
    Q_INVOKABLE QVariantMap groupedRowRadii(const QString& position) const;
    Q_INVOKABLE double hairline(double displayScale) const;
    // {fontSize, horizontalPadding, face, edge, edgeInside, lip, shadow, shadowBlur, shadowOffsetY,
    //  cornerRadius, edgeWidth, spacing}
    Q_INVOKABLE QVariantMap keycap(bool raised) const;
    Q_INVOKABLE QSizeF keycapSize(bool raised, double textWidth, double textHeight) const;
    // The outline form of a filled symbol name when we can draw it.
    Q_INVOKABLE QString outlineSymbolName(const QString& name) const;
    QStringList iconPickerSymbols() const;
    Q_INVOKABLE QString avatarInitial(const QString& name) const;
    // An empty address counts as none.
    Q_INVOKABLE QUrl avatarPictureUrl(const QString& address) const;

signals:
    void darkChanged();
    void revisionChanged();

private:
    BundleSource bundle_;
    bool dark_ = false;
    int revision_ = 0;
};

}  // namespace murvo
