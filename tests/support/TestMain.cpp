#include "platform/Log.h"

#include <QApplication>

#include <gtest/gtest.h>

// Every test executable runs inside one QApplication, so timers, queued calls and
// coroutines resume as they do in the program. Unit tests run it offscreen.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    murvo::installLogFormat();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
