/*
 * Connects hotkey events to the dictation pipeline and holds the hotkey monitor back until it may
 * run. setup() prepares the orchestrator, installs the callbacks, starts the monitor or waits for
 * a notification, and last hands out the state provider. Events then arrive through the callbacks,
 * where onboardingHotkeyHandler, looked up at each press, decides whether toggles and holds reach
 * the orchestrator.
 */
#include "app/MenuBarViewModel.h"

#include "app/HotkeyPort.h"
#include "app/PermissionManager.h"
#include "app/SecureInputPort.h"
#include "app/UpdatePort.h"
#include "data/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QPointer>

namespace murvo {

namespace {
MURVO_LOG_CATEGORY(lc, "MenuBarViewModel")
}  // namespace

MenuBarViewModel::MenuBarViewModel(Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(dependencies) {}

MenuBarViewModel::~MenuBarViewModel() {
    if (onboardingObserver_) QObject::disconnect(onboardingObserver_);
}

PipelineStateProvider MenuBarViewModel::stateProvider() {
    // After this object's destruction the guarded pointer is null, so idle is returned without
    // touching deps_.
    return [self = QPointer(this)] { return self ? self->deps_.orchestrator->state() : PipelineState::idle(); };
}

void MenuBarViewModel::setup() {
    if (didSetup_) return;
    didSetup_ = true;

    // The hold controller must exist before the first key can arrive.
    deps_.orchestrator->setUp();

    // The callbacks are handed to the hotkey port and the destructor does not withdraw them, so
    // each checks this guarded pointer first.
    const QPointer<MenuBarViewModel> self(this);
    HotkeyCallbacks callbacks;
    callbacks.onToggleRecording = [self](quint64 hostTime) {
        if (!self) return;
        if (self->onboardingHotkeyHandler) {
            self->onboardingHotkeyHandler();
            return;
        }
        self->deps_.orchestrator->handleHotkeyToggle(hostTime);
    };
    callbacks.onHold = [self](const HotkeyHold& hold) {
        if (!self) return;
        if (self->onboardingHotkeyHandler) {
            // Onboarding only counts the press; the rest of the hold is nobody's.
            if (hold.phase == HotkeyHold::Phase::Began) self->onboardingHotkeyHandler();
            return;
        }
        if (self->deps_.orchestrator->hasHoldController()) self->deps_.orchestrator->handleHold(hold);
    };
    callbacks.onToggleSilentInput = [self] {
        if (self) self->deps_.orchestrator->handleSilentInputHotkey();
    };
    callbacks.onHotkeyUnavailable = [self] {
        if (self) self->onHotkeyUnavailable();
    };
    callbacks.onHotkeyRecovered = [self] {
        if (self) self->deps_.orchestrator->handleHotkeyRecovered();
    };
    deps_.hotkeys->setCallbacks(std::move(callbacks));

    // Completed onboarding is enough by itself, even with Accessibility not granted; with neither,
    // start() waits for the notification below.
    if (readBool(*deps_.defaults, keys::onboardingCompleted) || deps_.permissions->isAccessibilityGranted()) {
        deps_.hotkeys->start();
    } else {
        qCInfo(lc()) << "Hotkeys wait until onboarding has Accessibility";
        onboardingObserver_ = deps_.notifications->observe(
            QString::fromLatin1(notifications::onboardingAccessibilityGranted), this, [this](const Notification&) {
                // Clearing the handle also ends isWaitingForAccessibility(), and a repeated
                // notification returns here instead of calling start() again.
                if (!onboardingObserver_) return;
                QObject::disconnect(onboardingObserver_);
                onboardingObserver_ = {};
                deps_.hotkeys->start();
            });
    }

    if (deps_.updates) deps_.updates->setOrchestratorStateProvider(stateProvider());
    if (deps_.secureInput) deps_.secureInput->setOrchestratorStateProvider(stateProvider());
}

void MenuBarViewModel::onHotkeyUnavailable() {
    // During onboarding a loss is dropped, with no later check scheduled.
    if (!readBool(*deps_.defaults, keys::onboardingCompleted)) return;
    // A tap that comes back within the delay clears the flag first, so no prompt shows.
    unavailableCheck_ = deps_.clock->singleShot(kHotkeyUnavailableDelay, [self = QPointer(this)] {
        // The flag is read when the timer fires: a loss reported at 0 ms is judged at 1500 ms.
        if (self && self->deps_.hotkeys->hotkeyUnavailable()) self->deps_.orchestrator->handleHotkeyUnavailable();
    });
}

}  // namespace murvo
