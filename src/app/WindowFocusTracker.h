#pragma once

#include "pipeline/FocusTracker.h"

namespace murvo {

class FocusedWindowTracker;

// The pipeline's focus-change reports from the desktop's focused-window tracker.
class WindowFocusTracker final : public FocusTracker {
public:
    explicit WindowFocusTracker(FocusedWindowTracker& tracker) : tracker_(tracker) {}

    void setOnFocusChange(std::function<void()> callback) override;
    void start() override;
    void stop() override;

private:
    FocusedWindowTracker& tracker_;
};

}  // namespace murvo
