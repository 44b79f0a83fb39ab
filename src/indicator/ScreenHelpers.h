#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>
#include <vector>

namespace murvo {

class WindowSystem;

// Screen geometry in the desktop's coordinates (origin top left, y grows downwards).

// The capsule window: its size is the content's fitting size, no wider than the screen less 32;
// centred, its bottom edge 8 below the screen's bottom edge (the capsule stands 8 above it
// inside its 16-point transparent margin).
QRect capsuleFrame(const QRect& screen, QSize fitting);

// The prompt card: at least 280 wide, centred, its bottom edge 52 above the screen's bottom.
QRect promptCardFrame(const QRect& screen, QSize fitting);

// The secure-input alert: centred, its bottom edge 8 above the screen's bottom.
QRect alertFrame(const QRect& screen, QSize size);

// The work area of the first monitor holding `point` (left and top edges inside, right and
// bottom edges outside), with monitors and work areas in the same order; nothing when no
// monitor holds it.
std::optional<QRect> workAreaAt(const std::vector<QRect>& monitors, const std::vector<QRect>& workAreas, QPoint point);

// Where the floating panels go: the work area of the monitor holding the front application's
// front window's centre, else that of the monitor under the pointer (else the primary's).
class ScreenLocator {
public:
    virtual ~ScreenLocator() = default;
    virtual std::optional<QRect> frontWindowScreen() = 0;
    // Same, without blocking the main thread on the window lookup.
    virtual QCoro::Task<std::optional<QRect>> frontWindowScreenAsync() = 0;
    virtual std::optional<QRect> screenUnderMouse() = 0;

    std::optional<QRect> workingScreen() {
        if (auto screen = frontWindowScreen()) return screen;
        return screenUnderMouse();
    }
};

// The desktop's monitors and work areas from the window system. The front window's frame comes
// from a provider (the target-application lookup; it may block, so the asynchronous form calls
// it on a worker thread); without one, or when it gives none, there is no front screen.
class DesktopScreenLocator final : public ScreenLocator {
public:
    using FrontWindowFrame = std::function<std::optional<QRect>()>;
    using PointerPosition = std::function<QPoint()>;
    // The pointer defaults to QCursor::pos().
    DesktopScreenLocator(WindowSystem& windows, FrontWindowFrame frontWindowFrame, PointerPosition pointer = {});

    std::optional<QRect> frontWindowScreen() override;
    QCoro::Task<std::optional<QRect>> frontWindowScreenAsync() override;
    std::optional<QRect> screenUnderMouse() override;

private:
    WindowSystem& windows_;
    FrontWindowFrame frontWindowFrame_;
    PointerPosition pointer_;
};

}  // namespace murvo
