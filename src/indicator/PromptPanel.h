#pragma once

#include "indicator/FloatingWindow.h"
#include "indicator/ScreenHelpers.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace murvo {

// The card that floats above the capsule when the pipeline needs the user to act first: a
// title, a message, a main button, maybe a second one, and a close button. It never takes the
// focus. The look is PromptCard.qml, bound to this object.
class PromptPanel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(QString message READ message NOTIFY contentChanged)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY contentChanged)
    Q_PROPERTY(QString secondaryLabel READ secondaryLabel NOTIFY contentChanged)
    Q_PROPERTY(bool hasSecondary READ hasSecondary NOTIFY contentChanged)

public:
    using WindowFactory = std::function<std::unique_ptr<FloatingWindow>(PromptPanel&)>;

    static constexpr Duration showTime = std::chrono::milliseconds(250);
    static constexpr Duration dismissTime = std::chrono::milliseconds(180);

    PromptPanel(ScreenLocator& screens, const WindowFactory& makeWindow, std::function<void()> playErrorSound,
                QObject* parent = nullptr);
    ~PromptPanel() override;

    // Replaces texts and handlers and slides the card in from 20 below, with the error sound.
    // Without a screen nothing shows.
    void show(const QString& title, const QString& message, const QString& actionLabel, std::function<void()> onAction,
              const std::optional<QString>& secondaryLabel = std::nullopt,
              std::function<void()> onSecondaryAction = {});
    // Slides the card away; then empties the handlers and calls onDismissed. A card shown while
    // the slide still runs stays up: the older dismissal then does nothing more.
    void dismiss();

    // Run after every completed dismissal; set by the owner.
    std::function<void()> onDismissed;

    FloatingWindow& window() { return *window_; }
    bool hasHandlers() const { return static_cast<bool>(onAction_) || static_cast<bool>(onSecondaryAction_); }

    QString title() const { return title_; }
    QString message() const { return message_; }
    QString actionLabel() const { return actionLabel_; }
    QString secondaryLabel() const { return secondaryLabel_.value_or(QString()); }
    bool hasSecondary() const { return secondaryLabel_.has_value() && static_cast<bool>(onSecondaryAction_); }

    // The card's buttons.
    Q_INVOKABLE void activateAction();
    Q_INVOKABLE void activateSecondary();
    Q_INVOKABLE void close();

signals:
    void contentChanged();

private:
    ScreenLocator& screens_;
    std::unique_ptr<FloatingWindow> window_;
    std::function<void()> playErrorSound_;
    std::function<void()> onAction_;
    std::function<void()> onSecondaryAction_;
    QString title_;
    QString message_;
    QString actionLabel_;
    std::optional<QString> secondaryLabel_;
    // Counts shows, so a dismissal that finishes after a newer show leaves that card alone.
    quint64 generation_ = 0;
};

// The eased curves of the panels' slides.
QEasingCurve slideInCurve();
QEasingCurve slideOutCurve();

}  // namespace murvo
