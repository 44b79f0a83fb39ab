/*
 * Adapts the keyboard side's monitor to the shell's port and links it to the floating alert. The
 * constructor installs the monitor's alert hooks, and the destructor clears them and cuts the
 * change connection. In between, block() copies the monitor's current findings into a value for
 * the status menu, while the state provider lets the monitor ask whether a dictation is under way.
 * The monitor is held by reference, so it must outlive this object.
 */
#include "app/SecureInputMonitorPort.h"

#include "indicator/SecureInputAlertPanel.h"
#include "input/SecureInputMonitor.h"
#include "platform/Log.h"

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "SecureInputMonitor")

SecureInputBlock::Culprit culprit(SecureInputCulpritKind kind) {
    switch (kind) {
    case SecureInputCulpritKind::knownApp: return SecureInputBlock::Culprit::KnownApp;
    case SecureInputCulpritKind::loginWindow: return SecureInputBlock::Culprit::LoginWindow;
    case SecureInputCulpritKind::staleLock: return SecureInputBlock::Culprit::StaleLock;
    // Leaves the switch, so the last return also covers a value outside the listed ones.
    case SecureInputCulpritKind::unknown: break;
    }
    return SecureInputBlock::Culprit::Unknown;
}

}  // namespace

SecureInputMonitorPort::SecureInputMonitorPort(SecureInputMonitor& monitor, SecureInputAlertPanel* alert)
    : monitor_(monitor) {
    // Without an alert the hooks stay as they were; the rest of the port works the same.
    if (!alert) return;
    monitor_.hooks.showAlert = [alert](const QString& name, SecureInputCulpritKind kind, bool prolonged) {
        alert->show(name, kind, prolonged);
    };
    monitor_.hooks.dismissAlert = [alert] { alert->dismiss(); };
    monitor_.hooks.resetAlertDismissal = [alert] { alert->dismissedThisEpisode = false; };
}

SecureInputMonitorPort::~SecureInputMonitorPort() {
    // The monitor lives until exit; the alert it was given may not.
    QObject::disconnect(changed_);
    monitor_.hooks = {};
}

void SecureInputMonitorPort::start() { monitor_.start(); }

std::optional<SecureInputBlock> SecureInputMonitorPort::block() const {
    if (!monitor_.blockingAppName()) return std::nullopt;
    SecureInputBlock block;
    block.appName = *monitor_.blockingAppName();
    // The process id stays empty when the monitor has a name but no id, so callers must test it
    // separately.
    if (const auto pid = monitor_.blockingAppPID()) block.pid = *pid;
    block.culprit = culprit(monitor_.culpritKind());
    block.unknownCandidateName = monitor_.unknownCandidateName();
    return block;
}

void SecureInputMonitorPort::setOrchestratorStateProvider(PipelineStateProvider provider) {
    monitor_.orchestratorStateProvider = [provider = std::move(provider)] {
        // An empty provider counts as idle. Only recording and processing answer true.
        if (!provider) return false;
        const auto kind = provider().kind;
        return kind == PipelineState::Kind::Recording || kind == PipelineState::Kind::Processing;
    };
}

void SecureInputMonitorPort::setBlockChanged(std::function<void()> callback) {
    // Dropping the old connection first keeps a single callback active; an empty callback just
    // unsubscribes.
    QObject::disconnect(changed_);
    if (callback) changed_ = QObject::connect(&monitor_, &SecureInputMonitor::changed, &monitor_, std::move(callback));
}

void SecureInputMonitorPort::activateApplication(qint64 pid) {
    // The desktop gives no way to raise another program by its process; the user switches.
    qCInfo(lc()) << "Asked to bring process" << pid << "forward; left to the user";
}

}  // namespace murvo
