#pragma once

#include "app/OrchestratorPort.h"

#include <QString>

namespace murvo {

// The update entry of the status menu, already localized.
struct UpdateMenuEntry {
    enum class Action { CheckForUpdates, InstallUpdateNow, Disabled };
    QString title;
    Action action = Action::CheckForUpdates;
    bool pinnedToTop = false;
    friend bool operator==(const UpdateMenuEntry&, const UpdateMenuEntry&) = default;
};

// The update manager's state and commands as the shell uses them.
class UpdatePort {
public:
    virtual ~UpdatePort() = default;
    virtual bool isUpdateRequired() const = 0;
    virtual bool isReadyToInstall() const = 0;
    // Whether this install has an updater at all (see manualUpdateText()).
    virtual bool canUpdateItself() const { return true; }
    virtual UpdateMenuEntry menuEntry() const = 0;
    // Hands the updater over at launch; checks in the background.
    virtual void attachUpdater() = 0;
    virtual void checkInBackground() = 0;
    virtual void checkForUpdatesManually() = 0;
    virtual void installAndRelaunch(bool userInitiated) = 0;
    // Whether this launch follows an update relaunch; clears the marker.
    virtual bool consumeRelaunchMarker() = 0;
    virtual void setOrchestratorStateProvider(PipelineStateProvider provider) = 0;
};

// How an install without an updater gets a newer version, in the interface language.
QString manualUpdateText();

// Until the updater exists: no update is required and nothing waits to be installed.
class NoUpdates final : public UpdatePort {
public:
    bool isUpdateRequired() const override { return false; }
    bool isReadyToInstall() const override { return false; }
    bool canUpdateItself() const override { return false; }
    UpdateMenuEntry menuEntry() const override;
    void attachUpdater() override {}
    void checkInBackground() override {}
    void checkForUpdatesManually() override;
    void installAndRelaunch(bool) override {}
    bool consumeRelaunchMarker() override { return false; }
    void setOrchestratorStateProvider(PipelineStateProvider provider) override { provider_ = std::move(provider); }
    const PipelineStateProvider& orchestratorStateProvider() const { return provider_; }

private:
    PipelineStateProvider provider_;
};

}  // namespace murvo
