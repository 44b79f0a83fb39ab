#pragma once

#include "indicator/FloatingWindow.h"
#include "platform/WindowSystem.h"

#include <QPointer>
#include <QQuickWindow>
#include <QVariantAnimation>

#include <functional>
#include <memory>
#include <optional>

namespace murvo {

// A FloatingWindow over a QML Window: frameless Qt::Tool, on top, never focused unless asked.
// Opacity 0 unmaps the window (without a compositor an invisible window would still cover the
// screen); fades run on the QML content's opacity. Its shape is masked to the pill-shaped
// items the QML lists in `maskItems`, so the corners show what is behind without a compositor.
class QuickFloatingWindow final : public QObject, public FloatingWindow {
    Q_OBJECT

public:
    // `windows` (the desktop's) names the window to hand the keyboard back to after typing and
    // keeps the window off the taskbar while it holds the keyboard.
    explicit QuickFloatingWindow(QQuickWindow* window, WindowSystem* windows = nullptr);
    ~QuickFloatingWindow() override;

    QRect frame() const override;
    void setFrame(const QRect& frame) override;
    double opacity() const override { return opacity_; }
    void setOpacity(double opacity) override;
    bool acceptsMouse() const override { return acceptsMouse_; }
    void setAcceptsMouse(bool accepts) override;
    void animate(const QRect& frame, double opacity, Duration duration, const QEasingCurve& curve,
                 std::function<void()> onFinished) override;
    void stopAnimations() override;
    void shake(int distance, Duration duration) override;
    QSize fittingSize() override;
    void takeKeyboardFocus() override;
    void releaseKeyboardFocus() override;
    bool hasKeyboardFocus() const override { return focusTaken_; }

    QQuickWindow* quickWindow() const { return window_; }
    // Brings every item's layout up to date now (normally done just before a frame).
    void polishNow();

private:
    void applyFrame(const QRect& frame);
    void updateMask();
    void showWindow();
    void keepPlace();

    QPointer<QQuickWindow> window_;
    WindowSystem* windows_ = nullptr;
    QRect frame_;
    double opacity_ = 1;
    bool acceptsMouse_ = true;
    bool focusTaken_ = false;
    bool placeAgain_ = false;
    std::optional<WId> focusReturn_;
    std::unique_ptr<QVariantAnimation> animation_;
    std::unique_ptr<QVariantAnimation> shakeAnimation_;
};

}  // namespace murvo
