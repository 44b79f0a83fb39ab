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

// Frames of screens and panels in window coordinates (origin top left, y grows downwards).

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

// Desktop pixels, as the window system reports monitors and windows, against the coordinates
// the program's own windows are placed in. On a scaled desktop (Xft.dpi 192, QT_SCALE_FACTOR)
// Qt keeps each screen's top-left corner and divides the rest by the screen's ratio.
struct ScreenScale {
    QRect desktop;  // the screen in desktop pixels
    qreal ratio = 1.0;
};

class DesktopScale {
public:
    DesktopScale() = default;  // desktop pixels are window coordinates
    explicit DesktopScale(std::vector<ScreenScale> screens) : screens_(std::move(screens)) {}
    // The application's screens as they are now (main thread only).
    static DesktopScale ofApplication();

    // A desktop rectangle in window coordinates, scaled by the screen holding its centre. One
    // whose centre is on no screen stays as it is: scaled by some screen it could land on
    // another, and it belongs to none.
    QRect toWindowCoordinates(const QRect& desktop) const;

private:
    std::vector<ScreenScale> screens_;
};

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
// it on a worker thread); without one, or when it gives none, there is no front screen. What it
// answers is in window coordinates, as the pointer is.
class DesktopScreenLocator final : public ScreenLocator {
public:
    using FrontWindowFrame = std::function<std::optional<QRect>()>;
    using PointerPosition = std::function<QPoint()>;
    using Scale = std::function<DesktopScale()>;
    // The pointer defaults to QCursor::pos(), the scale to the application's screens.
    DesktopScreenLocator(WindowSystem& windows, FrontWindowFrame frontWindowFrame, PointerPosition pointer = {},
                         Scale scale = {});

    std::optional<QRect> frontWindowScreen() override;
    QCoro::Task<std::optional<QRect>> frontWindowScreenAsync() override;
    std::optional<QRect> screenUnderMouse() override;

private:
    WindowSystem& windows_;
    FrontWindowFrame frontWindowFrame_;
    PointerPosition pointer_;
    Scale scale_;
};

}  // namespace murvo
