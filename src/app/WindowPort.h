#pragma once

class QWindow;

namespace murvo {

// The program's windows, as far as the shell opens them.
class WindowPort {
public:
    virtual ~WindowPort() = default;
    // The main window, or the onboarding window while onboarding is not complete.
    virtual void showMainWindow() = 0;
    // The update dialog that shows a check's progress.
    virtual void showUpdateWindow() = 0;
    // The onboarding window, which the settings command and automatic installs leave alone.
    virtual bool isOnboardingWindow(const QWindow* /*window*/) const { return false; }
    virtual bool isOnboardingWindowVisible() const { return false; }
    // The open windows come to the front, as when the desktop hands the program a link it
    // opened (the sign-in page's way back); none is opened.
    virtual void bringOpenWindowsForward() {}
};

// Until the windows exist: a request is logged and nothing else happens.
class LoggingWindows final : public WindowPort {
public:
    void showMainWindow() override;
    void showUpdateWindow() override;
};

}  // namespace murvo
