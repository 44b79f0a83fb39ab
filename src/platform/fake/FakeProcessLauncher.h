#pragma once

#include "platform/ProcessLauncher.h"

#include <QSet>

#include <memory>
#include <vector>

namespace murvo {

// Records what would be started; a started program answers on the ports it is told to.
class FakeProcessLauncher final : public ProcessLauncher {
public:
    struct Launch {
        QString program;
        QStringList arguments;
        QString logFile;
        // Shared with the handle the caller holds.
        std::shared_ptr<bool> running = std::make_shared<bool>(true);
        std::shared_ptr<int> stops = std::make_shared<int>(0);
    };

    std::unique_ptr<LaunchedProcess> start(const QString& program, const QStringList& arguments,
                                           const QString& logFile) override {
        if (!startable) return nullptr;
        Launch launch{program, arguments, logFile};
        launches.push_back(launch);
        for (quint16 port : portsOfStarted) answering.insert(port);
        return std::make_unique<Handle>(launch, static_cast<qint64>(1000 + launches.size()), this);
    }

    bool answersOnLoopback(quint16 port, Duration) override {
        ++probes;
        if (probesBeforeAnswer > 0 && answering.contains(port)) {
            --probesBeforeAnswer;
            return false;
        }
        return answering.contains(port);
    }

    // Ports that answer now.
    QSet<quint16> answering;
    // Ports a started program answers on (from its start).
    QSet<quint16> portsOfStarted;
    // Probes that still go unanswered after a port starts answering (a program still starting).
    int probesBeforeAnswer = 0;
    bool startable = true;
    int probes = 0;
    std::vector<Launch> launches;

private:
    class Handle final : public LaunchedProcess {
    public:
        Handle(Launch launch, qint64 pid, FakeProcessLauncher* owner) : launch_(std::move(launch)), pid_(pid), owner_(owner) {}
        qint64 pid() const override { return pid_; }
        bool isRunning() const override { return *launch_.running; }
        void stop(Duration) override {
            ++*launch_.stops;
            if (*launch_.running) {
                *launch_.running = false;
                for (quint16 port : owner_->portsOfStarted) owner_->answering.remove(port);
            }
        }

    private:
        Launch launch_;
        qint64 pid_;
        FakeProcessLauncher* owner_;
    };
};

}  // namespace murvo
