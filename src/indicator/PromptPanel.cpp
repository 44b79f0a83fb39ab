/*
 * Shows and hides the prompt card by sliding its window and changing its opacity. A show replaces
 * the content, measures the card and slides it in; the buttons run their handler and then dismiss.
 * The end of a dismissal is asynchronous and compares generation_ to see whether a newer show has
 * taken over.
 */
#include "indicator/PromptPanel.h"

#include <QPointer>

namespace murvo {

QEasingCurve slideInCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.16, 1.0), QPointF(0.3, 1.0), QPointF(1, 1));
    return curve;
}

QEasingCurve slideOutCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.55, 0.0), QPointF(1.0, 0.45), QPointF(1, 1));
    return curve;
}

PromptPanel::PromptPanel(ScreenLocator& screens, const WindowFactory& makeWindow, std::function<void()> playErrorSound,
                         QObject* parent)
    : QObject(parent), screens_(screens), playErrorSound_(std::move(playErrorSound)) {
    window_ = makeWindow(*this);
    window_->setOpacity(0);
    window_->setAcceptsMouse(false);
}

PromptPanel::~PromptPanel() = default;

void PromptPanel::show(const QString& title, const QString& message, const QString& actionLabel,
                       std::function<void()> onAction, const std::optional<QString>& secondaryLabel,
                       std::function<void()> onSecondaryAction) {
    window_->stopAnimations();
    ++generation_;
    onAction_ = std::move(onAction);
    onSecondaryAction_ = std::move(onSecondaryAction);
    title_ = title;
    message_ = message;
    actionLabel_ = actionLabel;
    secondaryLabel_ = secondaryLabel;
    // Must come before the measuring below, so that the bound views hold the new texts when
    // fittingSize lays them out.
    emit contentChanged();

    const QSize fitting = window_->fittingSize();
    const auto screen = screens_.screenUnderMouse();
    if (!screen) return;
    const QRect target = promptCardFrame(*screen, fitting);
    // Starts 20 below the target and fully transparent; the animation brings it up.
    window_->setFrame(target.translated(0, 20));
    window_->setOpacity(0);
    window_->setAcceptsMouse(true);
    window_->animate(target, 1, showTime, slideInCurve());
    if (playErrorSound_) playErrorSound_();
}

void PromptPanel::dismiss() {
    const QRect frame = window_->frame();
    const quint64 generation = generation_;
    QPointer<PromptPanel> self(this);
    window_->animate(frame.translated(0, 20), 0, dismissTime, slideOutCurve(), [self, generation] {
        // The panel may be gone by now, or a newer show may have raised generation_.
        if (!self || self->generation_ != generation) return;
        self->window_->setAcceptsMouse(false);
        self->window_->setOpacity(0);
        self->onAction_ = nullptr;
        self->onSecondaryAction_ = nullptr;
        if (self->onDismissed) {
            // Called through a copy, since the callback may replace or clear onDismissed while it
            // runs.
            auto callback = self->onDismissed;
            callback();
        }
    });
}

void PromptPanel::activateAction() {
    // The copy keeps the handler alive even if it replaces onAction_ during the call.
    if (auto action = onAction_) action();
    dismiss();
}

void PromptPanel::activateSecondary() {
    if (auto action = onSecondaryAction_) action();
    dismiss();
}

void PromptPanel::close() { dismiss(); }

}  // namespace murvo
