#pragma once

#include "platform/Updater.h"

namespace murvo {

// An updater for tests: records the requests and lets the test report each event.
class FakeUpdater final : public Updater {
public:
    void setDelegate(UpdaterDelegate* delegate) override { delegate_ = delegate; }
    bool canCheckForUpdates() const override { return canCheck; }
    void checkInBackground() override { ++checkRequests; }

    UpdaterDelegate* delegate() const { return delegate_; }

    // Reports a staged update whose install handler counts its calls.
    void offerReady(const QString& version) {
        if (delegate_) delegate_->updaterReadyToInstall(version, [this] { ++installCalls; });
    }

    bool canCheck = true;
    int checkRequests = 0;
    int installCalls = 0;

private:
    UpdaterDelegate* delegate_ = nullptr;
};

}  // namespace murvo
