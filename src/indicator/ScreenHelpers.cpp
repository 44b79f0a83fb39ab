/*
 * Computes where the floating panels go and picks the work area they go on. Monitor, work area and
 * window rectangles arrive in desktop pixels and pass through DesktopScale before any matching,
 * because the results and the pointer are in window coordinates. Both front-window lookups share
 * frontScreen; when they give nothing, screenUnderMouse is the fallback.
 */
#include "indicator/ScreenHelpers.h"

#include "platform/WindowSystem.h"

#include <QCoro/QCoroFuture>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace murvo {

QRect capsuleFrame(const QRect& screen, QSize fitting) {
    // On a 1920x1080 screen at the origin, a 720x110 capsule lands at x 600, y 978, so its bottom
    // edge is 1088. On a 400-wide screen the width drops to 368, leaving 16 on each side.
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

std::optional<QRect> workAreaAt(const std::vector<QRect>& monitors, const std::vector<QRect>& workAreas, QPoint point) {
    // Index i pairs a monitor with its work area, so the loop stops at the shorter list. Where
    // monitors overlap, the earlier one wins.
    for (size_t i = 0; i < monitors.size() && i < workAreas.size(); ++i) {
        if (monitors[i].contains(point)) return workAreas[i];
    }
    return std::nullopt;
}

DesktopScale DesktopScale::ofApplication() {
    std::vector<ScreenScale> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect frame = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        // Qt's geometry has an already divided size but an unscaled corner, so only the size is
        // multiplied back: 1920x1080 at ratio 2 becomes 3840x2160.
        screens.push_back({QRect(frame.topLeft(), QSize(qRound(frame.width() * ratio), qRound(frame.height() * ratio))), ratio});
    }
    return DesktopScale(std::move(screens));
}

QRect DesktopScale::toWindowCoordinates(const QRect& desktop) const {
    const auto holder = std::find_if(screens_.begin(), screens_.end(),
                                     [&](const ScreenScale& screen) { return screen.desktop.contains(desktop.center()); });
    // The ratio check also keeps the division below from meeting zero.
    if (holder == screens_.end() || holder->ratio <= 0 || holder->ratio == 1.0) return desktop;
    // Both corners scaled about the screen's corner: neighbouring rectangles stay neighbours.
    const QPointF origin = holder->desktop.topLeft();
    // With a ratio 2 screen at (1920, 0), an 800x600 rectangle at (2920, 100) maps to (2420, 50)
    // and its end (3720, 700) to (2820, 350), giving 400x300.
    const auto scaled = [&](QPointF point) { return (origin + (point - origin) / holder->ratio).toPoint(); };
    const QPoint topLeft = scaled(desktop.topLeft());
    // The end is x plus width, since QRect::bottomRight() lies one pixel short of it.
    const QPoint end = scaled(QPointF(desktop.x() + desktop.width(), desktop.y() + desktop.height()));
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}

DesktopScreenLocator::DesktopScreenLocator(WindowSystem& windows, FrontWindowFrame frontWindowFrame,
                                           PointerPosition pointer, Scale scale)
    : windows_(windows), frontWindowFrame_(std::move(frontWindowFrame)), pointer_(std::move(pointer)), scale_(std::move(scale)) {
    // Calling an empty std::function throws, so both providers get a default here.
    if (!pointer_) pointer_ = [] { return QCursor::pos(); };
    if (!scale_) scale_ = [] { return DesktopScale::ofApplication(); };
}

namespace {

// Keeps the order of the frames, which workAreaAt relies on for pairing.
std::vector<QRect> inWindowCoordinates(std::vector<QRect> frames, const DesktopScale& scale) {
    for (QRect& frame : frames) frame = scale.toWindowCoordinates(frame);
    return frames;
}

std::optional<QRect> frontScreen(WindowSystem& windows, const DesktopScreenLocator::FrontWindowFrame& frontWindowFrame,
                                 const DesktopScale& scale) {
    if (!frontWindowFrame) return std::nullopt;
    const auto frame = frontWindowFrame();
    if (!frame || frame->isEmpty()) return std::nullopt;
    // A window off every monitor has no monitor of its own: the pointer decides.
    return workAreaAt(inWindowCoordinates(windows.screens(), scale), inWindowCoordinates(windows.workAreas(), scale),
                      scale.toWindowCoordinates(*frame).center());
}

}  // namespace

std::optional<QRect> DesktopScreenLocator::frontWindowScreen() { return frontScreen(windows_, frontWindowFrame_, scale_()); }

QCoro::Task<std::optional<QRect>> DesktopScreenLocator::frontWindowScreenAsync() {
    // The screens are read here, on the main thread; the lookup runs on a worker.
    // Made outside the co_await: g++ 12 destroys temporaries of a co_await expression twice.
    auto future = QtConcurrent::run([windows = &windows_, provider = frontWindowFrame_, scale = scale_()] {
        return frontScreen(*windows, provider, scale);
    });
    co_return co_await future;
}

std::optional<QRect> DesktopScreenLocator::screenUnderMouse() {
    // One scale serves both lists, so monitors and work areas are converted alike.
    const DesktopScale scale = scale_();
    const std::vector<QRect> monitors = inWindowCoordinates(windows_.screens(), scale);
    const std::vector<QRect> areas = inWindowCoordinates(windows_.workAreas(), scale);
    if (auto area = workAreaAt(monitors, areas, pointer_())) return area;
    // The primary monitor comes first.
    if (!areas.empty()) return areas.front();
    return std::nullopt;
}

}  // namespace murvo
