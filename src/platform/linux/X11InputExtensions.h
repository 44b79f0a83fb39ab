#pragma once

// Declared as Xlib does, so that includers need not take in its macros before their Qt headers.
typedef struct _XDisplay Display;

namespace murvo {

// The input extensions' client libraries keep per-process lists of the connections that used
// them, and a connection asking for them on one thread while another closes its own can lose
// an entry (seen as a leak at exit, and a list left wrong). Connections that use XInput or
// XTest are therefore checked and closed through these two, which take turns.

// Whether `display` has what reading and posting keys needs: XInput 2.2 and XTest. Sets
// `*xiOpcode` to XInput's major opcode when it is wanted.
bool hasKeyboardInputExtensions(Display* display, int* xiOpcode = nullptr);

// XCloseDisplay for a connection that may have used those extensions.
void closeInputExtensionDisplay(Display* display);

}  // namespace murvo
