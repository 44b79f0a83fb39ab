#pragma once

#include "input/FnAbsenceDetector.h"
#include "input/KeyShortcut.h"
#include "ui/onboarding/OnboardingServices.h"

#include <QObject>
#include <QString>

#include <memory>

namespace murvo {

class HotkeyRecorderViewModel;
class Timer;

enum class HotkeyStepPhase { needsPermission, waiting, detected, recordingShortcut };

// The last step: grant Accessibility, then press the dictation hotkey once. While it is shown
// the step holds the process-wide hotkey handler, so a press is reported here instead of
// starting a dictation. The host creates one when the step appears and deletes it when the
// step goes away (call disappeared() first).
class HotkeyStepModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString phase READ phaseName NOTIFY changed)
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString shortcutName READ shortcutName NOTIFY changed)
    Q_PROPERTY(bool accessibilityGranted READ accessibilityGranted NOTIFY changed)
    Q_PROPERTY(bool shortcutDetected READ shortcutDetected NOTIFY changed)
    Q_PROPERTY(bool showsFnHelp READ showsFnHelp NOTIFY changed)
    Q_PROPERTY(bool watchesFnKey READ watchesFnKey NOTIFY changed)
    Q_PROPERTY(bool isRecordingShortcut READ isRecordingShortcut WRITE setRecordingShortcut NOTIFY changed)
    Q_PROPERTY(int recorderStartRequest READ recorderStartRequest NOTIFY changed)
    Q_PROPERTY(bool isPreview READ isPreview CONSTANT)
    Q_PROPERTY(QString continueTitle READ continueTitle CONSTANT)
    Q_PROPERTY(QObject* recorder READ recorderObject CONSTANT)

public:
    explicit HotkeyStepModel(OnboardingServices services, QObject* parent = nullptr);
    ~HotkeyStepModel() override;

    HotkeyStepPhase phase() const;
    QString phaseName() const;
    QString eyebrow() const;
    // Source texts; a title that names the shortcut carries "%1" for it.
    QString title() const;
    QString subtitle() const;
    QString shortcutName() const;
    const KeyShortcut& shortcut() const { return shortcut_; }
    bool accessibilityGranted() const { return accessibilityGranted_; }
    bool shortcutDetected() const { return shortcutDetected_; }
    bool isRecordingShortcut() const { return isRecordingShortcut_; }
    void setRecordingShortcut(bool recording);
    int recorderStartRequest() const { return recorderStartRequest_; }
    bool isPreview() const { return services_.isPreview; }
    QString continueTitle() const;
    const FnAbsenceDetector& fnDetector() const { return fnDetector_; }
    bool fnKeySuspectedMissing() const;
    bool watchesFnKey() const;
    bool showsFnHelp() const;
    bool isPolling() const;
    QObject* recorderObject() const;

    // Installs the hotkey handler, starts the Fn watch and the permission poll as needed, and
    // posts "onboardingAccessibilityGranted" once when the permission is there.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();

    Q_INVOKABLE void openAccessibilitySettings();
    Q_INVOKABLE void requestNewShortcut();
    Q_INVOKABLE void useRightCommand();

    // Key evidence for the Fn watch, fed by whoever observes the keyboard while the watch runs.
    void observeKeyDown(KeyCode code, bool commandHeld, bool isRepeat);
    void observeFnDown();

signals:
    void changed();

private:
    void startAccessibilityPoll();
    void pollTick();
    void startFnWatch();
    void stopFnWatch();
    void reloadShortcut();
    void markAccessibilityGranted();
    void update();

    OnboardingServices services_;
    KeyShortcut shortcut_;
    bool accessibilityGranted_ = false;
    bool shortcutDetected_ = false;
    bool hotkeyMonitorStarted_ = false;
    bool isRecordingShortcut_ = false;
    int recorderStartRequest_ = 0;
    bool watching_ = false;
    bool shown_ = false;
    FnAbsenceDetector fnDetector_;
    std::unique_ptr<Timer> pollTimer_;
    std::unique_ptr<Timer> fnTimer_;
    QMetaObject::Connection shortcutObserver_;
    HotkeyRecorderViewModel* recorder_ = nullptr;
};

}  // namespace murvo
