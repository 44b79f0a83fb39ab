#pragma once

#include <memory>

namespace murvo {

// What the desktop provides in place of the three privacy permissions. Each probe reads
// the system afresh and may block for a while (see BackgroundPermissionProbe for the main
// thread); none asks the user anything. One thread at a time.
class PermissionProbe {
public:
    virtual ~PermissionProbe() = default;

    // A sound server is reachable and offers at least one capture source that is not the
    // monitor of an output.
    virtual bool hasUsableMicrophone() = 0;
    // org.a11y.Status IsEnabled on the session bus.
    virtual bool isAccessibilityBusEnabled() = 0;
    // XInput 2.2 (to observe keys) and XTest (to type them) answer on the display.
    virtual bool hasXInputExtensions() = 0;
    // The program runs on an X11 display (window images can be read there without asking).
    virtual bool isX11Session() = 0;
    // Switches the accessibility bus on (what the user asks for by pressing the
    // permission banner's button). Answers whether it is on afterwards.
    virtual bool enableAccessibilityBus() = 0;
};

// The Linux probe: libpulse, the session bus, Xlib.
std::unique_ptr<PermissionProbe> makeSystemPermissionProbe();

}  // namespace murvo
