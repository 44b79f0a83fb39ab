#pragma once

#include "platform/ProcessLauncher.h"
#include "service/LocalService.h"

#include <memory>

namespace murvo {

// The program's local service: the bundled murvo-service beside the program (an installed
// program) or in this build tree, its data in $XDG_STATE_HOME/murvo-service. Stops what it
// started when it goes.
class ProgramLocalService {
public:
    ProgramLocalService();
    void beginStart() { service_->beginStart(); }
    LocalService::Outcome finishStart() { return service_->finishStart(); }
    LocalService& service() { return *service_; }

    // The murvo-service this program would start, or empty.
    static QString bundledProgram();
    // $XDG_STATE_HOME/murvo-service (~/.local/state/murvo-service by default).
    static QString dataFolder();

private:
    std::unique_ptr<ProcessLauncher> launcher_;
    std::unique_ptr<LocalService> service_;
};

}  // namespace murvo
