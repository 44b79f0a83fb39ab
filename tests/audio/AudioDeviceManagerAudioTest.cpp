/*
 * Drives the device manager against a live PulseAudio server: sources are added, removed and made
 * default with real modules and pactl, and the manager's cached and effective devices must follow.
 * The server outlives the test, so the fixture puts back the default source and unloads what is
 * still loaded. Server events arrive asynchronously, so after a change the test spins on the cache
 * or the notification count before it reads the result.
 */
#include "audio/AudioDeviceManager.h"

#include "platform/NotificationCenter.h"
#include "platform/linux/PulseAudioServer.h"

#include "TestSupport.h"
#include "support/PulseAudioTestTools.h"

#include <gtest/gtest.h>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

class AudioDeviceManagerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(test::soundServerRunning()) << "start the test sound server (scripts/start-pulseaudio)";
        NotificationCenter::defaultCenter().observe(notifications::audioDevicesDidChange, &context,
                                                    [this](const Notification&) { ++posts; });
    }
    void TearDown() override {
        // The body ends with a monitor as the default source, so the default is restored even
        // after a pass.
        test::runTool("pactl", {"set-default-source", "testmic"});
        // Holds a value only while a loaded module is still in the server.
        if (module) test::unloadModule(*module);
    }

    // Returns 0 for a name that is not listed, the same value that stands for "no device" in the
    // manager.
    std::uint32_t idOf(const QString& name) {
        for (const auto& d : manager.listInputDevices())
            if (d.name == name) return d.id;
        return 0;
    }

    test::TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    // Declared before the manager, which is built on its devices, and so destroyed after it.
    PulseAudioServer server;
    AudioDeviceManager manager{server.devices(), defaults, defaultClock()};
    QObject context;
    int posts = 0;
    std::optional<int> module;
};

TEST_F(AudioDeviceManagerAudioTest, ListsTheServersInputsAndFollowsTheDefaultSource) {
    const auto devices = server.devices().devices();
    ASSERT_TRUE(devices);
    QString micName;
    for (const auto& d : *devices) {
        // The uid is fixed by the server setup, while idOf matches display names, so the name is
        // looked up here first.
        if (d.uid == "testmic") micName = d.name;
        if (d.uid.endsWith(".monitor")) {
            EXPECT_EQ(d.transport, AudioTransport::virtualDevice);
        }
    }
    ASSERT_FALSE(micName.isEmpty());
    const std::uint32_t mic = idOf(micName);
    ASSERT_NE(mic, 0u);
    EXPECT_EQ(server.devices().defaultInputDevice(), mic);
    EXPECT_EQ(manager.effectiveDeviceID(), mic);

    manager.startListening();
    ASSERT_TRUE(test::spinUntil([&] { return manager.cachedDevice().deviceID == mic; }));
    EXPECT_EQ(manager.cachedDevice().name, micName);

    // A new source is announced.
    module = test::loadModule("module-remap-source",
                              {"source_name=othermic", "master=micsink.monitor", "channels=1",
                               "source_properties=device.description=OtherMic"});
    ASSERT_TRUE(module);
    // Waits for the post and the list entry together, since one alone does not prove the other.
    ASSERT_TRUE(test::spinUntil([&] { return posts >= 1 && idOf("OtherMic") != 0; }));
    const std::uint32_t other = idOf("OtherMic");

    // The default moving to it is followed.
    const int before = posts;
    ASSERT_TRUE(test::runTool("pactl", {"set-default-source", "othermic"}));
    ASSERT_TRUE(test::spinUntil([&] { return posts > before && manager.cachedDevice().deviceID == other; }));
    EXPECT_EQ(manager.cachedDevice().name, "OtherMic");
    EXPECT_EQ(manager.effectiveDeviceID(), other);

    // A stored choice wins over the default while its device is there...
    manager.selectDevice(mic);
    EXPECT_EQ(manager.effectiveDeviceID(), mic);
    // The choice is now the source about to vanish and the default is set to the other one, so the
    // fallback is distinguishable from the choice.
    manager.selectDevice(other);
    // ...and the default takes over when it goes away.
    ASSERT_TRUE(test::runTool("pactl", {"set-default-source", "testmic"}));
    ASSERT_TRUE(test::unloadModule(*module));
    // Cleared so that TearDown does not unload the module a second time.
    module.reset();
    ASSERT_TRUE(test::spinUntil([&] { return manager.cachedDevice().deviceID == mic; }));
    EXPECT_EQ(manager.effectiveDeviceID(), mic);

    // With no microphone left the server's default is the monitor of an output, which would
    // record what the speakers play: there is no microphone then.
    manager.selectDevice(std::nullopt);
    ASSERT_TRUE(test::runTool("pactl", {"set-default-source", "micsink.monitor"}));
    ASSERT_TRUE(test::spinUntil([&] { return manager.cachedDevice().deviceID == 0; }));
    EXPECT_EQ(server.devices().defaultInputDevice(), 0u);
    EXPECT_EQ(manager.effectiveDeviceID(), 0u);
}

}  // namespace
