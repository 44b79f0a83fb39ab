#include "platform/linux/PulseAudioServer.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace murvo;

// Without a sound server every call answers at once with "nothing", and following device
// changes keeps retrying quietly until the server object goes.
TEST(PulseAudioServerTest, WithoutAServerEveryCallFailsPlainly) {
    test::TempFolder folder;
    qputenv("PULSE_SERVER", QByteArray("unix:") + folder.path("no-server").toUtf8());
    {
        PulseAudioServer server;
        EXPECT_FALSE(server.devices().devices().has_value());
        EXPECT_FALSE(server.devices().device(1).has_value());
        EXPECT_EQ(server.devices().defaultInputDevice(), 0u);
        server.devices().setChangeHandler([](AudioDeviceEvent) {});

        EXPECT_FALSE(server.capture().isAvailable());
        int status = 0;
        EXPECT_EQ(server.capture().createStream(&status), nullptr);
        EXPECT_LT(status, 0);

        EXPECT_FALSE(server.output().defaultOutputDevice().has_value());
        EXPECT_FALSE(server.output().volume("testsink").has_value());
        EXPECT_FALSE(server.output().setMuted("testsink", true));

        QString error;
        EXPECT_FALSE(server.sounds().loadSound(folder.path("missing.oga"), &error).has_value());
        EXPECT_FALSE(error.isEmpty());
        server.sounds().playSound(1);  // unknown: nothing happens
    }
    qunsetenv("PULSE_SERVER");
}
