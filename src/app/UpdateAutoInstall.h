#pragma once

namespace murvo {

// What the automatic install looks at on each idle tick; times in seconds.
struct AutoInstallInputs {
    double recordingIdle = 0;   // the pipeline's idle time, counted in ticks
    double userIdle = 0;        // since the last keyboard or pointer input
    bool hasModalWindow = false;
    bool mainWindowVisible = false;
    double readyAge = 0;        // since the update first became ready
    bool failedBefore = false;  // this version already failed to install
};

struct AutoInstallDecision {
    bool install = false;
    int heldBy = 0;  // the test that held (1-6), when not installing
    friend bool operator==(const AutoInstallDecision&, const AutoInstallDecision&) = default;
};

// When a waiting update installs by itself: never a version that failed, never while a
// dictation runs; after a day, whenever the pipeline has been quiet for two minutes; before
// that only with no modal window, not in the first hour while the main window is on screen,
// and after five minutes without user input.
struct AutoInstallPolicy {
    static AutoInstallDecision autoInstallDecision(const AutoInstallInputs& in) {
        if (in.failedBefore) return {false, 1};
        if (in.recordingIdle <= 0) return {false, 2};
        if (in.readyAge >= 86400) return in.recordingIdle >= 120 ? AutoInstallDecision{true, 0} : AutoInstallDecision{false, 3};
        if (in.hasModalWindow) return {false, 4};
        if (in.readyAge < 3600 && in.mainWindowVisible) return {false, 5};
        if (in.userIdle >= 300) return {true, 0};
        return {false, 6};
    }
};

}  // namespace murvo
