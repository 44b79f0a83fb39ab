/*
 * Lets code that opens desktop settings run without a real desktop: public flags, false until set,
 * decide each answer, and opening shows nothing.
 */
#pragma once

#include "platform/DesktopPanels.h"

namespace murvo {

// Panels the test says are installed, counting what was opened.
class FakeDesktopPanels final : public DesktopPanels {
public:
    bool hasSoundSettings() const override { return soundInstalled; }
    // The && stops before the increment when the panel is missing, so a refused open leaves the
    // count alone.
    bool openSoundSettings() override { return soundInstalled && ++soundOpened > 0; }
    bool hasNotificationSettings() const override { return notificationSettingsInstalled; }
    bool openNotificationSettings() override { return notificationSettingsInstalled && ++notificationSettingsOpened > 0; }
    bool notificationServerAnswers() const override { return serverAnswers; }

    bool soundInstalled = false;
    bool notificationSettingsInstalled = false;
    bool serverAnswers = false;
    int soundOpened = 0;
    int notificationSettingsOpened = 0;
};

}  // namespace murvo
