#pragma once

namespace murvo {

// How an application takes a paste: which selection holds the text, and which keys ask for it.
enum class PasteRoute {
    controlV,            // the clipboard with Ctrl+V: most applications
    controlShiftV,       // the clipboard with Ctrl+Shift+V: terminals, whose Ctrl+V is a control character
    shiftInsert,         // the clipboard with Shift+Insert: Emacs, whose Ctrl+V scrolls the buffer
    primaryShiftInsert,  // the PRIMARY selection with Shift+Insert: xterm, rxvt and their kin, gvim
};

}  // namespace murvo
