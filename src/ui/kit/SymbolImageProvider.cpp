/*
 * Draws named SVG symbols from the program's resources in a requested colour and size. A request
 * id is split into a name and a colour query; the name is checked and looked up in two folders,
 * then the SVG text is recoloured and rendered. An unknown name gives a transparent image and a
 * log entry.
 */
#include "ui/kit/SymbolImageProvider.h"

#include "platform/Log.h"

#include <QFile>
#include <QPainter>
#include <QQmlEngine>
#include <QSvgRenderer>
#include <QUrlQuery>

namespace murvo {

namespace {
const QLoggingCategory& log() {
    static const QLoggingCategory& category = logCategory("SymbolImageProvider");
    return category;
}

// Symbol names are dotted words ("chevron.right"); anything else never names a file.
bool validName(const QString& name) {
    // A leading dot is refused, and the loop below refuses slashes, so a name cannot lead to
    // another folder.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_'))) return false;
    return true;
}
}  // namespace

SymbolImageProvider::SymbolImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

void SymbolImageProvider::install(QQmlEngine& engine) {
    // The engine takes ownership of the provider, so it is not deleted here.
    if (!engine.imageProvider(QStringLiteral("kitsymbol")))
        engine.addImageProvider(QStringLiteral("kitsymbol"), new SymbolImageProvider);
}

QString SymbolImageProvider::symbolPath(const QString& name) {
    if (!validName(name)) return {};
    // The order matters: a name found in both folders gives the first one's file.
    for (const char* folder : {":/Murvo/Kit/icons/", ":/Murvo/Indicator/icons/"}) {
        const QString path = QLatin1String(folder) + name + QStringLiteral(".svg");
        if (QFile::exists(path)) return path;
    }
    return {};
}

bool SymbolImageProvider::hasSymbol(const QString& name) { return !symbolPath(name).isEmpty(); }

QImage SymbolImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const int q = id.indexOf(QLatin1Char('?'));
    const QString name = q < 0 ? id : id.left(q);
    const QColor color(q < 0 ? QStringLiteral("#ffffff") : QUrlQuery(id.mid(q + 1)).queryItemValue(QStringLiteral("color")));
    // A size with a side of zero or less, such as 64 × 0, falls back to 32 × 32.
    const QSize target = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(32, 32);
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QFile file(symbolPath(name));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qCWarning(log()) << "No symbol named" << name;
    } else {
        QByteArray svg = file.readAll();
        // The SVG receives the colour without its alpha, which the painter's opacity supplies
        // instead: "#80ff0000" puts "#ff0000" in the text and draws at about 0.5.
        svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
        QSvgRenderer renderer(svg);
        QPainter painter(&image);
        painter.setOpacity(color.alphaF());
        renderer.render(&painter);
    }
    if (size) *size = target;
    return image.copy();
}

}  // namespace murvo
