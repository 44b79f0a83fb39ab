/*
 * Keeps a panel's window state and screen lookups in memory, so panel tests run without a desktop.
 * The window stores the frame, opacity and focus it is given and logs animations, shakes and focus
 * changes in call order. An animation is only held: its end values and callback take effect when
 * the test calls finishAnimation(). The screen locator answers with whatever rectangles the test
 * has set.
 */
#pragma once

#include "indicator/FloatingWindow.h"
#include "indicator/ScreenHelpers.h"

#include <QStringList>

#include <optional>

namespace murvo::test {

// A window that records what the panels do to it. Animations wait until finishAnimation().
class FakeFloatingWindow final : public FloatingWindow {
public:
    struct Animation {
        QRect frame;
        double opacity = 0;
        Duration duration{};
        std::function<void()> onFinished;
    };

    QRect frame() const override { return frame_; }
    void setFrame(const QRect& frame) override {
        frame_ = frame;
        // Counts direct calls only; finishAnimation() writes frame_ itself and leaves this number
        // alone.
        ++frameSets;
    }
    double opacity() const override { return opacity_; }
    void setOpacity(double opacity) override { opacity_ = opacity; }
    bool acceptsMouse() const override { return acceptsMouse_; }
    void setAcceptsMouse(bool accepts) override { acceptsMouse_ = accepts; }
    // Holds one animation at a time: a second call replaces the first, whose onFinished then never
    // runs. The easing curve is ignored.
    void animate(const QRect& frame, double opacity, Duration duration, const QEasingCurve&,
                 std::function<void()> onFinished) override {
        animation = Animation{frame, opacity, duration, std::move(onFinished)};
        log << QStringLiteral("animate");
    }
    // Drops the pending animation together with its onFinished, which is not called.
    void stopAnimations() override {
        // The window stays where the animation had brought it (here: where it started).
        animation.reset();
        log << QStringLiteral("stop");
    }
    void shake(int distance, Duration) override { log << QStringLiteral("shake:%1").arg(distance); }
    QSize fittingSize() override { return fitting; }
    void takeKeyboardFocus() override {
        focused = true;
        log << QStringLiteral("focus");
    }
    void releaseKeyboardFocus() override {
        focused = false;
        log << QStringLiteral("unfocus");
    }
    bool hasKeyboardFocus() const override { return focused; }

    // Runs the pending animation to its end.
    void finishAnimation() {
        if (!animation) return;
        // Taken out and cleared before the callback runs, because onFinished may call animate()
        // again; clearing afterwards would lose that new animation.
        Animation a = std::move(*animation);
        animation.reset();
        frame_ = a.frame;
        opacity_ = a.opacity;
        if (a.onFinished) a.onFinished();
    }
    // opacity_ starts at 1, so a new fake counts as visible until a panel sets it to 0.
    bool visible() const { return opacity_ > 0; }

    QSize fitting{400, 62};
    std::optional<Animation> animation;
    bool focused = false;
    int frameSets = 0;
    QStringList log;

private:
    QRect frame_;
    double opacity_ = 1;
    bool acceptsMouse_ = true;
};

class FakeScreenLocator final : public ScreenLocator {
public:
    std::optional<QRect> frontWindowScreen() override { return front; }
    QCoro::Task<std::optional<QRect>> frontWindowScreenAsync() override {
        ++asyncQueries;
        co_return front;
    }
    std::optional<QRect> screenUnderMouse() override { return underMouse; }

    // Empty stands for no screen found, which is how a test provokes the fallback to underMouse.
    std::optional<QRect> front;
    std::optional<QRect> underMouse;
    int asyncQueries = 0;
};

}  // namespace murvo::test
