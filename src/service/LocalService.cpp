/*
 * Launches a bundled service process on the loopback port of the built-in address when nothing
 * answers there, and stops it again later. beginStart either records an outcome in decided_ or
 * leaves the new process in launched_; finishStart consumes whichever is set and moves a process
 * that answers into process_. stop looks at both holders, so it also covers a quit between the two
 * halves.
 */
#include "service/LocalService.h"

#include "platform/Log.h"

#include <QDir>

#include <utility>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "LocalService")

constexpr Duration kProbeTimeout = std::chrono::milliseconds(300);
constexpr Duration kProbeInterval = std::chrono::milliseconds(50);
constexpr Duration kStopGrace = std::chrono::seconds(5);

}  // namespace

LocalService::LocalService(Dependencies dependencies) : deps_(std::move(dependencies)) {}

LocalService::~LocalService() { stop(); }

void LocalService::beginStart() {
    decided_.reset();
    launched_.reset();
    const ChosenServiceAddress address = deps_.address();
    // Port 0 stands for "not ours to start": an address from another source gets it without its
    // URL being examined.
    port_ = address.source == ServiceAddressSource::builtIn ? localServicePort(address.url) : 0;
    if (port_ == 0) {
        decided_ = Outcome::elsewhere;
        return;
    }
    shownAddress_ = address.url.toString();
    if (deps_.launcher->answersOnLoopback(port_, kProbeTimeout)) {
        qCInfo(lc()).noquote() << "The local service answers at" << shownAddress_;
        decided_ = Outcome::alreadyRunning;
        return;
    }
    if (deps_.program.isEmpty()) {
        qCWarning(lc()).noquote() << "Nothing answers at" << shownAddress_ << "and this build has no murvo-service to start";
        decided_ = Outcome::notFound;
        return;
    }
    // The folder has to exist before the launch, since the log path handed to the launcher lies
    // inside it.
    QDir().mkpath(deps_.dataFolder);
    log_ = QDir(deps_.dataFolder).filePath(QStringLiteral("murvo-service.log"));
    launched_ = deps_.launcher->start(
        deps_.program, {QStringLiteral("--data"), deps_.dataFolder, QStringLiteral("--port"), QString::number(port_)}, log_);
    if (!launched_) {
        qCWarning(lc()).noquote() << "Could not start the local service" << deps_.program;
        decided_ = Outcome::failed;
    }
}

LocalService::Outcome LocalService::finishStart() {
    // Taking the value empties decided_, so an outcome is handed out once; another call without a
    // new beginStart falls through to elsewhere.
    if (decided_) return *std::exchange(decided_, std::nullopt);
    std::unique_ptr<LaunchedProcess> process = std::move(launched_);
    if (!process) return Outcome::elsewhere;  // nothing was begun
    for (Duration waited{0}; waited <= deps_.startDeadline; waited += kProbeInterval) {
        // A process that has ended will not answer any more, so the remaining deadline is not
        // spent on it.
        if (!process->isRunning()) break;
        if (deps_.launcher->answersOnLoopback(port_, kProbeTimeout)) {
            qCInfo(lc()).noquote() << "Started the local service (pid" << process->pid() << ") at" << shownAddress_
                                   << "with its data in" << deps_.dataFolder;
            process_ = std::move(process);
            return Outcome::started;
        }
        if (deps_.pause) deps_.pause(kProbeInterval);
    }
    qCWarning(lc()).noquote() << "The local service did not answer at" << shownAddress_ << "; its log:" << log_;
    // The process is held only by this local variable, where stop() could not find it, so it is
    // ended here.
    process->stop(kStopGrace);
    return Outcome::failed;
}

void LocalService::stop() {
    // Launched but not yet waited for (a quit during the program's own start).
    if (launched_) std::exchange(launched_, nullptr)->stop(kStopGrace);
    if (!process_) return;
    // Read now, because the log line below needs the pid after the object is gone.
    const qint64 pid = process_->pid();
    process_->stop(kStopGrace);
    process_.reset();
    qCInfo(lc()) << "Stopped the local service it started (pid" << pid << ")";
}

}  // namespace murvo
