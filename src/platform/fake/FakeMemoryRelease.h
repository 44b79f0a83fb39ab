#pragma once

#include "platform/MemoryRelease.h"

#include <functional>

namespace murvo {

// Counts what it is told; `onUnloaded` lets a test look at the moment of the release.
class FakeMemoryRelease final : public MemoryRelease {
public:
    void partLoading() override { ++loadings; }
    void partUnloaded() override {
        ++unloads;
        if (onUnloaded) onUnloaded();
    }

    int loadings = 0;
    int unloads = 0;
    std::function<void()> onUnloaded;
};

}  // namespace murvo
