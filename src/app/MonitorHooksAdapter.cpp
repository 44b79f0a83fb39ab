/*
 * Passes each call straight to the global hotkey monitor: the running state is read live, and
 * handlers are moved into its setters.
 */
#include "app/MonitorHooksAdapter.h"

#include "input/GlobalHotkeyMonitor.h"

namespace murvo {

bool MonitorHooksAdapter::isRunning() const { return monitor_.tapRunning(); }

void MonitorHooksAdapter::setOnEscPressed(std::function<void()> handler) { monitor_.setOnEscPressed(std::move(handler)); }

void MonitorHooksAdapter::setOnEnterPressed(std::function<bool(bool command)> handler) {
    monitor_.setOnEnterPressed(std::move(handler));
}

}  // namespace murvo
