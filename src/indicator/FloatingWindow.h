#pragma once

#include "platform/Clock.h"

#include <QEasingCurve>
#include <QRect>
#include <QSize>

#include <functional>

namespace murvo {

// What the floating panels need of their window: a frameless, always-on-top window that never
// takes the focus unless asked. Frames are in desktop coordinates. The real one is
// QuickFloatingWindow; tests use a fake.
class FloatingWindow {
public:
    virtual ~FloatingWindow() = default;

    virtual QRect frame() const = 0;
    virtual void setFrame(const QRect& frame) = 0;
    // 0 hides the window, 1 shows it fully.
    virtual double opacity() const = 0;
    virtual void setOpacity(double opacity) = 0;
    virtual bool acceptsMouse() const = 0;
    virtual void setAcceptsMouse(bool accepts) = 0;
    // Moves the frame and the opacity to the targets over `duration`; `onFinished` runs when the
    // animation completes, never when stopAnimations() cut it short.
    virtual void animate(const QRect& frame, double opacity, Duration duration, const QEasingCurve& curve,
                         std::function<void()> onFinished = {}) = 0;
    // Ends any running fade, slide or shake where it stands.
    virtual void stopAnimations() = 0;
    // Shakes sideways by `distance` three times over `duration`, ending where it started.
    virtual void shake(int distance, Duration duration) = 0;
    // The size the content wants.
    virtual QSize fittingSize() = 0;
    // Takes the keyboard focus (the typing field) / hands it back to the window that had it.
    virtual void takeKeyboardFocus() = 0;
    virtual void releaseKeyboardFocus() = 0;
    virtual bool hasKeyboardFocus() const = 0;
};

}  // namespace murvo
