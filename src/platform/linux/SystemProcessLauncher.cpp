/*
 * Starts helper programs through QProcess and probes whether something accepts TCP connections on
 * a loopback port. start() hands the running process to a SystemProcess, which owns it from then
 * on: destroying that handle ends the process, so a caller must keep it for as long as the helper
 * is needed. The port probe is independent of the processes started here and holds no state
 * between calls.
 */
#include "platform/ProcessLauncher.h"

#include "platform/Log.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "ProcessLauncher")

class SystemProcess final : public LaunchedProcess {
public:
    // The pid is kept because QProcess reports 0 once the process has ended. process_ is declared
    // before pid_, so it already holds the moved-in process when the id is read.
    explicit SystemProcess(std::unique_ptr<QProcess> process) : process_(std::move(process)), pid_(process_->processId()) {}
    ~SystemProcess() override {
        // Owned helpers never outlive their handle.
        if (isRunning()) stop(std::chrono::seconds(5));
    }

    qint64 pid() const override { return pid_; }
    bool isRunning() const override { return process_->state() != QProcess::NotRunning; }

    void stop(Duration grace) override {
        if (!isRunning()) return;
        process_->terminate();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(grace).count();
        // Blocks the caller for up to `grace`, then for up to five seconds more after the kill,
        // which a process cannot ignore as it can the terminate request.
        if (!process_->waitForFinished(static_cast<int>(ms))) {
            qCWarning(lc()) << "Process" << pid_ << "did not end in time; killing it";
            process_->kill();
            process_->waitForFinished(5000);
        }
    }

private:
    std::unique_ptr<QProcess> process_;
    qint64 pid_;
};

class SystemProcessLauncher final : public ProcessLauncher {
public:
    std::unique_ptr<LaunchedProcess> start(const QString& program, const QStringList& arguments,
                                           const QString& logFile) override {
        auto process = std::make_unique<QProcess>();
        process->setProgram(program);
        process->setArguments(arguments);
        process->setStandardInputFile(QProcess::nullDevice());
        process->setProcessChannelMode(QProcess::MergedChannels);
        // With the channels merged, error output lands in this file too; appending keeps what
        // earlier runs wrote.
        process->setStandardOutputFile(logFile, QIODevice::Append);
        // Ends with this process even when it is killed or crashes.
        process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        process->start();
        if (!process->waitForStarted(10000)) {
            qCWarning(lc()).noquote() << "Could not start" << program << ":" << process->errorString();
            return nullptr;
        }
        return std::make_unique<SystemProcess>(std::move(process));
    }

    bool answersOnLoopback(quint16 port, Duration timeout) override {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        // A non-blocking connect usually reports EINPROGRESS; the wait below is what bounds it by
        // `timeout`.
        if (!connected && errno == EINPROGRESS) {
            pollfd waiting{fd, POLLOUT, 0};
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count();
            // Anything but 1 is a timeout or a failed poll and counts as no answer.
            if (::poll(&waiting, 1, static_cast<int>(ms)) == 1) {
                int error = 0;
                socklen_t length = sizeof error;
                // A failed connect also wakes the poll, so only SO_ERROR tells the outcome: a
                // refused port gives 1 from poll but ECONNREFUSED here, hence false.
                connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
            }
        }
        ::close(fd);
        return connected;
    }
};

}  // namespace

std::unique_ptr<ProcessLauncher> makeSystemProcessLauncher() { return std::make_unique<SystemProcessLauncher>(); }

}  // namespace murvo
