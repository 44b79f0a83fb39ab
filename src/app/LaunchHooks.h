#pragma once

#include <QCoro/QCoroTask>

#include <functional>

namespace murvo {

// Start-up and activation jobs of other subsystems that the shell only starts; each
// returns at once (or, for the awaitable ones, when its work ends) and reports its own
// failures. An empty hook is skipped.
struct LaunchHooks {
    std::function<void()> preloadInstalledApps;   // warms the application picker's list
    std::function<void()> refreshSystemHotkeys;   // reads the desktop's own shortcuts
    std::function<void()> startDevicePing;        // the daily install ping
    std::function<void()> pullSync;               // pulls synchronised data
    std::function<QCoro::Task<void>()> fetchSystemDictionary;
    // At quit: sends the synchronised edits not yet pushed, giving up after a short wait.
    std::function<QCoro::Task<void>()> pushSyncBeforeQuit;
    // At quit, first: lets the dictations in flight end (a paste's restore happens at once).
    std::function<QCoro::Task<void>()> finishDictationsBeforeQuit;
};

}  // namespace murvo
