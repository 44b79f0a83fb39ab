// The keyboard tap (main thread) and the permission probe (a worker) ask for the input
// extensions at the same moment at start-up, and one closes its connection while the other
// asks: the extension libraries' lists lost an entry, a leak the exit check reported.
#include "platform/linux/X11InputExtensions.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <barrier>
#include <cstdlib>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace murvo {
namespace {

[[noreturn]] void askFromTwoThreadsAtOnce() {
    std::barrier start(2);
    bool answers[2] = {};
    auto ask = [&](int i) {
        Display* display = XOpenDisplay(nullptr);
        start.arrive_and_wait();
        answers[i] = display && hasKeyboardInputExtensions(display);
        if (display) closeInputExtensionDisplay(display);
    };
    std::thread first(ask, 0);
    std::thread second(ask, 1);
    first.join();
    second.join();
    int status = answers[0] && answers[1] ? 0 : 2;
#if defined(__SANITIZE_ADDRESS__)
    if (__lsan_do_recoverable_leak_check() != 0) status = 1;
#endif
    std::_Exit(status);
}

TEST(X11InputExtensionsX11Test, TwoThreadsAskingAtOnceBothGetTheAnswerAndLoseNothing) {
    // A process of its own: the race is in the libraries' very first use.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int run = 0; run < 3; ++run) {
        EXPECT_EXIT(askFromTwoThreadsAtOnce(), ::testing::ExitedWithCode(0), "") << "run " << run;
    }
}

}  // namespace
}  // namespace murvo
