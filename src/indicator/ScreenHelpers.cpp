#include "indicator/ScreenHelpers.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace murvo {

std::optional<QRect> screenContaining(const QList<QRect>& screens, QPoint point, int primaryIndex) {
    for (const QRect& screen : screens) {
        // QRect::contains already treats x + width and y + height as outside.
        if (screen.contains(point)) return screen;
    }
    if (primaryIndex >= 0 && primaryIndex < screens.size()) return screens[primaryIndex];
    if (!screens.isEmpty()) return screens.front();
    return std::nullopt;
}

QRect capsuleFrame(const QRect& screen, QSize fitting) {
    const int width = std::min(fitting.width(), screen.width() - 32);
    const int height = fitting.height();
    const int x = screen.x() + (screen.width() - width) / 2;
    const int y = screen.y() + screen.height() + 8 - height;
    return {x, y, width, height};
}

QRect promptCardFrame(const QRect& screen, QSize fitting) {
    const int width = std::max(fitting.width(), 280);
    const int height = fitting.height();
    const int x = screen.x() + (screen.width() - width) / 2;
    const int y = screen.y() + screen.height() - 52 - height;
    return {x, y, width, height};
}

QRect alertFrame(const QRect& screen, QSize size) {
    const int x = screen.x() + (screen.width() - size.width()) / 2;
    const int y = screen.y() + screen.height() - 8 - size.height();
    return {x, y, size.width(), size.height()};
}

QtScreenLocator::QtScreenLocator(FrontWindowFrame frontWindowFrame) : frontWindowFrame_(std::move(frontWindowFrame)) {}

namespace {

QList<QRect> screenFrames(int* primaryIndex) {
    QList<QRect> frames;
    const auto screens = QGuiApplication::screens();
    *primaryIndex = -1;
    for (int i = 0; i < screens.size(); ++i) {
        frames << screens[i]->geometry();
        if (screens[i] == QGuiApplication::primaryScreen()) *primaryIndex = i;
    }
    return frames;
}

}  // namespace

std::optional<QRect> QtScreenLocator::frontWindowScreen() {
    if (!frontWindowFrame_) return std::nullopt;
    const auto frame = frontWindowFrame_();
    if (!frame || frame->isEmpty()) return std::nullopt;
    int primary = -1;
    const QList<QRect> frames = screenFrames(&primary);
    for (const QRect& screen : frames) {
        if (screen.contains(frame->center())) return screen;
    }
    // A window off every screen has no screen of its own: the pointer decides.
    return std::nullopt;
}

QCoro::Task<std::optional<QRect>> QtScreenLocator::frontWindowScreenAsync() { co_return frontWindowScreen(); }

std::optional<QRect> QtScreenLocator::screenUnderMouse() {
    int primary = -1;
    const QList<QRect> frames = screenFrames(&primary);
    return screenContaining(frames, QCursor::pos(), primary);
}

}  // namespace murvo
