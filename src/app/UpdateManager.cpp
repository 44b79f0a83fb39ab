/*
 * Takes an update from check to relaunch: checks go out to the attached updater, and its delegate
 * callbacks come back as state changes announced by signals. A staged update leaves an install
 * handler, a ready flag and the time it became ready, and starts a repeating tick that may install
 * it at a quiet moment. Installing arms a watchdog; an abort, an ended cycle or the watchdog leads
 * into handleInstallFailure(), which takes the staged update down again. The version of a failed
 * attempt is remembered across these steps. Checks reach the updater only after attachUpdater().
 */
#include "app/UpdateManager.h"

#include "data/SettingsKeys.h"
#include "data/UiLocalization.h"
#include "platform/Breadcrumbs.h"
#include "platform/BundleInfo.h"
#include "platform/DesktopNotifier.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QPointer>

namespace murvo {

namespace {

const QLoggingCategory& lc() { return logCategory("UpdateManager"); }

const char* boolText(bool value) { return value ? "true" : "false"; }

QString relaunchKey() { return QString::fromLatin1(keys::relaunchInProgress); }
QString windowKey() { return QString::fromLatin1(keys::relaunchWindowWasVisible); }

}  // namespace

UpdateManager::UpdateManager(Updater* updater, Dependencies dependencies, QObject* parent)
    : QObject(parent), updater_(updater), deps_(std::move(dependencies)) {
    // These four are filled in once, so the methods below use them without a null check. The other
    // dependencies stay optional and are tested where they are used.
    if (!deps_.clock) deps_.clock = &defaultClock();
    if (!deps_.defaults) deps_.defaults = &UserDefaults::standard();
    if (!deps_.notifications) deps_.notifications = &NotificationCenter::defaultCenter();
    if (!deps_.runningVersion) deps_.runningVersion = [] { return bundleShortVersion(); };
}

UpdateManager::~UpdateManager() {
    // The updater is not deleted here, so without this its next callback would reach a destroyed
    // delegate.
    if (attached_) attached_->setDelegate(nullptr);
}

void UpdateManager::attachUpdater() {
    // attached_ doubles as the "already done" mark: a second call changes nothing, and without an
    // updater it stays null, which turns checks into no-ops.
    if (!updater_ || attached_) return;
    attached_ = updater_;
    attached_->setDelegate(this);
}

void UpdateManager::checkInBackground() {
    // A staged update waits for its install: looking again would only offer it again, with a
    // second notice and the idle count started over.
    if (attached_ && !isReadyToInstall_) attached_->checkInBackground();
}

// force-update gate and checks

void UpdateManager::checkForceUpdate(const std::optional<QString>& minimum) {
    // A missing or empty minimum leaves the gate as it stands: it neither raises a requirement nor
    // lifts an earlier one.
    if (!minimum || minimum->isEmpty()) return;
    const auto running = deps_.runningVersion();
    if (!running) {
        qCCritical(lc()) << "Unable to read CFBundleShortVersionString from Bundle.main";
        return;
    }
    // Running 1.2.0 against a minimum of 1.3.0 raises the gate; running 1.3.0 itself passes.
    if (compareVersions(*running, *minimum) < 0) {
        setMinimumVersion(*minimum);
        // The minimum is stored before this return, so a change from 1.3.0 to 1.4.0 still reaches
        // the overlay while the gate is up, but the notification is posted once per activation.
        if (isUpdateRequired_) return;
        setUpdateRequired(true);
        qCInfo(lc()).noquote() << QStringLiteral("Force update required: current %1 < minimum %2").arg(*running, *minimum);
        deps_.notifications->post(QString::fromLatin1(notifications::forceUpdateActivated));
        return;
    }
    if (isUpdateRequired_) {
        qCInfo(lc()).noquote() << QStringLiteral("Force update cleared: %1 >= %2").arg(*running, *minimum);
    }
    // The minimum goes away together with the gate. Both setters stay silent when nothing changes,
    // so repeated passing checks emit no signals.
    setMinimumVersion(std::nullopt);
    setUpdateRequired(false);
}

void UpdateManager::triggerBackgroundCheck() {
    // Unlike checkInBackground(), this asks the updater even when an update is already staged.
    if (attached_) attached_->checkInBackground();
    qCInfo(lc()) << "Background update check triggered";
}

void UpdateManager::checkForUpdatesManually() {
    if (state_.is(UpdateCheckState::Kind::Checking)) return;
    if (!attached_ || !attached_->canCheckForUpdates()) {
        qCCritical(lc()) << "Updater not ready, skipping manual check";
        return;
    }
    // Flag and state are set before the request, so an answer that arrives during the call counts
    // as the user's and is not overwritten by the checking state. The flag stays up until
    // updaterFinishedCycle().
    isUserInitiated_ = true;
    setState(UpdateCheckState::checking());
    attached_->checkInBackground();
    qCInfo(lc()) << "Manual update check started";
}

// installing

void UpdateManager::installAndRelaunch(bool userInitiated) {
    // A second request during a running attempt would call the handler again and start the 90
    // seconds over.
    if (state_.is(UpdateCheckState::Kind::Relaunching)) return;
    if (!installHandler_ || !state_.is(UpdateCheckState::Kind::ReadyToInstall)) {
        qCCritical(lc()) << "installAndRelaunch called but no handler available";
        return;
    }
    // In the ready state the text is the version. It is taken before the state changes and carried
    // into the relaunching state, where handleInstallFailure() reads it.
    const QString version = state_.text;
    qCInfo(lc()) << "Installing update and relaunching, userInitiated:" << userInitiated;
    leaveBreadcrumb(QStringLiteral("update"), QStringLiteral("installAndRelaunch userInitiated=") + boolText(userInitiated));
    // Kept for handleInstallFailure(), which shows the dialog only for an attempt the user
    // started.
    installAttemptUserInitiated_ = userInitiated;
    // No tick may start another install while this one runs.
    stopIdleDetection();
    setState(UpdateCheckState::relaunching(version));
    // Armed before the handler runs, so that a failure reported synchronously can cancel it. If
    // the attempt is still relaunching after 90 seconds it counts as failed; in any other state
    // the timer does nothing.
    watchdog_ = deps_.clock->singleShot(kWatchdog, [self = QPointer(this)] {
        if (!self || !self->state_.is(UpdateCheckState::Kind::Relaunching)) return;
        qCCritical(lc()) << "Relaunch watchdog fired — install did not complete";
        self->handleInstallFailure(std::nullopt);
    });
    // Copied: the handler may report back synchronously and replace itself.
    const auto handler = installHandler_;
    handler();
}

// Ends a staged update, whether or not its install had begun. Relaunching counts as an attempt,
// ready to install does not, and with the ready flag up in another state the version stays empty.
// With nothing staged the call has no effect.
void UpdateManager::handleInstallFailure(const std::optional<QString>& message) {
    QString version;
    bool attempt = false;
    if (state_.is(UpdateCheckState::Kind::Relaunching)) {
        version = state_.text;
        attempt = true;
    } else if (state_.is(UpdateCheckState::Kind::ReadyToInstall)) {
        version = state_.text;
    } else if (!isReadyToInstall_) {
        return;
    }
    // Read before the reset below, because it decides further down whether the user sees the
    // failure.
    const bool user = installAttemptUserInitiated_;
    watchdog_.reset();
    // Handler, flag and age go together: a new install needs a new updaterReadyToInstall(). The
    // markers go too, since updaterWillRelaunch() may have written them and a later ordinary
    // launch would take itself for an update relaunch.
    installHandler_ = nullptr;
    setReadyToInstall(false);
    readyAt_.reset();
    installAttemptUserInitiated_ = false;
    stopIdleDetection();
    clearRelaunchMarkers();
    // Only a real attempt marks the version. A staged update that was lost without one may still
    // install by itself when it is offered again.
    if (attempt) failedInstallVersion_ = version;
    qCCritical(lc()).noquote() << QStringLiteral("Update install failed for v%1 (attempt: %2, user: %3): %4")
                                      .arg(version, QLatin1String(boolText(attempt)), QLatin1String(boolText(user)),
                                           message.value_or(QStringLiteral("no error")));
    leaveBreadcrumb(QStringLiteral("update"),
                    QStringLiteral("Install failed v%1 attempt=%2").arg(version, QLatin1String(boolText(attempt))));
    // A failed automatic install goes back to idle with no more than log entries and a breadcrumb;
    // one the user asked for is explained in the dialog.
    if (attempt && user) {
        setState(UpdateCheckState::installFailed(message.value_or(uiText("安裝沒有完成，請再試一次。"))));
        setDialogVisible(true);
        if (deps_.showUpdateWindow) deps_.showUpdateWindow();
        scheduleStateDismiss();
        return;
    }
    setState(UpdateCheckState::idle());
}

void UpdateManager::scheduleStateDismiss() {
    // An open dialog keeps its outcome on screen; dialogDidClose() resets it instead.
    if (isDialogVisible_) return;
    // Owned here: destroying the manager or replacing the timer cancels the reset.
    dismissTimer_ = deps_.clock->singleShot(kDismissDelay, [this] {
        // Both are checked again because three seconds have passed: the dialog may have opened, or
        // a new check may have replaced the outcome.
        if (isDialogVisible_) return;
        if (state_.isFinishedOutcome()) setState(UpdateCheckState::idle());
    });
}

// automatic install

void UpdateManager::startIdleDetection() {
    // Starts from zero, so idle time counted for an earlier offer does not carry over to this one.
    stopIdleDetection();
    idleTimer_ = deps_.clock->createTimer();
    idleTimer_->setCallback([self = QPointer(this)] {
        if (self) self->idleTick();
    });
    idleTimer_->startRepeating(kIdleTick);
    qCInfo(lc()) << "Idle detection started (policy: AutoInstallPolicy)";
}

void UpdateManager::stopIdleDetection() {
    idleTimer_.reset();
    idleAccumulator_ = 0;
}

void UpdateManager::idleTick() {
    // Later updater events can move the state away from ready to install; the ticks then have
    // nothing left to decide.
    if (!isReadyToInstall_ || !state_.is(UpdateCheckState::Kind::ReadyToInstall)) {
        stopIdleDetection();
        return;
    }
    // Counted in whole ticks: three idle ones in a row make 90 seconds, and a tick that finds the
    // pipeline busy sets the count back to 0. Without a provider the pipeline counts as idle.
    if (stateProvider_ && !stateProvider_().isIdle()) {
        idleAccumulator_ = 0;
    } else {
        idleAccumulator_ += std::chrono::duration<double>(kIdleTick).count();
    }
    AutoInstallInputs in;
    in.recordingIdle = idleAccumulator_;
    in.userIdle = deps_.userIdleSeconds ? deps_.userIdleSeconds() : 0.0;
    in.hasModalWindow = hasBlockingWindow();
    in.mainWindowVisible = mainWindowVisible();
    // Milliseconds to seconds: ready five minutes ago is 300000 ms, so 300.0.
    in.readyAge = readyAt_ ? double(readyAt_->msecsTo(deps_.clock->wallNow())) / 1000.0 : 0.0;
    // An earlier failure counts only against the same version; a newer one starts with a clean
    // record.
    in.failedBefore = failedInstallVersion_ && *failedInstallVersion_ == state_.text;
    if (!AutoInstallPolicy::autoInstallDecision(in).install) return;
    const auto whole = [](double seconds) { return qint64(seconds); };
    qCInfo(lc()).noquote() << QStringLiteral("Auto-installing update (recordingIdle %1s, userIdle %2s, readyAge %3s)")
                                  .arg(whole(in.recordingIdle))
                                  .arg(whole(in.userIdle))
                                  .arg(whole(in.readyAge));
    leaveBreadcrumb(QStringLiteral("update"),
                    QStringLiteral("Auto-install readyAge=%1s userIdle=%2s").arg(whole(in.readyAge)).arg(whole(in.userIdle)));
    // Passing false means a failure of this attempt will not open the dialog.
    installAndRelaunch(false);
}

bool UpdateManager::mainWindowVisible() const { return deps_.isMainWindowVisible && deps_.isMainWindowVisible(); }

// relaunch markers

void UpdateManager::writeRelaunchMarkers() {
    deps_.defaults->setValue(relaunchKey(), true);
    // The next process cannot ask this one, so the main window's visibility is recorded now.
    deps_.defaults->setValue(windowKey(), mainWindowVisible());
    // The process ends right after: the markers must be on disk by then.
    deps_.defaults->synchronize();
}

void UpdateManager::clearRelaunchMarkers() {
    deps_.defaults->remove(relaunchKey());
    deps_.defaults->remove(windowKey());
}

bool UpdateManager::consumeRelaunchMarker(UserDefaults& defaults) {
    const bool inProgress = defaults.boolValue(relaunchKey());
    // Removed on reading, so one relaunch answers true once. The window marker is left in place
    // and can still be read afterwards.
    if (inProgress) defaults.remove(relaunchKey());
    return inProgress;
}

bool UpdateManager::consumeRelaunchMarker() { return consumeRelaunchMarker(*deps_.defaults); }

// updater events

void UpdateManager::updaterFoundUpdate(const QString& version) {
    qCInfo(lc()) << "Valid update found:" << version;
    setState(UpdateCheckState::available(version));
}

void UpdateManager::updaterDownloadedUpdate(const QString& version) {
    qCInfo(lc()) << "Update downloaded:" << version;
    setState(UpdateCheckState::downloaded(version));
}

void UpdateManager::updaterDownloadFailed(const QString& message) {
    qCCritical(lc()) << "Update download failed:" << message;
    // Only a check the user asked for shows its outcome; a background one returns quietly to idle.
    // updaterFoundNoUpdate() makes the same split.
    if (isUserInitiated_) {
        setState(UpdateCheckState::error(message));
        scheduleStateDismiss();
    } else {
        setState(UpdateCheckState::idle());
    }
}

void UpdateManager::updaterFoundNoUpdate() {
    qCInfo(lc()) << "No update available";
    if (isUserInitiated_) {
        setState(UpdateCheckState::upToDate());
        scheduleStateDismiss();
    } else {
        setState(UpdateCheckState::idle());
    }
}

void UpdateManager::updaterReadyToInstall(const QString& version, std::function<void()> installNow) {
    handleUpdateReady(version, std::move(installNow));
}

void UpdateManager::updaterAborted(const QString& message) {
    qCCritical(lc()) << "Update cycle aborted:" << message;
    // A staged update is taken down in full, even if no install had begun. Otherwise the message
    // is shown only to a user whose manual check is still waiting.
    if (isReadyToInstall_) {
        handleInstallFailure(message);
    } else if (isUserInitiated_ && state_.is(UpdateCheckState::Kind::Checking)) {
        setState(UpdateCheckState::error(message));
        scheduleStateDismiss();
    }
}

void UpdateManager::updaterFinishedCycle(const std::optional<QString>& error) {
    // Callbacks after this point count as background ones until the next manual check.
    isUserInitiated_ = false;
    if (isReadyToInstall_) {
        // With an update staged, the one ending that is not a failure is a relaunch under way
        // without an error.
        if (!(state_.is(UpdateCheckState::Kind::Relaunching) && !error)) handleInstallFailure(error);
    } else if (state_.is(UpdateCheckState::Kind::Checking)) {
        // The check ended without an outcome. Left in the checking state, it would block every
        // later manual check.
        setState(UpdateCheckState::idle());
    }
}

void UpdateManager::updaterWillRelaunch() { writeRelaunchMarkers(); }

void UpdateManager::handleUpdateReady(const QString& version, std::function<void()> installHandler) {
    // A new offer during a relaunch means the running attempt did not go through. Its version is
    // marked as failed, and its watchdog is cancelled so that it cannot fail the new offer.
    if (state_.is(UpdateCheckState::Kind::Relaunching)) {
        watchdog_.reset();
        failedInstallVersion_ = state_.text;
        installAttemptUserInitiated_ = false;
    }
    installHandler_ = std::move(installHandler);
    setReadyToInstall(true);
    // The age runs from the first staged update: an offer that replaces another keeps the earlier
    // time, and only handleInstallFailure() clears it.
    if (!readyAt_) readyAt_ = deps_.clock->wallNow();
    setState(UpdateCheckState::readyToInstall(version));
    qCInfo(lc()) << "Update ready to install:" << version;
    leaveBreadcrumb(QStringLiteral("update"), QStringLiteral("Update ready: ") + version);
    // After a failed attempt at 1.4.0, another offer of 1.4.0 stays ready for the user to install
    // but gets no idle detection and no notification; an offer of 1.5.0 gets the idle detection
    // again.
    if (failedInstallVersion_ && *failedInstallVersion_ == version) return;
    startIdleDetection();
    if (!isUserInitiated_) postUpdateReadyNotification(version);
}

void UpdateManager::postUpdateReadyNotification(const QString& version) {
    if (deps_.notifier) {
        // The identifier comes back in handleNotificationResponse() on a click, so the two strings
        // must match.
        deps_.notifier->post({QStringLiteral("update-ready"), uiText("更新已就緒"),
                              uiText("v%1 已準備好，重新啟動即可完成更新。").arg(version), true});
    }
    qCInfo(lc()).noquote() << QStringLiteral("Posted update-ready notification for v%1").arg(version);
}

void UpdateManager::handleNotificationResponse(const QString& identifier) {
    if (identifier == QStringLiteral("update-ready")) {
        qCInfo(lc()) << "Update-ready notification tapped — opening update dialog";
        setDialogVisible(true);
        if (deps_.showUpdateWindow) deps_.showUpdateWindow();
    } else if (identifier == QStringLiteral("secure-input-blocked")) {
        // No desktop here can name who holds the keyboard, so there is no application to bring forward.
        qCInfo(lc()) << "Secure-input notification tapped — activating blocking app";
    }
}

// the dialog

void UpdateManager::setDialogVisible(bool visible) {
    if (isDialogVisible_ == visible) return;
    isDialogVisible_ = visible;
    emit isDialogVisibleChanged();
}

void UpdateManager::dialogDidClose() {
    setDialogVisible(false);
    if (state_.isFinishedOutcome()) {
        // A timer started before the dialog opened may still be pending; the reset below makes it
        // pointless.
        dismissTimer_.reset();
        setState(UpdateCheckState::idle());
    }
}

// setters

void UpdateManager::setState(UpdateCheckState state) {
    // The setters share this pattern: an equal value emits nothing, and the new value is stored
    // before the signal, so slots that read back see it.
    if (state_ == state) return;
    state_ = std::move(state);
    emit updateCheckStateChanged();
}

void UpdateManager::setUpdateRequired(bool required) {
    if (isUpdateRequired_ == required) return;
    isUpdateRequired_ = required;
    emit isUpdateRequiredChanged();
}

void UpdateManager::setMinimumVersion(std::optional<QString> version) {
    if (minimumVersion_ == version) return;
    minimumVersion_ = std::move(version);
    emit minimumVersionChanged();
}

void UpdateManager::setReadyToInstall(bool ready) {
    if (isReadyToInstall_ == ready) return;
    isReadyToInstall_ = ready;
    emit isReadyToInstallChanged();
}

}  // namespace murvo
