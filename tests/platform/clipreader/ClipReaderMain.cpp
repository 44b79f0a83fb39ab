// A program whose window is on one X connection and which may fetch the clipboard over another,
// as browsers and Electron programs do. Prints "window 0x…" once its window is mapped, then
// answers each line on its standard input: "read window" fetches CLIPBOARD as UTF8_STRING over
// the window's connection, "read other" over a second connection; the answer is "text …" or
// "none". "types window" and "types other" ask for its type list (TARGETS) the same ways; the
// answer is "types" and the names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

std::string fetchClipboard(Display* display, const char* target) {
    const Window requestor = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom wanted = XInternAtom(display, target, False);
    const Atom into = XInternAtom(display, "MURVO_CLIP_READER", False);
    XConvertSelection(display, clipboard, wanted, into, requestor, CurrentTime);
    XFlush(display);
    std::string answer = "none";
    for (int waited = 0; waited < 5000; waited += 5) {
        XEvent event;
        if (XCheckTypedWindowEvent(display, requestor, SelectionNotify, &event)) {
            if (event.xselection.property != None) {
                Atom type;
                int format;
                unsigned long count, after;
                unsigned char* data = nullptr;
                XGetWindowProperty(display, requestor, into, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count, &after,
                                   &data);
                if (type == XA_ATOM) {
                    answer = "types";
                    for (unsigned long i = 0; i < count; ++i) {
                        char* name = XGetAtomName(display, reinterpret_cast<const Atom*>(data)[i]);
                        answer += std::string(" ") + (name ? name : "?");
                        if (name) XFree(name);
                    }
                } else {
                    answer = "text " + std::string(reinterpret_cast<const char*>(data), count);
                }
                if (data) XFree(data);
            }
            break;
        }
        usleep(5000);
    }
    XDestroyWindow(display, requestor);
    XFlush(display);
    return answer;
}

}  // namespace

int main() {
    Display* windowConnection = XOpenDisplay(nullptr);
    Display* other = XOpenDisplay(nullptr);
    if (!windowConnection || !other) {
        std::cerr << "no display\n";
        return 1;
    }
    const Window window = XCreateSimpleWindow(windowConnection, DefaultRootWindow(windowConnection), 40, 40, 200, 100, 0, 0, 0);
    XStoreName(windowConnection, window, "murvo clip reader");
    XMapWindow(windowConnection, window);
    XSync(windowConnection, False);
    std::printf("window 0x%lx\n", window);
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
        if (line == "read window") std::printf("%s\n", fetchClipboard(windowConnection, "UTF8_STRING").c_str());
        else if (line == "read other") std::printf("%s\n", fetchClipboard(other, "UTF8_STRING").c_str());
        else if (line == "types window") std::printf("%s\n", fetchClipboard(windowConnection, "TARGETS").c_str());
        else if (line == "types other") std::printf("%s\n", fetchClipboard(other, "TARGETS").c_str());
        else std::printf("unknown\n");
        std::fflush(stdout);
    }
    XCloseDisplay(other);
    XCloseDisplay(windowConnection);
    return 0;
}
