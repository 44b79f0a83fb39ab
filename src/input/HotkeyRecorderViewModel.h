#pragma once

#include "input/KeyShortcut.h"
#include "input/SystemHotkeys.h"
#include "platform/Clock.h"
#include "platform/KeyboardTap.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace murvo {

class GlobalHotkeyMonitor;
class NotificationCenter;
class UserDefaults;

enum class RecorderStopReason { saved, escape, cancelButton, fieldTapped, mouseClick, appResignedActive, viewDisappeared };

// The state of the shortcut recorder: a field showing the dictation hotkey that, once clicked,
// records the next key combination (or Fn alone, or modifier keys alone) and saves it at once.
// While recording, keys come from the hotkey monitor's raw-event hook, so they reach neither
// the focused application nor the hotkey logic. Main thread only.
class HotkeyRecorderViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY changed)
    Q_PROPERTY(QStringList pendingDisplay READ pendingDisplay NOTIFY changed)
    Q_PROPERTY(QStringList currentParts READ currentParts NOTIFY changed)
    Q_PROPERTY(QString conflictNote READ conflictNote NOTIFY changed)
    Q_PROPERTY(QString mediaKeyHint READ mediaKeyHint NOTIFY changed)
    Q_PROPERTY(QString rejectionNote READ rejectionNote NOTIFY changed)
    Q_PROPERTY(bool showConflictWarning READ showConflictWarning WRITE setShowConflictWarning NOTIFY changed)
    Q_PROPERTY(int startRequest READ startRequest WRITE setStartRequest NOTIFY changed)
public:
    struct Dependencies {
        UserDefaults* defaults = nullptr;
        NotificationCenter* center = nullptr;
        SystemHotkeys* systemHotkeys = nullptr;
        Clock* clock = nullptr;
        // The running monitor (GlobalHotkeyMonitor::current by default).
        std::function<GlobalHotkeyMonitor*()> monitor;
        // The modifiers held right now, in the four bits that count. Unset: none at the start,
        // and the flags of the last key event while recording.
        std::function<ModifierFlags()> heldModifiers;
    };

    explicit HotkeyRecorderViewModel(Dependencies deps, QObject* parent = nullptr);
    // The program's defaults, notification centre, system shortcut list and clock.
    explicit HotkeyRecorderViewModel(QObject* parent = nullptr);
    ~HotkeyRecorderViewModel() override;

    bool showConflictWarning() const { return showConflictWarning_; }
    void setShowConflictWarning(bool show);
    int startRequest() const { return startRequest_; }
    // Each change starts recording, unless already recording.
    void setStartRequest(int value);
    std::function<void(bool)> onRecordingChange;

    bool isRecording() const { return isRecording_; }
    const KeyShortcut& currentShortcut() const { return currentShortcut_; }
    QStringList currentParts() const { return currentShortcut_.displayParts(); }
    const QStringList& pendingDisplay() const { return pendingDisplay_; }
    std::optional<KeyShortcut::RecordingRejection> recordingRejection() const { return recordingRejection_; }
    const QString& rejectedDisplayName() const { return rejectedDisplayName_; }
    bool showMediaKeyHint() const { return showMediaKeyHint_; }
    // True from 0.2 s after recording began: a mouse-down in the program's windows ends it.
    bool clickMonitorArmed() const { return clickMonitorArmed_; }

    // The notes under the field; empty when not shown.
    QString conflictNote() const;
    QString mediaKeyHint() const;
    QString rejectionNote() const;

    Q_INVOKABLE void startRecording();
    void stopRecording(RecorderStopReason reason);
    Q_INVOKABLE void toggleRecording();
    Q_INVOKABLE void cancel() { if (isRecording_) stopRecording(RecorderStopReason::cancelButton); }
    Q_INVOKABLE void resetToDefault();
    Q_INVOKABLE void mouseClicked();
    Q_INVOKABLE void applicationResignedActive() { if (isRecording_) stopRecording(RecorderStopReason::appResignedActive); }
    Q_INVOKABLE void viewDisappeared() { if (isRecording_) stopRecording(RecorderStopReason::viewDisappeared); }

    // The raw-event hook.
    void handleKeyEvent(KeyCode code, ModifierFlags flags, KeyEventType type);

signals:
    void changed();

private:
    // Keys the program takes for itself while a dictation runs: as the hotkey they could not
    // end it (a mode key switches the mode, Esc with the hotkey's modifiers cancels).
    enum class DictationKey { modeKey, escape };

    void handleModifierChange(KeyCode code, ModifierFlags flags, ModifierFlags masked);
    void scheduleSettle();
    void cancelSettle();
    void commitPending();
    bool findRefusal(KeyCode code, ModifierFlags modifiers);
    std::optional<DictationKey> dictationKeyOf(KeyCode code, ModifierFlags modifiers) const;
    void refuse(KeyCode code, ModifierFlags modifiers, bool modifiersHeld);
    void save(const KeyShortcut& shortcut);
    void updatePendingDisplay();
    void clearPending();
    GlobalHotkeyMonitor* monitor() const;

    Dependencies deps_;
    bool showConflictWarning_ = true;
    int startRequest_ = 0;
    KeyShortcut currentShortcut_;
    bool isRecording_ = false;
    QStringList pendingDisplay_;
    std::optional<KeyCode> pendingKeyCode_;
    ModifierFlags pendingModifiers_;
    std::vector<KeyCode> pendingModifierKeyCodes_;
    std::unique_ptr<Timer> settleTimer_;
    std::unique_ptr<Timer> clickArmTimer_;
    bool clickMonitorArmed_ = false;
    bool fnWasDown_ = false;
    bool otherKeyWhileFn_ = false;
    bool showMediaKeyHint_ = false;
    int systemHotkeysLoadTick_ = 0;
    std::optional<KeyShortcut::RecordingRejection> recordingRejection_;
    std::optional<DictationKey> refusedDictationKey_;
    QString rejectedDisplayName_;
    bool rejectedKeyWhileHeld_ = false;
    ModifierFlags lastSeenModifiers_;
};

}  // namespace murvo
