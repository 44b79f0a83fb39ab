#pragma once

#include "input/GlobalHotkeyMonitor.h"
#include "platform/SerialExecutor.h"

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace murvo {

class NotificationCenter;
class UserDefaults;

// The owner of the global hotkey: loads the saved dictation shortcut into the monitor, starts
// the tap, forwards taps and hold phases to the callbacks the shell sets, follows
// "hotkeyShortcutChanged", and every 5 s checks that the tap is alive, rebuilding it or
// reporting the hotkey unavailable (and later recovered). Main thread.
class HotkeyManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hotkeyUnavailable READ hotkeyUnavailable NOTIFY hotkeyUnavailableChanged)
public:
    // Probes of the health check. The first two are thread-safe and run on the probe thread.
    struct HealthProbes {
        std::function<bool()> isAccessibilityTrusted;
        std::function<bool(const KeyboardTap::Liveness&)> isTapAlive;
        std::function<bool()> startTap;
        std::function<void()> stopTap;
        std::function<KeyboardTap::Liveness()> tapSnapshot;
    };

    static constexpr Duration healthInterval = std::chrono::seconds(5);

    // With the desktop's tap, the program's clock, defaults and notification centre.
    HotkeyManager();
    HotkeyManager(std::unique_ptr<KeyboardTap> tap, Clock& clock, UserDefaults& defaults, NotificationCenter& center,
                  QObject* parent = nullptr);
    ~HotkeyManager() override;

    void start();

    GlobalHotkeyMonitor& monitor() { return *monitor_; }
    KeyboardTap& tap() { return *tap_; }
    bool hotkeyUnavailable() const { return hotkeyUnavailable_; }
    bool watchesSilentInputShortcut() const;

    // The shell's trust check (whether the desktop lets the program take keys at all) may
    // replace the default one, which asks the tap. It must be thread-safe.
    void setAccessibilityTrustProbe(std::function<bool()> probe);

    std::function<void(MonoTime)> onToggleRecording;
    std::function<void(HotkeyHoldPhase)> onHold;
    std::function<void()> onToggleSilentInput;
    std::function<void()> onHotkeyUnavailable;
    std::function<void()> onHotkeyRecovered;

signals:
    void hotkeyUnavailableChanged(bool unavailable);
    // A health check has been evaluated.
    void healthChecked(bool trusted, bool alive);

private:
    void loadShortcut();
    void emptySilentSlot();
    void setHotkeyUnavailable(bool unavailable);
    void runHealthCheck();
    void evaluate(bool trusted, bool alive);

    std::unique_ptr<KeyboardTap> tap_;
    Clock& clock_;
    UserDefaults& defaults_;
    NotificationCenter& center_;
    std::unique_ptr<GlobalHotkeyMonitor> monitor_;
    std::vector<QMetaObject::Connection> observers_;
    std::unique_ptr<Timer> healthTimer_;
    HealthProbes probes_;
    SerialExecutor probeQueue_{QStringLiteral("ai.murvo.hotkey-health")};
    bool probeInFlight_ = false;
    bool hotkeyUnavailable_ = false;
};

}  // namespace murvo
