/*
 * Runs the update cycle: fetch the feed, compare versions, download the archive, check its
 * signature, unpack it to a staging folder, then wait for the delegate to call the install
 * callback. Installing swaps the staged folder with the installation folder, starts the new
 * program and asks this one to quit. Each network step continues in a callback on the same object,
 * with running_ barring a second check meanwhile. Failures before staging pass through abort or
 * downloadFailed into finish, which clears running_ and closes the cycle for the delegate.
 */
#include "platform/Log.h"
#include "platform/Updater.h"
#include "platform/linux/ReleaseArchive.h"
#include "platform/linux/ReleaseFeedReply.h"
#include "platform/linux/ReleaseSignature.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace murvo {

namespace {

const QLoggingCategory& lc() { return logCategory("ReleaseUpdater"); }

constexpr qint64 kMaxDownload = qint64(512) * 1024 * 1024;

// Loopback may use plain http (the stand-in service); everything else must be https.
bool isAllowedAddress(const QUrl& url) {
    if (!url.isValid()) return false;
    if (url.scheme() == QStringLiteral("https")) return true;
    if (url.scheme() != QStringLiteral("http")) return false;
    const QString host = url.host();
    if (host == QStringLiteral("localhost")) return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

class ReleaseUpdater final : public QObject, public Updater {
public:
    explicit ReleaseUpdater(ReleaseUpdaterOptions options) : options_(std::move(options)) {
        // Redirects are followed, but not from https down to http.
        network_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }

    void setDelegate(UpdaterDelegate* delegate) override { delegate_ = delegate; }
    bool canCheckForUpdates() const override { return !running_ && isAllowedAddress(options_.feedURL); }

    void checkInBackground() override {
        // A call during a running check is dropped; the delegate hears of the first one only.
        if (running_) return;
        if (!isAllowedAddress(options_.feedURL)) {
            qCWarning(lc()) << "Update feed address refused:" << options_.feedURL.toString();
            // No cycle has begun yet, so the delegate is not told.
            return;
        }
        running_ = true;
        get(options_.feedURL, [this](QNetworkReply* reply) { feedArrived(reply); });
    }

private:
    void get(const QUrl& url, std::function<void(QNetworkReply*)> then) {
        QNetworkRequest request(url);
        // This limits the time without any bytes arriving, not the whole download, so a large
        // archive on a slow line can still finish.
        request.setTransferTimeout(60'000);
        QNetworkReply* reply = network_.get(request);
        // Downloads are held in memory until their signature checks: past the limit they stop.
        connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
            // `total` is -1 while the size is unknown, so the received count is tested as well. A
            // size announced above the limit stops the download at once. abort() still emits
            // finished, so the failure reaches `then` as an ordinary reply error.
            if (received > kMaxDownload || total > kMaxDownload) reply->abort();
        });
        // `this` as the context drops the callback if the updater is destroyed first. The reply is
        // inside its own signal here, so it is released with deleteLater and `then` can still read
        // from it.
        connect(reply, &QNetworkReply::finished, this, [reply, then = std::move(then)] {
            reply->deleteLater();
            then(reply);
        });
    }

    static QString replyError(QNetworkReply* reply) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() == QNetworkReply::NoError && status == 200) return {};
        // An HTTP status explains more than Qt's text, so it goes first. Status 0 (no answer at
        // all) and a 200 cut short, for example by the size limit, fall through to errorString.
        if (status != 0 && status != 200) return QStringLiteral("the update server answered %1").arg(status);
        return reply->errorString();
    }

    void feedArrived(QNetworkReply* reply) {
        // This is the member function abort below, which reports and ends the cycle, not the C
        // library's abort().
        if (const QString error = replyError(reply); !error.isEmpty()) return abort(error);
        const auto decoded = ReleaseFeedReply::decode(reply->readAll());
        if (const QString* refused = std::get_if<QString>(&decoded)) return abort(*refused);
        const ReleaseFeedReply& feed = std::get<ReleaseFeedReply>(decoded);
        const QString& version = feed.version;
        // The same version or an older one counts as no update, so a feed cannot move the
        // installation backwards.
        if (version.isEmpty() || compareVersions(version, options_.runningVersion) <= 0) {
            if (delegate_) delegate_->updaterFoundNoUpdate();
            return finish(std::nullopt);
        }
        // Resolved against the address that finally answered, after redirects: a feed at
        // /updates/feed.json naming "v2.tar.gz" gives /updates/v2.tar.gz. An absolute address in
        // the feed replaces it entirely, which is why the result is checked below.
        const QUrl archiveURL = reply->url().resolved(QUrl(feed.archive));
        const QByteArray& signature = feed.signature;
        // Already staged: offered again as it is, without a new download.
        if (version == stagedVersion_ && QFileInfo::exists(stagedFolder_)) return ready();
        if (delegate_) delegate_->updaterFoundUpdate(version);
        if (!isAllowedAddress(archiveURL)) return downloadFailed(QStringLiteral("the update archive address is refused"));
        get(archiveURL, [this, version, signature](QNetworkReply* archiveReply) {
            archiveArrived(archiveReply, version, signature);
        });
    }

    void archiveArrived(QNetworkReply* reply, const QString& version, const QByteArray& signature) {
        if (const QString error = replyError(reply); !error.isEmpty()) return downloadFailed(error);
        const QByteArray archive = reply->readAll();
        // Nothing of the archive touches the disk before its signature checks.
        if (!verifyReleaseSignature(releaseSignedMessage(version, archive), signature, options_.publicKey)) {
            qCWarning(lc()) << "Update archive signature does not check; discarded" << version;
            return downloadFailed(QStringLiteral("the update's signature is not valid"));
        }
        if (delegate_) delegate_->updaterDownloadedUpdate(version);
        // ReleaseFeedReply::decode lets no slash and no leading dot into the version, so this is
        // always a direct child of the staging folder.
        const QString folder = QDir(options_.stagingDir).filePath(version);
        QDir(options_.stagingDir).mkpath(QStringLiteral("."));
        // A folder can be left from an earlier run, since the staged state is kept in memory only.
        // unpackReleaseArchive refuses an existing folder, so it has to go first.
        if (QFileInfo::exists(folder)) QDir(folder).removeRecursively();
        if (const QString error = unpackReleaseArchive(archive, folder); !error.isEmpty()) {
            qCWarning(lc()) << "Update archive refused:" << error;
            return downloadFailed(error);
        }
        // Checked while the old installation is still in place: a release that cannot be started
        // must not replace it.
        if (!QFileInfo(QDir(folder).filePath(options_.relaunchProgram)).isExecutable()) {
            QDir(folder).removeRecursively();
            return downloadFailed(QStringLiteral("the update archive has no program to start"));
        }
        // Set only after all checks have passed, so a non-empty stagedFolder_ stands for a
        // verified and unpacked update.
        stagedVersion_ = version;
        stagedFolder_ = folder;
        ready();
    }

    // The cycle stays open while the update waits: it ends with the install, or with a failure.
    void ready() {
        // Cleared here without finish, so new checks are possible while the update waits and the
        // delegate gets no end of cycle yet.
        running_ = false;
        // The delegate may keep the callback for longer than the updater lives; the QPointer then
        // turns it into a no-op.
        QPointer self(this);
        if (delegate_) {
            delegate_->updaterReadyToInstall(stagedVersion_, [self] {
                if (self) self->install();
            });
        }
    }

    // Runs when the delegate calls the callback from ready. A second call after a successful swap
    // ends with "no staged update", because swapIn clears the staged folder.
    void install() {
        const QString error = swapIn();
        if (!error.isEmpty()) {
            qCWarning(lc()) << "Update install failed:" << error;
            if (delegate_) delegate_->updaterAborted(error);
            if (delegate_) delegate_->updaterFinishedCycle(error);
            return;
        }
        if (delegate_) delegate_->updaterWillRelaunch();
        // Built after the swap, so this path already leads to the new program.
        const QString program = QDir(options_.installDir).filePath(options_.relaunchProgram);
        // The new program waits for this one to end before it takes the single-instance place:
        // otherwise it would hand itself over to the instance that is quitting, and exit.
        QProcess relaunch;
        relaunch.setProgram(program);
        // Setting an environment replaces the inherited one, so it starts from a full copy and
        // adds the variable.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kRelaunchAfterPidVariable), QString::number(QCoreApplication::applicationPid()));
        relaunch.setProcessEnvironment(environment);
        if (!relaunch.startDetached()) {
            const QString message = QStringLiteral("the updated program did not start");
            qCWarning(lc()) << "The updated program did not start:" << program;
            if (delegate_) delegate_->updaterAborted(message);
            if (delegate_) delegate_->updaterFinishedCycle(message);
            return;
        }
        if (options_.quit) options_.quit();
    }

    // Puts the staged folder in place of the installation folder; the old one is kept beside it
    // until the next install, so a failed swap can be undone.
    QString swapIn() {
        if (stagedFolder_.isEmpty() || !QFileInfo::exists(stagedFolder_)) return QStringLiteral("no staged update");
        // cleanPath drops a trailing slash: "/opt/app/" must give "/opt/app.previous", not a
        // ".previous" inside the installation itself.
        const QString install = QDir::cleanPath(options_.installDir);
        const QString previous = install + QStringLiteral(".previous");
        // A rename does not replace an existing folder, so the copy kept from the last install is
        // removed first.
        if (QFileInfo::exists(previous) && !QDir(previous).removeRecursively()) {
            return QStringLiteral("cannot remove %1").arg(previous);
        }
        const bool hadInstall = QFileInfo::exists(install);
        if (hadInstall && !QDir().rename(install, previous)) return QStringLiteral("cannot move %1 aside").arg(install);
        // Folders are renamed, not copied, so the staging and installation folders must be on the
        // same file system. On failure the old installation is moved back, and the staged folder
        // stays recorded for another try.
        if (!QDir().rename(stagedFolder_, install)) {
            if (hadInstall) QDir().rename(previous, install);
            return QStringLiteral("cannot move the update into %1").arg(install);
        }
        stagedFolder_.clear();
        stagedVersion_.clear();
        return {};
    }

    void downloadFailed(const QString& message) {
        if (delegate_) delegate_->updaterDownloadFailed(message);
        finish(message);
    }

    void abort(const QString& message) {
        qCWarning(lc()) << "Update check failed:" << message;
        if (delegate_) delegate_->updaterAborted(message);
        finish(message);
    }

    // std::nullopt reports a cycle that ended without an error, as when no update was found.
    void finish(const std::optional<QString>& error) {
        running_ = false;
        if (delegate_) delegate_->updaterFinishedCycle(error);
    }

    ReleaseUpdaterOptions options_;
    QNetworkAccessManager network_;
    // Not owned and may be null; it has to outlive the updater or be reset through setDelegate.
    UpdaterDelegate* delegate_ = nullptr;
    bool running_ = false;
    QString stagedVersion_;
    QString stagedFolder_;
};

}  // namespace

std::unique_ptr<Updater> createReleaseUpdater(ReleaseUpdaterOptions options) {
    return std::make_unique<ReleaseUpdater>(std::move(options));
}

}  // namespace murvo
