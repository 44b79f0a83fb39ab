/*
 * Offers the practice step to QML as read-only properties and invokable actions. Text, button and
 * capsule properties share one change signal, so a single emission makes their bindings re-read
 * together. The level has its own signal, so level updates leave those bindings alone. appeared()
 * and disappeared() are neither slots nor invokable, so they have to be called from C++.
 */
#pragma once

#include "input/KeyShortcut.h"
#include "platform/Job.h"
#include "ui/onboarding/OnboardingServices.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace murvo {

// Incomplete types here: code that deletes the timer or converts the indicator to QObject* must
// sit where their full definitions are included.
class OnboardingRecordingIndicator;
class OnboardingRecordingManager;
class Timer;

// The practice step: what it shows follows the practice manager's state; the button, the
// capsule's confirm and the dictation hotkey all toggle the practice.
class PracticeStepModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QStringList statusLines READ statusLines NOTIFY changed)
    Q_PROPERTY(QString statusHotkey READ statusHotkey NOTIFY changed)
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY changed)
    Q_PROPERTY(QString buttonSymbol READ buttonSymbol NOTIFY changed)
    Q_PROPERTY(bool buttonEnabled READ buttonEnabled NOTIFY changed)
    Q_PROPERTY(bool showsCapsule READ showsCapsule NOTIFY changed)
    Q_PROPERTY(QString composerText READ composerText NOTIFY changed)
    Q_PROPERTY(double level READ level NOTIFY levelChanged)
    Q_PROPERTY(bool isPreview READ isPreview CONSTANT)
    Q_PROPERTY(QObject* indicator READ indicatorObject NOTIFY changed)

public:
    PracticeStepModel(OnboardingServices services, OnboardingRecordingManager& manager, std::function<void()> onContinue,
                      QObject* parent = nullptr);
    // Defined out of line because micPollTimer_ is a unique_ptr to a forward-declared Timer, and
    // deleting it needs the complete type.
    ~PracticeStepModel() override;

    QString state() const;
    QString title() const;
    // Untranslated lines of the status text; an idle second line is "也可以按 %1。" with
    // statusHotkey for %1.
    QStringList statusLines() const;
    QString statusHotkey() const;
    QString buttonTitle() const;
    QString buttonSymbol() const;
    bool buttonEnabled() const;
    bool showsCapsule() const;
    QString composerText() const;
    double level() const;
    bool isPreview() const { return services_.isPreview; }
    bool hotkeyUsable() const { return hotkeyUsable_; }
    bool isPollingMicrophone() const;
    // The capsule, while the practice records or is processed.
    OnboardingRecordingIndicator* indicator() const { return indicator_; }
    QObject* indicatorObject() const;

    Q_INVOKABLE void primaryAction();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void cancelRecording();
    Q_INVOKABLE void continueTapped();
    void appeared();
    void disappeared();

signals:
    void changed();
    void levelChanged();

private:
    void toggleManager();
    void micPollTick();
    void syncIndicator();

    // isPreview is a CONSTANT property read from here, so bindings would not notice the flag
    // changing after construction.
    OnboardingServices services_;
    // Held by reference, so the manager must outlive this model.
    OnboardingRecordingManager& manager_;
    std::function<void()> onContinue_;
    KeyShortcut shortcut_;
    bool hotkeyUsable_ = false;
    bool shown_ = false;
    std::unique_ptr<Timer> micPollTimer_;
    // Null by default, so callers of indicator() must check it. The raw pointer deletes nothing by
    // itself.
    OnboardingRecordingIndicator* indicator_ = nullptr;
};

}  // namespace murvo
