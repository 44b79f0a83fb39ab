#pragma once

#include <QQuickImageProvider>

class QQmlEngine;

namespace murvo {

// "image://appicon/<icon>": an installed application's icon, by the Icon value of its desktop
// file (a theme icon name or an absolute path). An icon that cannot be found gives an empty
// image, so the card or chip shows no icon.
class AppIconProvider final : public QQuickImageProvider {
public:
    AppIconProvider();

    // Adds the provider to `engine` unless it has one.
    static void install(QQmlEngine& engine);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

}  // namespace murvo
