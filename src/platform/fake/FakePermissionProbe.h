/*
 * Answers permission checks from plain flags that start out granted, so a test clears only what it
 * wants missing.
 */
#pragma once

#include "platform/PermissionProbe.h"

namespace murvo {

// Answers what the test set, and counts the reads.
class FakePermissionProbe final : public PermissionProbe {
public:
    bool microphone = true;
    bool accessibilityBus = true;
    bool xInput = true;
    bool x11 = true;
    int reads = 0;
    int enableRequests = 0;

    // The comma operator counts the read first, then yields the flag.
    bool hasUsableMicrophone() override { return ++reads, microphone; }
    bool isAccessibilityBusEnabled() override { return ++reads, accessibilityBus; }
    bool hasXInputExtensions() override { return ++reads, xInput; }
    bool isX11Session() override { return ++reads, x11; }
    bool enableAccessibilityBus() override {
        ++enableRequests;
        // Later isAccessibilityBusEnabled calls answer true, even if the test had cleared the
        // flag.
        accessibilityBus = true;
        return true;
    }
};

}  // namespace murvo
