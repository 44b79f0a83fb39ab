#pragma once

#include "input/ActiveApp.h"
#include "input/ClipboardInserter.h"
#include "pipeline/TargetAppProbe.h"

#include <functional>

namespace murvo {

class Accessibility;
class AXRef;
class ScreenOCR;
class UserDefaults;

// The pipeline's view of the front application: the desktop's windows for the application,
// the accessibility service for focus, selection and browser address (on its own thread),
// and window text recognition.
class DesktopTargetProbe final : public TargetAppProbe {
public:
    // Whether a window of this program takes typing: the user may dictate into it (its
    // search and text fields), unlike the floating panels, which never hold the cursor.
    using OwnTypingWindow = std::function<bool(std::uint64_t windowId)>;

    DesktopTargetProbe(AppLookup lookup, Accessibility& accessibility, ScreenOCR* ocr, UserDefaults& defaults,
                       OwnTypingWindow ownTypingWindow = &DesktopTargetProbe::isOwnTypingWindow);

    std::optional<TargetApp> currentActiveApp() override;
    std::optional<FrontApplication> frontmostApplication() override;
    qint64 ownProcessId() const override { return lookup_.ownPid; }
    QCoro::Task<FocusSnapshot> captureFocus(qint64 processId, bool includeWebArea) override;
    QCoro::Task<TargetSelection> readSelection(qint64 processId) override;
    QCoro::Task<std::optional<QString>> browserURL(QString bundleID) override;
    QCoro::Task<std::optional<QString>> captureScreenText(TargetApp app) override;
    void recordScreenTextUsage(const QString& bundleID, const QString& displayName) override;

    // Where a paste goes now: the front application's active window, and whether that
    // application is a terminal (which pastes with Ctrl+Shift+V, or Shift+Insert from PRIMARY).
    PasteTarget pasteTarget();

    // An element's identity: its bus and path.
    static AccessibleRef accessibleRef(const AXRef& ref);

    // One of this program's shown top-level windows of the normal or dialog kind.
    static bool isOwnTypingWindow(std::uint64_t windowId);

private:
    // This program's window in front when it is one that takes typing.
    std::optional<DesktopWindow> ownWindowInFront() const;

    AppLookup lookup_;
    Accessibility& accessibility_;
    ScreenOCR* ocr_;
    UserDefaults& defaults_;
    OwnTypingWindow ownTypingWindow_;
};

}  // namespace murvo
