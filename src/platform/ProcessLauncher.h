#pragma once

#include "platform/Clock.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace murvo {

// A program this process started and owns.
class LaunchedProcess {
public:
    virtual ~LaunchedProcess() = default;
    virtual qint64 pid() const = 0;
    virtual bool isRunning() const = 0;
    // Asks it to end (SIGTERM), and kills it when it has not ended within `grace`.
    virtual void stop(Duration grace) = 0;
};

// Starts helper programs of this program, and asks whether something answers on a loopback
// port.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Starts `program` with `arguments`, its output appended to `logFile`. The started program
    // also ends when this process ends without stopping it (a crash, a kill). Nothing when it
    // could not be started.
    virtual std::unique_ptr<LaunchedProcess> start(const QString& program, const QStringList& arguments,
                                                   const QString& logFile) = 0;
    // Whether a connection to 127.0.0.1:`port` is accepted within `timeout`.
    virtual bool answersOnLoopback(quint16 port, Duration timeout) = 0;
};

// Real processes and sockets.
std::unique_ptr<ProcessLauncher> makeSystemProcessLauncher();

}  // namespace murvo
