#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace murvo {

// What an updater reports during one update cycle. Every call arrives on the main thread.
class UpdaterDelegate {
public:
    virtual ~UpdaterDelegate() = default;
    virtual void updaterFoundUpdate(const QString& version) = 0;
    virtual void updaterDownloadedUpdate(const QString& version) = 0;
    virtual void updaterDownloadFailed(const QString& message) = 0;
    virtual void updaterFoundNoUpdate() = 0;
    // The update is staged; `installNow` replaces the program and relaunches it.
    virtual void updaterReadyToInstall(const QString& version, std::function<void()> installNow) = 0;
    virtual void updaterAborted(const QString& message) = 0;
    // Closes every cycle, after the calls above.
    virtual void updaterFinishedCycle(const std::optional<QString>& error) = 0;
    // The new program is about to start; this process ends right after.
    virtual void updaterWillRelaunch() = 0;
};

// Finds, downloads, verifies and installs new versions of the program.
class Updater {
public:
    virtual ~Updater() = default;
    virtual void setDelegate(UpdaterDelegate* delegate) = 0;
    // False while a cycle runs or when the updater cannot reach its feed.
    virtual bool canCheckForUpdates() const = 0;
    // Starts a cycle; its outcome arrives through the delegate.
    virtual void checkInBackground() = 0;
};

// Orders two version texts: runs of digits compare by their value, everything else by
// character, so "1.9.2" < "1.10.0". Answers <0, 0 or >0.
int compareVersions(const QString& a, const QString& b);

// Set in the relaunched program's environment: the process id of the program it replaces, which
// it waits for before it starts.
inline constexpr char kRelaunchAfterPidVariable[] = "MURVO_RELAUNCH_AFTER_PID";

// The release updater: reads a JSON feed ({"version","archive","signature"}), downloads the
// archive (a .tar.gz of the installation folder), checks its Ed25519 signature, unpacks it
// into the staging folder and, when told to install, swaps it in for the installation folder
// and starts the new program.
struct ReleaseUpdaterOptions {
    QUrl feedURL;            // https, or http on loopback
    QByteArray publicKey;    // the raw 32-byte Ed25519 key releases are signed with
    QString runningVersion;
    QString installDir;      // the folder the new version replaces
    QString stagingDir;      // where downloads are unpacked; on the same file system
    QString relaunchProgram; // the program to start, relative to installDir
    std::function<void()> quit;  // ends this process once the new one runs
};
std::unique_ptr<Updater> createReleaseUpdater(ReleaseUpdaterOptions options);

}  // namespace murvo
