/*
 * Declares a QObject that carries the recording capsule's state between the code that drives a
 * dictation and the view that draws it. Values come in through setters and go out through
 * properties with change signals, so the view can bind to them without knowing the writer. Label
 * visibility has no setter: it changes through the show and hide methods and through a timer taken
 * from the clock. Input from the view goes the other way, through invokable methods that run
 * callbacks set beforehand.
 */
#pragma once

#include "pipeline/RecordingState.h"
#include "platform/Clock.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace murvo {

// The observable state of the recording capsule, written by the panel and the pipeline and
// read by the capsule view. Writes of an equal value notify nobody. The microphone and mode
// labels show for good or for 2.5 seconds; a later show or hide replaces a pending hide.
class RecordingIndicatorViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString stateName READ stateName NOTIFY stateChanged)
    Q_PROPERTY(QString stateMessage READ stateMessage NOTIFY stateChanged)
    Q_PROPERTY(QString promptTitle READ promptTitle NOTIFY stateChanged)
    Q_PROPERTY(QString promptActionLabel READ promptActionLabel NOTIFY stateChanged)
    Q_PROPERTY(bool waveRevealed READ waveRevealed WRITE setWaveRevealed NOTIFY waveRevealedChanged)
    Q_PROPERTY(QString microphoneName READ microphoneNameText NOTIFY microphoneNameChanged)
    Q_PROPERTY(bool isBluetoothMicrophone READ isBluetoothMicrophone WRITE setIsBluetoothMicrophone NOTIFY
                   isBluetoothMicrophoneChanged)
    Q_PROPERTY(QString modeName READ modeNameText NOTIFY modeNameChanged)
    Q_PROPERTY(bool errorIsNeutral READ errorIsNeutral WRITE setErrorIsNeutral NOTIFY errorIsNeutralChanged)
    Q_PROPERTY(int backgroundJobCount READ backgroundJobCount WRITE setBackgroundJobCount NOTIFY
                   backgroundJobCountChanged)
    Q_PROPERTY(bool modeIsManualOverride READ modeIsManualOverride WRITE setModeIsManualOverride NOTIFY
                   modeIsManualOverrideChanged)
    Q_PROPERTY(bool isRewriteTarget READ isRewriteTarget WRITE setIsRewriteTarget NOTIFY isRewriteTargetChanged)
    Q_PROPERTY(bool micLabelVisible READ micLabelVisible NOTIFY micLabelVisibleChanged)
    Q_PROPERTY(bool modeLabelVisible READ modeLabelVisible NOTIFY modeLabelVisibleChanged)
    Q_PROPERTY(QString typingText READ typingText WRITE setTypingText NOTIFY typingTextChanged)

public:
    // How long a label stays after the latest show that was not persistent.
    static constexpr Duration labelShowTime = std::chrono::milliseconds(2500);

    // The clock is kept as a reference and used for each timed label, so it has to outlive the
    // view model.
    explicit RecordingIndicatorViewModel(Clock& clock, QObject* parent = nullptr);
    ~RecordingIndicatorViewModel() override;

    // The four string getters below are derived from this one value and share stateChanged, so a
    // change in any part of the state makes the view read all four again.
    const RecordingState& state() const { return state_; }
    void setState(const RecordingState& state);
    QString stateName() const { return state_.caseName(); }
    QString stateMessage() const { return state_.message; }
    QString promptTitle() const { return state_.title; }
    QString promptActionLabel() const { return state_.actionLabel; }

    bool waveRevealed() const { return waveRevealed_; }
    void setWaveRevealed(bool revealed);

    // The optional tells C++ callers whether a name is known; the text getter beside it feeds the
    // property and turns an absent name into an empty string.
    const std::optional<QString>& microphoneName() const { return microphoneName_; }
    QString microphoneNameText() const { return microphoneName_.value_or(QString()); }
    void setMicrophoneName(const std::optional<QString>& name);

    bool isBluetoothMicrophone() const { return isBluetoothMicrophone_; }
    void setIsBluetoothMicrophone(bool bluetooth);

    // As with the microphone, an absent mode name reaches the property as an empty string.
    const std::optional<QString>& modeName() const { return modeName_; }
    QString modeNameText() const { return modeName_.value_or(QString()); }
    void setModeName(const std::optional<QString>& name);

    bool errorIsNeutral() const { return errorIsNeutral_; }
    void setErrorIsNeutral(bool neutral);

    // RecordingOrchestrator writes the length of its job queue here whenever the queue changes.
    int backgroundJobCount() const { return backgroundJobCount_; }
    void setBackgroundJobCount(int count);

    bool modeIsManualOverride() const { return modeIsManualOverride_; }
    void setModeIsManualOverride(bool manual);

    // Set to true once a selection has been read for the dictation being recorded, and cleared
    // when a new target is captured or the current flow is reset.
    bool isRewriteTarget() const { return isRewriteTarget_; }
    void setIsRewriteTarget(bool rewrite);

    bool micLabelVisible() const { return micLabelVisible_; }
    bool modeLabelVisible() const { return modeLabelVisible_; }
    // With persistent true the label stays until it is hidden; with false it hides itself after
    // labelShowTime.
    Q_INVOKABLE void showMicLabel(bool persistent);
    Q_INVOKABLE void hideMicLabel();
    Q_INVOKABLE void showModeLabel(bool persistent);
    Q_INVOKABLE void hideModeLabel();

    // RecordingOrchestrator reads this when the typing is submitted and trims it there, so
    // surrounding blanks may stay in it.
    const QString& typingText() const { return typingText_; }
    void setTypingText(const QString& text);

    // Callbacks of the capsule's controls; every write replaces the callback and notifies.
    void setOnModeLabelTap(std::function<void()> callback);
    void setOnCancel(std::function<void()> callback);
    void setOnConfirm(std::function<void()> callback);
    void setOnTypingSubmit(std::function<void()> callback);
    // The getters return an empty function when nothing is set, so a caller should test the result
    // before calling it.
    const std::function<void()>& onCancel() const { return onCancel_; }
    const std::function<void()>& onConfirm() const { return onConfirm_; }
    const std::function<void()>& onTypingSubmit() const { return onTypingSubmit_; }
    const std::function<void()>& onModeLabelTap() const { return onModeLabelTap_; }

    // The view's controls call these; each runs its callback when one is set.
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void submitTyping();
    Q_INVOKABLE void tapModeLabel();

signals:
    void stateChanged();
    void waveRevealedChanged();
    void microphoneNameChanged();
    void isBluetoothMicrophoneChanged();
    void modeNameChanged();
    void errorIsNeutralChanged();
    void backgroundJobCountChanged();
    void modeIsManualOverrideChanged();
    void isRewriteTargetChanged();
    void micLabelVisibleChanged();
    void modeLabelVisibleChanged();
    void typingTextChanged();
    // One signal for all four callbacks; it does not say which was written, and no property names
    // it, so a listener has to connect to it directly.
    void callbacksChanged();

private:
    // The flag and the timer have to be members of this object, because the pending hide uses the
    // flag after the call has returned. The last argument is the signal that belongs to that flag.
    void showLabel(bool persistent, bool& visible, std::unique_ptr<Timer>& hideTimer, void (RecordingIndicatorViewModel::*changed)());
    void hideLabel(bool& visible, std::unique_ptr<Timer>& hideTimer, void (RecordingIndicatorViewModel::*changed)());
    // The single place where both label flags change, so an immediate hide and a timed one notify
    // in the same way.
    void setLabelVisible(bool& field, bool value, void (RecordingIndicatorViewModel::*changed)());

    Clock& clock_;
    RecordingState state_;
    bool waveRevealed_ = false;
    // Empty means that no microphone name is known, which assign treats as different from an empty
    // name.
    std::optional<QString> microphoneName_;
    bool isBluetoothMicrophone_ = false;
    std::optional<QString> modeName_;
    bool errorIsNeutral_ = false;
    int backgroundJobCount_ = 0;
    bool modeIsManualOverride_ = false;
    bool isRewriteTarget_ = false;
    bool micLabelVisible_ = false;
    bool modeLabelVisible_ = false;
    QString typingText_;
    // The four callbacks start empty, so a control used before they are set does nothing.
    std::function<void()> onModeLabelTap_;
    std::function<void()> onCancel_;
    std::function<void()> onConfirm_;
    std::function<void()> onTypingSubmit_;
    // Destroyed with the view model, so a pending hide never outlives it.
    std::unique_ptr<Timer> micHideTimer_;
    // Separate from the microphone label's timer, so each label runs out on its own.
    std::unique_ptr<Timer> modeHideTimer_;
};

}  // namespace murvo
