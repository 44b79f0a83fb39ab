#pragma once

#include <functional>

namespace murvo {

// Reports changes of the front application or its focused window.
class FocusTracker {
public:
    virtual ~FocusTracker() = default;
    virtual void setOnFocusChange(std::function<void()> callback) = 0;
    // Ends any earlier observation, then observes.
    virtual void start() = 0;
    virtual void stop() = 0;
};

}  // namespace murvo
