#pragma once

#include "app/OrchestratorPort.h"

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <memory>

namespace murvo {

class Clock;
class HotkeyPort;
class NotificationCenter;
class PermissionManager;
class SecureInputPort;
class Timer;
class UpdatePort;
class UserDefaults;

// The one application-wide view model: owns the way from the hotkey monitor to the
// dictation pipeline, decides when the monitor starts, and lets the update manager and the
// secure-input watcher read the pipeline's state. Main thread.
class MenuBarViewModel : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kHotkeyUnavailableDelay{1500};

    struct Dependencies {
        OrchestratorPort* orchestrator = nullptr;
        HotkeyPort* hotkeys = nullptr;
        PermissionManager* permissions = nullptr;
        UpdatePort* updates = nullptr;
        SecureInputPort* secureInput = nullptr;
        UserDefaults* defaults = nullptr;
        NotificationCenter* notifications = nullptr;
        Clock* clock = nullptr;
    };

    explicit MenuBarViewModel(Dependencies dependencies, QObject* parent = nullptr);
    ~MenuBarViewModel() override;

    OrchestratorPort& orchestrator() const { return *deps_.orchestrator; }

    // Wires the hotkeys to the pipeline and starts the monitor when it may; only the first
    // call does anything.
    void setup();
    bool didSetup() const { return didSetup_; }
    // Waiting for "onboardingAccessibilityGranted" before the monitor starts.
    bool isWaitingForAccessibility() const { return static_cast<bool>(onboardingObserver_); }

    // While set (the onboarding practice and hotkey steps), dictation hotkey presses go
    // here instead of to the pipeline.
    std::function<void()> onboardingHotkeyHandler;

    // The pipeline's state, or idle once this view model is gone.
    PipelineStateProvider stateProvider();

private:
    void onHotkeyUnavailable();

    Dependencies deps_;
    bool didSetup_ = false;
    QMetaObject::Connection onboardingObserver_;
    std::unique_ptr<Timer> unavailableCheck_;
};

}  // namespace murvo
