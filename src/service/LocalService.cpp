#include "service/LocalService.h"

#include "platform/Log.h"

#include <QDir>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "LocalService")

constexpr Duration kProbeTimeout = std::chrono::milliseconds(300);
constexpr Duration kProbeInterval = std::chrono::milliseconds(50);
constexpr Duration kStopGrace = std::chrono::seconds(5);

}  // namespace

LocalService::LocalService(Dependencies dependencies) : deps_(std::move(dependencies)) {}

LocalService::~LocalService() { stop(); }

LocalService::Outcome LocalService::startIfNeeded() {
    const ChosenServiceAddress address = deps_.address();
    const quint16 port = address.source == ServiceAddressSource::builtIn ? localServicePort(address.url) : 0;
    if (port == 0) return Outcome::elsewhere;
    const QString shown = address.url.toString();
    if (deps_.launcher->answersOnLoopback(port, kProbeTimeout)) {
        qCInfo(lc()).noquote() << "The local service answers at" << shown;
        return Outcome::alreadyRunning;
    }
    if (deps_.program.isEmpty()) {
        qCWarning(lc()).noquote() << "Nothing answers at" << shown << "and this build has no murvo-service to start";
        return Outcome::notFound;
    }
    QDir().mkpath(deps_.dataFolder);
    const QString log = QDir(deps_.dataFolder).filePath(QStringLiteral("murvo-service.log"));
    auto process = deps_.launcher->start(
        deps_.program, {QStringLiteral("--data"), deps_.dataFolder, QStringLiteral("--port"), QString::number(port)}, log);
    if (!process) {
        qCWarning(lc()).noquote() << "Could not start the local service" << deps_.program;
        return Outcome::failed;
    }
    for (Duration waited{0}; waited <= deps_.startDeadline; waited += kProbeInterval) {
        if (!process->isRunning()) break;
        if (deps_.launcher->answersOnLoopback(port, kProbeTimeout)) {
            qCInfo(lc()).noquote() << "Started the local service (pid" << process->pid() << ") at" << shown
                                   << "with its data in" << deps_.dataFolder;
            process_ = std::move(process);
            return Outcome::started;
        }
        if (deps_.pause) deps_.pause(kProbeInterval);
    }
    qCWarning(lc()).noquote() << "The local service did not answer at" << shown << "; its log:" << log;
    process->stop(kStopGrace);
    return Outcome::failed;
}

void LocalService::stop() {
    if (!process_) return;
    const qint64 pid = process_->pid();
    process_->stop(kStopGrace);
    process_.reset();
    qCInfo(lc()) << "Stopped the local service it started (pid" << pid << ")";
}

}  // namespace murvo
