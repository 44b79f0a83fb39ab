/*
 * Connects the keyboard tap, the monitor and the saved shortcut, and keeps the tap alive with a
 * repeating check. start() loads the shortcut, sets the monitor's callbacks, starts the tap and
 * then arms the timer and the settings observer. Each timer tick goes through runHealthCheck(),
 * which probes on a separate queue and brings the two answers back to this object's thread, where
 * evaluate() restarts the tap or changes the availability state. hotkeyUnavailable_ decides which
 * of the two recovery paths evaluate() takes.
 */
#include "input/HotkeyManager.h"

#include "data/SettingsKeys.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QFuture>
#include <QPointer>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "HotkeyManager")

}  // namespace

HotkeyManager::HotkeyManager()
    : HotkeyManager(createDesktopKeyboardTap(), defaultClock(), UserDefaults::standard(),
                    NotificationCenter::defaultCenter()) {}

HotkeyManager::HotkeyManager(std::unique_ptr<KeyboardTap> tap, Clock& clock, UserDefaults& defaults,
                             NotificationCenter& center, QObject* parent)
    : QObject(parent),
      tap_(std::move(tap)),
      clock_(clock),
      defaults_(defaults),
      center_(center),
      monitor_(std::make_unique<GlobalHotkeyMonitor>(*tap_, clock)) {
    // The trust probe runs on the probe thread, so it captures the bare tap pointer instead of
    // reaching through this object. The destructor's drain gives a running probe time to finish
    // with it.
    KeyboardTap* port = tap_.get();
    probes_.isAccessibilityTrusted = [port] { return port->inputAccessAvailable(); };
    // A missing liveness flag counts as a dead tap, the same as a flag that reads false.
    probes_.isTapAlive = [](const KeyboardTap::Liveness& liveness) { return liveness && liveness->load(); };
    probes_.startTap = [this] { return monitor_->startEventTap(); };
    probes_.stopTap = [this] { monitor_->stopEventTap(); };
    probes_.tapSnapshot = [this] { return monitor_->tapLiveness(); };
}

HotkeyManager::~HotkeyManager() {
    // The timer goes first so that no new probe is queued while the destructor drains the old one.
    healthTimer_.reset();
    for (const auto& connection : observers_) QObject::disconnect(connection);
    observers_.clear();
    // Let a probe under way finish before the tap it may read goes away.
    probeQueue_.drain(std::chrono::seconds(2));
    monitor_.reset();
}

void HotkeyManager::setAccessibilityTrustProbe(std::function<bool()> probe) {
    probes_.isAccessibilityTrusted = std::move(probe);
}

void HotkeyManager::loadShortcut() {
    monitor_->setShortcut(KeyShortcut::load(QString::fromLatin1(keys::globalHotkeyShortcut),
                                            KeyShortcut::recordingDefault(), defaults_, center_));
    monitor_->resetPressState();
}

void HotkeyManager::emptySilentSlot() { monitor_->silentShortcut.reset(); }

bool HotkeyManager::watchesSilentInputShortcut() const { return monitor_->silentShortcut.has_value(); }

void HotkeyManager::start() {
    KeyShortcut::migrateLegacyShortcut(defaults_, center_);
    loadShortcut();

    // The monitor posts callbacks to later turns of the main loop, so each one checks through the
    // guarded pointer that the manager still exists.
    QPointer<HotkeyManager> self(this);
    monitor_->onTrigger = [self](MonoTime time) {
        if (!self) return;
        qCDebug(lc()) << "Toggle recording hotkey pressed";
        if (self->onToggleRecording) self->onToggleRecording(time);
    };
    monitor_->onHold = [self](HotkeyHoldPhase phase) {
        if (self && self->onHold) self->onHold(phase);
    };
    emptySilentSlot();
    monitor_->onSilentTrigger = [self] {
        if (!self) return;
        qCDebug(lc()) << "Silent input hotkey pressed";
        if (self->onToggleSilentInput) self->onToggleSilentInput();
    };
    qCInfo(lc()).noquote() << QStringLiteral("Hotkey shortcuts — recording: %1, silent input: %2")
                                  .arg(monitor_->shortcut().displayText(), QStringLiteral("none"));

    // The shortcut and callbacks are in place before the tap starts, so the first event already
    // finds them. A failed start is not final: the health check tries again every 5 s.
    const bool started = probes_.startTap();
    setHotkeyUnavailable(!started);
    if (!started && onHotkeyUnavailable) onHotkeyUnavailable();

    if (!healthTimer_) {
        healthTimer_ = clock_.createTimer();
        healthTimer_->setCallback([self] {
            if (self) self->runHealthCheck();
        });
        healthTimer_->startRepeating(healthInterval);
    }

    // A repeated start() must not register a second observer, or one settings change would reload
    // the shortcut twice.
    if (observers_.empty()) {
        observers_.push_back(center_.observe(QString::fromLatin1(notifications::hotkeyShortcutChanged), this,
                                             [this](const Notification&) {
                                                 loadShortcut();
                                                 emptySilentSlot();
                                                 qCInfo(lc()).noquote()
                                                     << QStringLiteral("Hotkey shortcuts updated — recording: %1, silent input: %2")
                                                            .arg(monitor_->shortcut().displayText(), QStringLiteral("none"));
                                             }));
    }
}

void HotkeyManager::setHotkeyUnavailable(bool unavailable) {
    // The signal marks changes only. A first start that succeeds leaves the flag at false and
    // emits nothing.
    if (hotkeyUnavailable_ == unavailable) return;
    hotkeyUnavailable_ = unavailable;
    emit hotkeyUnavailableChanged(unavailable);
}

void HotkeyManager::runHealthCheck() {
    // A probe that takes longer than the 5 s interval makes later ticks return here, so probes do
    // not pile up in the queue.
    if (probeInFlight_) return;
    probeInFlight_ = true;
    // The snapshot and copies of both probes are taken before leaving this thread, so the queued
    // work never reads probes_ or the monitor.
    const KeyboardTap::Liveness snapshot = probes_.tapSnapshot();
    auto trustedProbe = probes_.isAccessibilityTrusted;
    auto aliveProbe = probes_.isTapAlive;
    QFuture<std::pair<bool, bool>> probe = probeQueue_.run([trustedProbe, aliveProbe, snapshot] {
        const bool trusted = trustedProbe();
        // The tap is not probed when the program may not take keys at all.
        const bool alive = trusted && aliveProbe(snapshot);
        return std::pair(trusted, alive);
    });
    // Passing this object as context runs the continuation on its thread, so probeInFlight_ and
    // the tap are handled without a lock.
    probe.then(this, [this](std::pair<bool, bool> result) {
        probeInFlight_ = false;
        evaluate(result.first, result.second);
        emit healthChecked(result.first, result.second);
    });
}

void HotkeyManager::evaluate(bool trusted, bool alive) {
    // While unavailable, `alive` is ignored, since there may be no tap to be alive. Each trusted
    // check tries one start, and a failure keeps the state without reporting it again.
    if (hotkeyUnavailable_) {
        if (!trusted) return;
        if (!probes_.startTap()) return;
        setHotkeyUnavailable(false);
        qCInfo(lc()) << "Keyboard tap recovered — hotkey is now available";
        if (onHotkeyRecovered) onHotkeyRecovered();
        return;
    }
    if (trusted && alive) return;
    qCCritical(lc()).noquote() << QStringLiteral("Event tap unhealthy (accessibility trusted: %1) — tearing down")
                                      .arg(trusted ? 1 : 0);
    // The old tap is stopped even when trust is gone. With trust, a successful restart stays
    // silent: hotkeyUnavailable_ was false and remains so, and neither callback runs.
    probes_.stopTap();
    if (trusted && probes_.startTap()) {
        qCInfo(lc()) << "Event tap rebuilt";
        return;
    }
    setHotkeyUnavailable(true);
    if (onHotkeyUnavailable) onHotkeyUnavailable();
}

}  // namespace murvo
