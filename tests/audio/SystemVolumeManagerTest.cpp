/*
 * Covers the rules of SystemVolumeManager on a fake output whose devices, default and write count
 * the tests control. A test usually lowers or mutes with apply(), changes something in between,
 * such as the default device, the mode or the device list, and then checks what restore() puts
 * back. The write count shows the cases where the manager must leave the output untouched.
 */
#include "audio/SystemVolumeManager.h"

#include "data/SettingsKeys.h"
#include "platform/fake/FakeAudioServer.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

using Device = FakeAudioOutput::Device;

// The manager is created with the other members, before the constructor body adds the devices, so
// it has to look up the default device when it is applied. The headphones have uneven channels to
// show whether the balance survives.
class SystemVolumeManagerTest : public ::testing::Test {
protected:
    SystemVolumeManagerTest() {
        output.setDevice("speakers", Device{OutputVolume{{0.8, 0.8}}, false});
        output.setDevice("headphones", Device{OutputVolume{{0.6, 0.3}}, false});
        output.setDefault(QString("speakers"));
    }

    void setMode(const QString& mode) { defaults.setValue(QString::fromLatin1(keys::systemVolumeMode), mode); }
    void apply() {
        manager->applySystemVolumeMode();
        ASSERT_TRUE(manager->waitIdle(5s));
    }
    void restore() {
        manager->restoreSystemVolume();
        ASSERT_TRUE(manager->waitIdle(5s));
    }
    // Usable only for a device that is present and has a volume: a missing device or an empty
    // volume would be dereferenced here.
    OutputVolume volume(const QString& device) const { return *output.deviceState(device)->volume; }
    bool muted(const QString& device) const { return output.deviceState(device)->muted; }

    test::TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    FakeAudioOutput output;
    std::unique_ptr<SystemVolumeManager> manager = std::make_unique<SystemVolumeManager>(output, defaults);
};

TEST_F(SystemVolumeManagerTest, ModeFromTheSetting) {
    // With nothing stored the mode is low, while a stored text that is unknown or empty counts as
    // off.
    EXPECT_EQ(SystemVolumeManager::currentMode(defaults), SystemVolumeMode::low);  // nothing stored
    const std::pair<const char*, SystemVolumeMode> cases[] = {
        {"mute", SystemVolumeMode::mute}, {"low", SystemVolumeMode::low}, {"off", SystemVolumeMode::off},
        {"loud", SystemVolumeMode::off},  {"", SystemVolumeMode::off},
    };
    for (const auto& [text, mode] : cases) {
        setMode(text);
        EXPECT_EQ(SystemVolumeManager::currentMode(defaults), mode) << text;
    }
}

TEST_F(SystemVolumeManagerTest, LowHalvesEveryChannelAndRestoresExactly) {
    apply();
    EXPECT_EQ(volume("speakers"), (OutputVolume{{0.4, 0.4}}));
    restore();
    EXPECT_EQ(volume("speakers"), (OutputVolume{{0.8, 0.8}}));

    output.setDefault(QString("headphones"));  // balance kept
    apply();
    EXPECT_EQ(volume("headphones"), (OutputVolume{{0.3, 0.15}}));
    restore();
    EXPECT_EQ(volume("headphones"), (OutputVolume{{0.6, 0.3}}));
    EXPECT_FALSE(muted("headphones"));
}

TEST_F(SystemVolumeManagerTest, MuteLeavesAnAlreadyMutedDeviceMuted) {
    setMode("mute");
    apply();
    EXPECT_TRUE(muted("speakers"));
    EXPECT_EQ(volume("speakers"), (OutputVolume{{0.8, 0.8}}));
    restore();
    EXPECT_FALSE(muted("speakers"));

    output.setDevice("speakers", Device{OutputVolume{{0.8, 0.8}}, true});
    // Counted after the device was replaced, so the comparison covers just apply() and restore().
    // No write at all means the mute that was there before is neither set again nor lifted.
    const int writes = output.writes();
    apply();
    restore();
    EXPECT_TRUE(muted("speakers"));
    EXPECT_EQ(output.writes(), writes);
}

TEST_F(SystemVolumeManagerTest, OffOrAnUnknownModeChangesNothing) {
    for (const char* mode : {"off", "whisper"}) {
        setMode(mode);
        apply();
        restore();
    }
    EXPECT_EQ(output.writes(), 0);
}

TEST_F(SystemVolumeManagerTest, ASecondLoweringBeforeTheRestoreKeepsTheFirstSavedLevel) {
    apply();
    apply();
    // A second halving would give 0.2, and saving the level anew would make the restore stop at
    // 0.4.
    EXPECT_EQ(volume("speakers"), (OutputVolume{{0.4, 0.4}}));
    restore();
    EXPECT_EQ(volume("speakers"), (OutputVolume{{0.8, 0.8}}));
}

TEST_F(SystemVolumeManagerTest, TheRestoreGoesToTheDeviceWhoseLevelWasSaved) {
    apply();
    output.setDefault(QString("headphones"));
    restore();
    EXPECT_EQ(volume("speakers"), (OutputVolume{{0.8, 0.8}}));
    EXPECT_EQ(volume("headphones"), (OutputVolume{{0.6, 0.3}}));

    // Lowered again on another default before the restore: the first device gets its level
    // back, the second is saved and lowered in its place.
    output.setDefault(QString("speakers"));
    apply();
    output.setDefault(QString("headphones"));
    // This one call writes to both devices: speakers go from 0.4 back to 0.8, then headphones are
    // saved at 0.6 and 0.3 and halved. The restore that follows therefore concerns the headphones
    // alone.
    apply();
    EXPECT_EQ(volume("speakers"), (OutputVolume{{0.8, 0.8}}));
    EXPECT_EQ(volume("headphones"), (OutputVolume{{0.3, 0.15}}));
    restore();
    EXPECT_EQ(volume("headphones"), (OutputVolume{{0.6, 0.3}}));
}

TEST_F(SystemVolumeManagerTest, WhatWasChangedIsPutBackWhateverTheModeIsNow) {
    apply();
    setMode("mute");
    // The undo follows what apply() did, here a lowering, and not the mode set since. Otherwise
    // the volume would stay at 0.4.
    restore();
    EXPECT_EQ(volume("speakers"), (OutputVolume{{0.8, 0.8}}));
    EXPECT_FALSE(muted("speakers"));

    setMode("mute");
    apply();
    setMode("off");
    restore();
    EXPECT_FALSE(muted("speakers"));
}

TEST_F(SystemVolumeManagerTest, TheVolumeIsRestoredAtQuit) {
    apply();
    // True means the level was back within the five seconds allowed.
    EXPECT_TRUE(manager->restoreBeforeQuit(5s));
    EXPECT_EQ(volume("speakers"), (OutputVolume{{0.8, 0.8}}));

    apply();
    manager.reset();
    EXPECT_EQ(volume("speakers"), (OutputVolume{{0.8, 0.8}}));
}

TEST_F(SystemVolumeManagerTest, MissingControlsAndVanishedDevicesAreSurvived) {
    // A device without a volume control: low mode has nothing to halve.
    output.setDevice("hdmi", Device{std::nullopt, false});
    output.setDefault(QString("hdmi"));
    apply();
    restore();
    EXPECT_EQ(output.writes(), 0);

    output.setDefault(std::nullopt);
    apply();
    restore();
    EXPECT_EQ(output.writes(), 0);

    output.setDefault(QString("speakers"));
    apply();
    output.removeDevice("speakers");
    restore();  // logged, nothing else
    output.setDevice("speakers", Device{OutputVolume{{0.5, 0.5}}, false});
    // The saved 0.8 has to be dropped when the restore finds no device. If it were kept, this
    // round would end at 0.8 and not at the 0.5 the returned device came with.
    apply();
    restore();
    EXPECT_EQ(volume("speakers"), (OutputVolume{{0.5, 0.5}}));  // nothing stale was kept
}

}  // namespace
