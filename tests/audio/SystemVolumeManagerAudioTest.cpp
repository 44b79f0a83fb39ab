/*
 * Runs SystemVolumeManager against the real sound server and reads the results back with the test
 * tools, so it checks the raw channel values the server holds. Each test starts from a known
 * uneven level on testsink, and the teardown leaves that sink as the default, unmuted and at
 * 65536, which is PulseAudio's 100%.
 */
#include "audio/SystemVolumeManager.h"

#include "data/SettingsKeys.h"
#include "platform/linux/PulseAudioServer.h"

#include "TestSupport.h"
#include "support/PulseAudioTestTools.h"

#include <gtest/gtest.h>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

using Raw = std::vector<std::uint32_t>;

class SystemVolumeManagerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::soundServerRunning()) << "start the test sound server (scripts/start-pulseaudio)";
        // An uneven, odd level: halving and restoring must keep both channels exactly.
        ASSERT_TRUE(test::runTool("pactl", {"set-sink-volume", "testsink", "52429", "45001"}));
        ASSERT_TRUE(test::runTool("pactl", {"set-sink-mute", "testsink", "0"}));
    }
    void TearDown() override {
        test::runTool("pactl", {"set-default-sink", "testsink"});
        test::runTool("pactl", {"set-sink-volume", "testsink", "65536"});
        test::runTool("pactl", {"set-sink-mute", "testsink", "0"});
    }
    // The manager may still be working when its call returns, so both helpers wait until it is
    // idle before a test reads the sink.
    void apply() {
        manager->applySystemVolumeMode();
        ASSERT_TRUE(manager->waitIdle(10s));
    }
    void restore() {
        manager->restoreSystemVolume();
        ASSERT_TRUE(manager->waitIdle(10s));
    }

    test::TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    PulseAudioServer server;
    // Held by pointer so that a test can destroy it early, and declared last so that it goes
    // before the server and the settings it was given.
    std::unique_ptr<SystemVolumeManager> manager = std::make_unique<SystemVolumeManager>(server.output(), defaults);
};

TEST_F(SystemVolumeManagerAudioTest, TheOutputIsHalvedAndRestoredExactly) {
    apply();
    EXPECT_EQ(test::sinkVolume("testsink"), (Raw{26215, 22501}));  // half the slider, halves rounded up
    apply();                                                          // a second lowering
    // Halving the lowered level again would give 13108 and 11251.
    EXPECT_EQ(test::sinkVolume("testsink"), (Raw{26215, 22501}));
    restore();
    EXPECT_EQ(test::sinkVolume("testsink"), (Raw{52429, 45001}));
}

TEST_F(SystemVolumeManagerAudioTest, TheRestoreGoesToTheSavedDeviceAndHappensAtQuit) {
    const Raw micsink = test::sinkVolume("micsink");
    apply();
    ASSERT_TRUE(test::runTool("pactl", {"set-default-sink", "micsink"}));
    // The default is now micsink, yet the saved level belongs to testsink and has to go back
    // there.
    restore();
    EXPECT_EQ(test::sinkVolume("testsink"), (Raw{52429, 45001}));
    EXPECT_EQ(test::sinkVolume("micsink"), micsink);

    ASSERT_TRUE(test::runTool("pactl", {"set-default-sink", "testsink"}));
    apply();
    EXPECT_EQ(test::sinkVolume("testsink"), (Raw{26215, 22501}));
    // No restore was asked for. The sink is read straight afterwards, so the destructor has to put
    // the level back before it returns.
    manager.reset();  // the program quitting
    EXPECT_EQ(test::sinkVolume("testsink"), (Raw{52429, 45001}));
}

TEST_F(SystemVolumeManagerAudioTest, MuteModeMutesAndUnmutes) {
    defaults.setValue(QString::fromLatin1(keys::systemVolumeMode), "mute");
    apply();
    EXPECT_EQ(test::sinkMuted("testsink"), true);
    EXPECT_EQ(test::sinkVolume("testsink"), (Raw{52429, 45001}));
    restore();
    EXPECT_EQ(test::sinkMuted("testsink"), false);
}

}  // namespace
