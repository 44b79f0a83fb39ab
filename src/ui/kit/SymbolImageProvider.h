#pragma once

#include <QQuickImageProvider>
#include <QStringList>

class QQmlEngine;

namespace murvo {

// "image://kitsymbol/<name>?color=<#rrggbb or #aarrggbb>": a symbol name drawn from our own SVGs
// in one colour. The kit's symbols come first, then the indicator's.
class SymbolImageProvider final : public QQuickImageProvider {
public:
    SymbolImageProvider();

    // Adds the provider to `engine` unless it has one.
    static void install(QQmlEngine& engine);

    // Whether a symbol of that name can be drawn.
    static bool hasSymbol(const QString& name);
    // The resource path of a symbol's SVG, or empty.
    static QString symbolPath(const QString& name);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

}  // namespace murvo
