// Another X client holding one key: grabs <x11 keycode> <state> passively on the root window,
// prints "grabbed" and keeps the grab until its standard input closes or it is killed.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: murvo_keygrab <keycode> <state>\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    XGrabKey(display, std::atoi(argv[1]), static_cast<unsigned>(std::atoi(argv[2])), DefaultRootWindow(display), False,
             GrabModeAsync, GrabModeAsync);
    XSync(display, False);
    std::printf("grabbed\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    XCloseDisplay(display);
    return 0;
}
