#pragma once

#include "app/SecureInputPort.h"

#include <QMetaObject>

namespace murvo {

class SecureInputAlertPanel;
class SecureInputMonitor;

// The shell's secure-input watcher over the keyboard side's monitor, which shows and hides
// the floating alert.
class SecureInputMonitorPort final : public SecureInputPort {
public:
    // `alert` may be null (no floating alert).
    SecureInputMonitorPort(SecureInputMonitor& monitor, SecureInputAlertPanel* alert);
    ~SecureInputMonitorPort() override;

    void start() override;
    std::optional<SecureInputBlock> block() const override;
    void setOrchestratorStateProvider(PipelineStateProvider provider) override;
    void setBlockChanged(std::function<void()> callback) override;
    void activateApplication(qint64 pid) override;

private:
    SecureInputMonitor& monitor_;
    QMetaObject::Connection changed_;
};

}  // namespace murvo
