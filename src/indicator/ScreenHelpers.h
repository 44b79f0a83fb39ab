#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

namespace murvo {

// Screen geometry in the desktop's coordinates (origin top left, y grows downwards).

// The first screen whose frame holds `point` (left and top edges inside, right and bottom
// edges outside); else the primary screen (`primaryIndex`), else the first; none without screens.
std::optional<QRect> screenContaining(const QList<QRect>& screens, QPoint point, int primaryIndex);

// The capsule window: its size is the content's fitting size, no wider than the screen less 32;
// centred, its bottom edge 8 below the screen's bottom edge (the capsule stands 8 above it
// inside its 16-point transparent margin).
QRect capsuleFrame(const QRect& screen, QSize fitting);

// The prompt card: at least 280 wide, centred, its bottom edge 52 above the screen's bottom.
QRect promptCardFrame(const QRect& screen, QSize fitting);

// The secure-input alert: centred, its bottom edge 8 above the screen's bottom.
QRect alertFrame(const QRect& screen, QSize size);

// Where the floating panels go: the screen of the front application's front window, else the
// screen under the pointer.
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

// The desktop's screens through Qt. The front window's frame comes from a provider (the
// target-application lookup); without one, or when it gives none, there is no front screen.
class QtScreenLocator final : public ScreenLocator {
public:
    using FrontWindowFrame = std::function<std::optional<QRect>()>;
    explicit QtScreenLocator(FrontWindowFrame frontWindowFrame = {});

    std::optional<QRect> frontWindowScreen() override;
    QCoro::Task<std::optional<QRect>> frontWindowScreenAsync() override;
    std::optional<QRect> screenUnderMouse() override;

private:
    FrontWindowFrame frontWindowFrame_;
};

}  // namespace murvo
