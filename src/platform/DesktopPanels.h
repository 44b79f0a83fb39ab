#pragma once

#include <memory>

namespace murvo {

// The desktop's own settings panels the program sends the user to, where one is installed, and
// whether a notification server answers. Main thread.
class DesktopPanels {
public:
    virtual ~DesktopPanels() = default;
    virtual bool hasSoundSettings() const = 0;
    // Starts the sound panel; false when none is installed or it could not be started.
    virtual bool openSoundSettings() = 0;
    virtual bool hasNotificationSettings() const = 0;
    virtual bool openNotificationSettings() = 0;
    // A notification server owns org.freedesktop.Notifications on the session bus.
    virtual bool notificationServerAnswers() const = 0;
};

// Looks the panels up on PATH (pavucontrol, opened on its input devices, and the desktops' own
// sound and notification settings programs) and asks the session bus.
std::unique_ptr<DesktopPanels> createDesktopPanels();

}  // namespace murvo
