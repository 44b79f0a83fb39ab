/*
 * Checks a connection for XInput 2.2 and XTest, and closes it, under one process-wide mutex, so
 * that neither operation overlaps another on a different thread.
 */
#include "platform/linux/X11InputExtensions.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <mutex>

namespace murvo {

namespace {
std::mutex& extensionLists() {
    static std::mutex mutex;
    return mutex;
}
}  // namespace

bool hasKeyboardInputExtensions(Display* display, int* xiOpcode) {
    std::lock_guard lock(extensionLists());
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return false;
    int major = 2, minor = 2;
    // The server's version comes back in the same variables: 2.1 is refused, 2.2 passes.
    if (XIQueryVersion(display, &major, &minor) != Success || major < 2 || (major == 2 && minor < 2)) return false;
    int testEvent = 0, testError = 0, testMajor = 0, testMinor = 0;
    if (!XTestQueryExtension(display, &testEvent, &testError, &testMajor, &testMinor)) return false;
    // Written only once every check has passed; on failure the caller's value is untouched.
    if (xiOpcode) *xiOpcode = opcode;
    return true;
}

void closeInputExtensionDisplay(Display* display) {
    std::lock_guard lock(extensionLists());
    XCloseDisplay(display);
}

}  // namespace murvo
