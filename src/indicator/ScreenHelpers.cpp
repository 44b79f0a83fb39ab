#include "indicator/ScreenHelpers.h"

#include "platform/WindowSystem.h"

#include <QCoro/QCoroFuture>
#include <QCursor>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace murvo {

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

std::optional<QRect> workAreaAt(const std::vector<QRect>& monitors, const std::vector<QRect>& workAreas, QPoint point) {
    for (size_t i = 0; i < monitors.size() && i < workAreas.size(); ++i) {
        if (monitors[i].contains(point)) return workAreas[i];
    }
    return std::nullopt;
}

DesktopScreenLocator::DesktopScreenLocator(WindowSystem& windows, FrontWindowFrame frontWindowFrame,
                                           PointerPosition pointer)
    : windows_(windows), frontWindowFrame_(std::move(frontWindowFrame)), pointer_(std::move(pointer)) {
    if (!pointer_) pointer_ = [] { return QCursor::pos(); };
}

namespace {

std::optional<QRect> frontScreen(WindowSystem& windows, const DesktopScreenLocator::FrontWindowFrame& frontWindowFrame) {
    if (!frontWindowFrame) return std::nullopt;
    const auto frame = frontWindowFrame();
    if (!frame || frame->isEmpty()) return std::nullopt;
    // A window off every monitor has no monitor of its own: the pointer decides.
    return workAreaAt(windows.screens(), windows.workAreas(), frame->center());
}

}  // namespace

std::optional<QRect> DesktopScreenLocator::frontWindowScreen() { return frontScreen(windows_, frontWindowFrame_); }

QCoro::Task<std::optional<QRect>> DesktopScreenLocator::frontWindowScreenAsync() {
    // Made outside the co_await: g++ 12 destroys temporaries of a co_await expression twice.
    auto future = QtConcurrent::run([windows = &windows_, provider = frontWindowFrame_] { return frontScreen(*windows, provider); });
    co_return co_await future;
}

std::optional<QRect> DesktopScreenLocator::screenUnderMouse() {
    const std::vector<QRect> monitors = windows_.screens();
    const std::vector<QRect> areas = windows_.workAreas();
    if (auto area = workAreaAt(monitors, areas, pointer_())) return area;
    // The primary monitor comes first.
    if (!areas.empty()) return areas.front();
    return std::nullopt;
}

}  // namespace murvo
