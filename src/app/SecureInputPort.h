#pragma once

#include "app/OrchestratorPort.h"

#include <QString>

#include <functional>
#include <optional>

namespace murvo {

// Who holds secure keyboard input, as the status menu shows it.
struct SecureInputBlock {
    enum class Culprit { KnownApp, LoginWindow, StaleLock, Unknown };
    QString appName;
    std::optional<qint64> pid;
    Culprit culprit = Culprit::Unknown;
    std::optional<QString> unknownCandidateName;
};

// The secure-input watcher.
class SecureInputPort {
public:
    virtual ~SecureInputPort() = default;
    // Starts the 5 s poll; later calls do nothing.
    virtual void start() = 0;
    // Set while another program holds secure keyboard input.
    virtual std::optional<SecureInputBlock> block() const = 0;
    virtual void setOrchestratorStateProvider(PipelineStateProvider provider) = 0;
    // Called after the blocked state was set or cleared.
    virtual void setBlockChanged(std::function<void()> callback) = 0;
    // Brings the holder with this process id to the front, if it still runs.
    virtual void activateApplication(qint64 pid) = 0;
};

// X11 has no secure-input state: keyboard input is never reported as held.
class NoSecureInput final : public SecureInputPort {
public:
    void start() override {}
    std::optional<SecureInputBlock> block() const override { return std::nullopt; }
    void setOrchestratorStateProvider(PipelineStateProvider provider) override { provider_ = std::move(provider); }
    void setBlockChanged(std::function<void()>) override {}
    void activateApplication(qint64) override {}
    const PipelineStateProvider& orchestratorStateProvider() const { return provider_; }

private:
    PipelineStateProvider provider_;
};

}  // namespace murvo
