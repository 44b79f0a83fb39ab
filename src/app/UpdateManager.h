#pragma once

#include "app/UpdateAutoInstall.h"
#include "app/UpdateCheckState.h"
#include "app/UpdatePort.h"
#include "platform/Clock.h"
#include "platform/Updater.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace murvo {

class DesktopNotifier;
class NotificationCenter;
class UserDefaults;

// The one owner of the program's update state: the updater's events, manual and background
// checks, the force-update gate, installing with its watchdog, the automatic install at idle
// time and the "update-ready" notification. Main thread only.
class UpdateManager final : public QObject, public UpdatePort, public UpdaterDelegate {
    Q_OBJECT
    Q_PROPERTY(bool isUpdateRequired READ isUpdateRequired NOTIFY isUpdateRequiredChanged)
    Q_PROPERTY(QString minimumVersion READ minimumVersionText NOTIFY minimumVersionChanged)
    Q_PROPERTY(bool isReadyToInstall READ isReadyToInstall NOTIFY isReadyToInstallChanged)
    Q_PROPERTY(bool isDialogVisible READ isDialogVisible WRITE setDialogVisible NOTIFY isDialogVisibleChanged)
public:
    struct Dependencies {
        Clock* clock = nullptr;                       // none: defaultClock()
        UserDefaults* defaults = nullptr;             // relaunch markers; none: UserDefaults::standard()
        NotificationCenter* notifications = nullptr;  // none: the default centre
        DesktopNotifier* notifier = nullptr;          // the "update-ready" notice; none: not posted
        std::function<void()> showUpdateWindow;       // opens the update dialog; none: not shown
        // The running version; none: the bundle's "CFBundleShortVersionString".
        std::function<std::optional<QString>()> runningVersion;
        // Seconds since the last keyboard or pointer input; none: the user counts as active.
        std::function<double()> userIdleSeconds;
        std::function<bool()> hasBlockingWindow;    // a modal window or the onboarding window
        std::function<bool()> isMainWindowVisible;
    };

    static constexpr Duration kWatchdog = std::chrono::seconds(90);
    static constexpr Duration kDismissDelay = std::chrono::seconds(3);
    static constexpr Duration kIdleTick = std::chrono::seconds(30);

    // `updater` is attached by attachUpdater(), at launch; until then checks go nowhere.
    UpdateManager(Updater* updater, Dependencies dependencies, QObject* parent = nullptr);
    ~UpdateManager() override;

    // UpdatePort
    bool isUpdateRequired() const override { return isUpdateRequired_; }
    bool isReadyToInstall() const override { return isReadyToInstall_; }
    UpdateMenuEntry menuEntry() const override { return updateMenuEntry(state_); }
    void attachUpdater() override;
    // The launch's and the profile timer's direct request: no visible state; none while an
    // update waits for its install.
    void checkInBackground() override;
    void checkForUpdatesManually() override;
    void installAndRelaunch(bool userInitiated) override;
    bool consumeRelaunchMarker() override;
    void setOrchestratorStateProvider(PipelineStateProvider provider) override { stateProvider_ = std::move(provider); }

    const UpdateCheckState& updateCheckState() const { return state_; }
    const std::optional<QString>& minimumVersion() const { return minimumVersion_; }
    QString minimumVersionText() const { return minimumVersion_.value_or(QString()); }
    bool isUserInitiated() const { return isUserInitiated_; }
    bool isDialogVisible() const { return isDialogVisible_; }
    double idleAccumulator() const { return idleAccumulator_; }
    const std::optional<QDateTime>& readyAt() const { return readyAt_; }
    const std::optional<QString>& failedInstallVersion() const { return failedInstallVersion_; }
    bool isIdleDetectionRunning() const { return idleTimer_ != nullptr; }
    bool isWatchdogRunning() const { return watchdog_ != nullptr; }
    bool isUpdaterAttached() const { return attached_ != nullptr; }
    // False on an install that does not replace itself (a package, a build tree): a newer
    // version comes only from the package manager or a new build.
    bool canUpdateItself() const override { return updater_ != nullptr; }

    // The force-update gate, given the profile's minimum version.
    void checkForceUpdate(const std::optional<QString>& minimumVersion);
    // Asks the updater for a background check (the gate and the overlay); no visible state.
    void triggerBackgroundCheck();
    void handleInstallFailure(const std::optional<QString>& message);
    void scheduleStateDismiss();
    void startIdleDetection();
    void stopIdleDetection();
    void idleTick();
    void writeRelaunchMarkers();
    // A window the user is busy with (a modal one, onboarding) holds an automatic install back.
    bool hasBlockingWindow() const { return deps_.hasBlockingWindow && deps_.hasBlockingWindow(); }
    // Reads and clears the relaunch marker in `defaults`.
    static bool consumeRelaunchMarker(UserDefaults& defaults);

    void handleUpdateReady(const QString& version, std::function<void()> installHandler);
    void postUpdateReadyNotification(const QString& version);
    // A click on one of the program's notifications.
    void handleNotificationResponse(const QString& identifier);

    // Set by the update window while it is open.
    void setDialogVisible(bool visible);
    // The update window closes: a finished outcome goes back to idle at once.
    void dialogDidClose();

    // UpdaterDelegate
    void updaterFoundUpdate(const QString& version) override;
    void updaterDownloadedUpdate(const QString& version) override;
    void updaterDownloadFailed(const QString& message) override;
    void updaterFoundNoUpdate() override;
    void updaterReadyToInstall(const QString& version, std::function<void()> installNow) override;
    void updaterAborted(const QString& message) override;
    void updaterFinishedCycle(const std::optional<QString>& error) override;
    void updaterWillRelaunch() override;

signals:
    void updateCheckStateChanged();
    void isUpdateRequiredChanged();
    void minimumVersionChanged();
    void isReadyToInstallChanged();
    void isDialogVisibleChanged();

private:
    void setState(UpdateCheckState state);
    void setUpdateRequired(bool required);
    void setMinimumVersion(std::optional<QString> version);
    void setReadyToInstall(bool ready);
    void clearRelaunchMarkers();
    bool mainWindowVisible() const;

    Updater* updater_ = nullptr;
    Updater* attached_ = nullptr;
    Dependencies deps_;
    UpdateCheckState state_;
    bool isUserInitiated_ = false;
    bool isUpdateRequired_ = false;
    std::optional<QString> minimumVersion_;
    bool isReadyToInstall_ = false;
    std::function<void()> installHandler_;
    PipelineStateProvider stateProvider_;
    double idleAccumulator_ = 0;
    std::optional<QDateTime> readyAt_;
    std::optional<QString> failedInstallVersion_;
    bool installAttemptUserInitiated_ = false;
    bool isDialogVisible_ = false;
    std::unique_ptr<Timer> dismissTimer_;
    std::unique_ptr<Timer> watchdog_;
    std::unique_ptr<Timer> idleTimer_;
};

}  // namespace murvo
