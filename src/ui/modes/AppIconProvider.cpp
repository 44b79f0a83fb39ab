/*
 * Serves application icons to QML as images, resolving each id either as a file path or as a theme
 * icon name.
 */
#include "ui/modes/AppIconProvider.h"

#include <QFileInfo>
#include <QIcon>
#include <QQmlEngine>
#include <QUrl>

namespace murvo {

AppIconProvider::AppIconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

// The engine takes ownership of the provider, hence the bare `new`.
void AppIconProvider::install(QQmlEngine& engine) {
    if (!engine.imageProvider(QStringLiteral("appicon"))) engine.addImageProvider(QStringLiteral("appicon"), new AppIconProvider);
}

// Ids arrive percent-encoded: "%2Fopt%2Fa.png" becomes "/opt/a.png" and is read as a file. An
// invalid requested size falls back to 64 by 64. `size` reports the image actually produced, which
// may be smaller than asked.
QImage AppIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const QString name = QUrl::fromPercentEncoding(id.toUtf8());
    const QSize wanted = requestedSize.isValid() ? requestedSize : QSize(64, 64);
    QIcon icon;
    if (QFileInfo(name).isAbsolute()) {
        if (QFileInfo::exists(name)) icon = QIcon(name);
    } else if (!name.isEmpty()) {
        icon = QIcon::fromTheme(name);
    }
    QImage image = icon.isNull() ? QImage() : icon.pixmap(wanted).toImage();
    if (size) *size = image.size();
    return image;
}

}  // namespace murvo
