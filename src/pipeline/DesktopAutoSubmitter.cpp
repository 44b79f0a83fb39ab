/*
 * Presses Return after an insertion by joining the accessibility reader, the clock, the front
 * application lookup and the clipboard inserter's key posting into one environment for
 * performAutoSubmit. The anchor from makeAnchor is handed back to submit, which passes it on for
 * the focus comparison.
 */
#include "pipeline/DesktopAutoSubmitter.h"

#include "input/ClipboardInserter.h"
#include "platform/Accessibility.h"

namespace murvo {

DesktopAutoSubmitter::DesktopAutoSubmitter(Accessibility& ax, Clock& clock, ClipboardInserter& inserter,
                                           std::function<std::optional<ActiveApp>()> frontApp)
    : ax_(ax), clock_(clock), inserter_(inserter), frontApp_(std::move(frontApp)) {
    if (!frontApp_) {
        // The installed applications are scanned now, not inside the first Return's handling.
        AppLookup::desktop();
        frontApp_ = [] { return currentActiveApp(AppLookup::desktop()); };
    }
}

// The front application is looked up during this call; only the focus reading is left to the
// returned job.
Job<std::optional<SubmitIdentity>> DesktopAutoSubmitter::makeAnchor() { return SubmitRequest::makeAnchor(ax_, frontApp_()); }

QCoro::Task<QString> DesktopAutoSubmitter::submit(QString text, std::optional<FrontApplication> target, bool command,
                                                  Job<std::optional<SubmitIdentity>> anchor, MonoTime pastedAt,
                                                  CancellationToken token) {
    std::optional<ActiveApp> app;
    if (target) {
        // Only the bundle ID and process ID are known here; the other fields keep their defaults.
        app = ActiveApp{};
        app->bundleID = target->bundleID;
        app->pid = static_cast<std::int32_t>(target->processId);
    }
    // The callbacks capture this pointer and a copy of the lookup function instead of the
    // submitter itself.
    ClipboardInserter* inserter = &inserter_;
    auto frontApp = frontApp_;
    AutoSubmitEnvironment env{ax_, clock_,
                              [frontApp]() -> std::optional<std::int32_t> {
                                  const auto front = frontApp();
                                  // No application in front is passed on as no process ID.
                                  if (!front) return std::nullopt;
                                  return front->pid;
                              },
                              [inserter](bool withCommand) { return inserter->postReturnKey(withCommand); }};
    auto task = performAutoSubmit(std::move(env), std::move(text), std::move(app), command, std::move(anchor), pastedAt,
                                  std::nullopt, token);
    QString outcome = co_await std::move(task);
    co_return outcome;
}

}  // namespace murvo
