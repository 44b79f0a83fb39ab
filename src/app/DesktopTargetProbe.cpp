#include "app/DesktopTargetProbe.h"

#include "pipeline/AccessibilityInsertProbe.h"

#include "input/BrowserURLDetector.h"
#include "input/FocusProbe.h"
#include "input/ScreenOCR.h"
#include "platform/SerialExecutor.h"
#include "platform/Accessibility.h"
#include "platform/WindowSystem.h"

#include <QCoro/QCoroFuture>
#include <QGuiApplication>
#include <QWindow>

namespace murvo {

namespace {

std::optional<AccessibleRef> optionalRef(const std::optional<AXRef>& ref) {
    if (!ref) return std::nullopt;
    return DesktopTargetProbe::accessibleRef(*ref);
}

}  // namespace

DesktopTargetProbe::DesktopTargetProbe(AppLookup lookup, Accessibility& accessibility, ScreenOCR* ocr,
                                       UserDefaults& defaults, OwnTypingWindow ownTypingWindow)
    : lookup_(lookup), accessibility_(accessibility), ocr_(ocr), defaults_(defaults),
      ownTypingWindow_(std::move(ownTypingWindow)) {}

bool DesktopTargetProbe::isOwnTypingWindow(std::uint64_t windowId) {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible() || window->winId() != static_cast<WId>(windowId)) continue;
        return window->type() == Qt::Window || window->type() == Qt::Dialog;
    }
    return false;
}

std::optional<DesktopWindow> DesktopTargetProbe::ownWindowInFront() const {
    const auto window = lookup_.windows.activeWindow();
    if (!window || window->pid != lookup_.ownPid || !ownTypingWindow_ || !ownTypingWindow_(window->id)) return std::nullopt;
    return window;
}

AccessibleRef DesktopTargetProbe::accessibleRef(const AXRef& ref) {
    if (ref.bus().isEmpty() && ref.path().isEmpty()) return {};
    // Remembered, so the insertion's focus check can reach the element again.
    return AccessibilityInsertProbe::remember(ref);
}

std::optional<TargetApp> DesktopTargetProbe::currentActiveApp() {
    // The user typing in this program's own window dictates into it: the application behind
    // would get its mode and its way of pasting, and the paste would land here all the same.
    if (const auto own = ownWindowInFront()) {
        return TargetApp{applicationIdentifier(*own, lookup_.entries).value_or(QStringLiteral("murvo")),
                         QGuiApplication::applicationDisplayName(), lookup_.ownPid, std::nullopt};
    }
    const auto app = murvo::currentActiveApp(lookup_);
    if (!app) return std::nullopt;
    return TargetApp{app->bundleID, app->displayName, app->pid, std::nullopt};
}

PasteTarget DesktopTargetProbe::pasteTarget() {
    PasteTarget target;
    // This program's own fields paste with Ctrl+V; they read the clipboard inside the process,
    // not as a window of the desktop, so no window is named for the read to be matched with.
    if (ownWindowInFront()) return target;
    const auto app = murvo::currentActiveApp(lookup_);
    if (!app) return target;
    target.route = app->pasteRoute;
    // The active window is the application's unless this program's own window is active.
    const auto window = lookup_.windows.activeWindow();
    if (window && (window->pid == app->pid || (window->pid == 0 && lookup_.ownPid != app->pid))) target.window = window->id;
    return target;
}

std::optional<FrontApplication> DesktopTargetProbe::frontmostApplication() {
    const auto window = lookup_.windows.activeWindow();
    if (!window || window->pid <= 0) return std::nullopt;
    return FrontApplication{window->pid, applicationIdentifier(*window, lookup_.entries).value_or(QString())};
}

QCoro::Task<FocusSnapshot> DesktopTargetProbe::captureFocus(qint64 processId, bool includeWebArea) {
    Accessibility* ax = &accessibility_;
    const auto pid = static_cast<std::int32_t>(processId);
    const FocusProbe::Result result =
        co_await ax->executor().run([ax, pid, includeWebArea] { return FocusProbe::capture(*ax, pid, includeWebArea); });
    co_return FocusSnapshot{optionalRef(result.window), optionalRef(result.element), result.elementRole,
                            optionalRef(result.webArea)};
}

QCoro::Task<TargetSelection> DesktopTargetProbe::readSelection(qint64 processId) {
    Accessibility* ax = &accessibility_;
    const auto pid = static_cast<std::int32_t>(processId);
    const FocusProbe::Selection selection =
        co_await ax->executor().run([ax, pid] { return FocusProbe::selection(*ax, pid); });
    switch (selection.kind) {
    case FocusProbe::Selection::Kind::text: co_return TargetSelection::ofText(selection.text);
    case FocusProbe::Selection::Kind::tooLong: co_return TargetSelection::tooLong(selection.count);
    case FocusProbe::Selection::Kind::none: break;
    }
    co_return TargetSelection::none();
}

QCoro::Task<std::optional<QString>> DesktopTargetProbe::browserURL(QString bundleID) {
    const auto pid = ActiveApp::pidForBundleID(lookup_, bundleID);
    if (!pid) co_return std::nullopt;
    Accessibility* ax = &accessibility_;
    // Made outside the co_await: g++ 12 destroys temporaries of a co_await expression twice,
    // which would release the application's name under its other holders.
    auto reading = ax->executor().run(
        [ax, bundleID, pid = *pid] { return BrowserURLDetector::browserURL(*ax, bundleID, pid); });
    const std::optional<QString> url = co_await reading;
    co_return url;
}

QCoro::Task<std::optional<QString>> DesktopTargetProbe::captureScreenText(TargetApp app) {
    if (!ocr_) co_return std::nullopt;
    ActiveApp target;
    target.bundleID = app.bundleID;
    target.displayName = app.displayName;
    target.pid = static_cast<std::int32_t>(app.processId);
    target.browserURL = app.browserURL;
    auto capture = ocr_->captureText(target);
    const std::optional<QString> text = co_await capture;
    co_return text;
}

void DesktopTargetProbe::recordScreenTextUsage(const QString& bundleID, const QString& displayName) {
    recordScreenOCRUsage(defaults_, bundleID, displayName);
}

}  // namespace murvo
