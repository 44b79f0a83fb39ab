#pragma once

#include "platform/Clock.h"
#include "platform/ProcessLauncher.h"
#include "service/ServiceAddress.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace murvo {

// The build's built-in service is the local stand-in on a fixed loopback port. When the
// program uses that address and nothing answers there at start, it starts the bundled
// murvo-service itself (its data in the user's state folder) and stops it again at quit.
// An address chosen by MURVO_API_BASE_URL or the bundle information is left alone, and so
// is a local service someone else started. Main thread.
class LocalService {
public:
    enum class Outcome {
        elsewhere,       // the address is not the built-in local one
        alreadyRunning,  // something answers there already
        started,         // started here and answering
        notFound,        // no bundled murvo-service
        failed,          // started, but it ended or never answered
    };

    struct Dependencies {
        ProcessLauncher* launcher = nullptr;
        std::function<ChosenServiceAddress()> address = chooseServiceAddress;
        // The bundled murvo-service; empty when there is none.
        QString program;
        // Where it keeps its data and its log.
        QString dataFolder;
        // Waits between two looks at the port while it starts.
        std::function<void(Duration)> pause;
        Duration startDeadline = std::chrono::seconds(10);
    };

    explicit LocalService(Dependencies dependencies);
    // Stops what it started.
    ~LocalService();
    LocalService(const LocalService&) = delete;
    LocalService& operator=(const LocalService&) = delete;

    // Looks at the address and starts the service when it is needed; waits (at most the
    // deadline) until it answers.
    Outcome startIfNeeded() {
        beginStart();
        return finishStart();
    }
    // The same in two halves, so that the program's own start goes on while the service
    // starts beside it: the look and the launch, which do not wait, ...
    void beginStart();
    // ... and the wait until what was launched answers (at most the deadline).
    Outcome finishStart();
    // Stops the service when this started it; anything else keeps running.
    void stop();
    bool startedHere() const { return process_ != nullptr; }

private:
    Dependencies deps_;
    std::unique_ptr<LaunchedProcess> process_;
    // Between the two halves of a start: what the first decided, or what it launched.
    std::optional<Outcome> decided_;
    std::unique_ptr<LaunchedProcess> launched_;
    quint16 port_ = 0;
    QString shownAddress_;
    QString log_;
};

}  // namespace murvo
