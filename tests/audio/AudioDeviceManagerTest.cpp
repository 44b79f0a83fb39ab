/*
 * Tests the device manager on a fake device list and a hand-driven clock: which inputs are listed,
 * which one is in effect, how the choice is stored, and how changes are announced. A test edits
 * the fake devices, optionally announces an event, and calls settle() to carry the change through
 * the listener thread, the main-thread queue and the clock. After that the cache, the stored
 * settings and the number of posts can be read without a race. The device in effect is worked out
 * from the stored choice and falls back to the default input when that choice is not usable.
 */
#include "audio/AudioDeviceManager.h"

#include "data/SettingsKeys.h"
#include "platform/Breadcrumbs.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/fake/FakeAudioServer.h"
#include "platform/fake/FakeClock.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

// The two trailing flags are alive and has-input, in that order, so a device built here is usable.
// Tests that need a dead or output-only device spell out the braces themselves.
AudioDeviceInfo input(std::uint32_t id, QString uid, QString name, AudioTransport transport) {
    return AudioDeviceInfo{id, std::move(uid), std::move(name), transport, true, true};
}

class AudioDeviceManagerTest : public ::testing::Test {
protected:
    AudioDeviceManagerTest() {
        // One device for each picker group, so every group label has an example from the start.
        devices.setDevices({
            input(1, "alsa_input.pci-builtin", "Built-in Microphone", AudioTransport::builtIn),
            input(2, "alsa_input.usb-desk", "Desk USB Mic", AudioTransport::usb),
            input(3, "bluez_input.headset", "Headset", AudioTransport::bluetooth),
        });
        devices.setDefaultInput(1);
        NotificationCenter::defaultCenter().observe(notifications::audioDevicesDidChange, &context,
                                                    [this](const Notification&) { ++posts; });
    }

    // Lets the listener thread and the queued main-thread steps run.
    void settle() {
        // The order matters: the listener thread must finish before the events it queued can be
        // drained, and the drained steps may leave work due on the clock. A fatal failure here
        // leaves only this helper, not the calling test.
        ASSERT_TRUE(manager.waitForListener(5s));
        test::drainEvents();
        clock.runDue();
    }

    QString stored(const char* key) const { return defaults.stringValue(QString::fromLatin1(key)); }
    // Checks presence rather than value, so a removed key is told apart from one that holds an
    // empty or zero value.
    bool has(const char* key) const { return defaults.hasStoredValue(QString::fromLatin1(key)); }

    test::TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    FakeAudioDevices devices;
    // Tests move this clock by hand, which lets the throttle be checked to the millisecond without
    // sleeping.
    FakeClock clock;
    AudioDeviceManager manager{devices, defaults, clock};
    QObject context;
    int posts = 0;
};

TEST_F(AudioDeviceManagerTest, ListsInputsByGroupAndKeepsSoftwareDevicesOutOfThePicker) {
    // An aggregate has no transport of its own to judge by, so "BT" in its name is what puts it in
    // the Bluetooth group below.
    devices.addDevice(input(4, "combined", "My BT Mic", AudioTransport::aggregate));
    devices.addDevice(input(5, "testsink.monitor", "Monitor of Speakers", AudioTransport::virtualDevice));
    devices.addDevice(input(6, "tunnel.mic", "Office Mic", AudioTransport::network));
    devices.addDevice(input(7, "alsa_input.firewire", "Studio Interface", AudioTransport::other));
    devices.addDevice({8, "alsa_output.speakers", "Speakers", AudioTransport::builtIn, true, false});  // output only
    // Has no name to show, so it is missing from the expected list, as is the output-only device
    // 8.
    devices.addDevice(input(9, "nameless", "", AudioTransport::usb));
    devices.setDefaultInput(2);

    // The third field marks the default input, here device 2. The labels fall into three groups:
    // built-in, external and Bluetooth. Virtual, network and other transports all count as
    // external.
    const std::vector<AudioDevice> expected{
        {1, "Built-in Microphone", false, "內建麥克風"}, {2, "Desk USB Mic", true, "外部麥克風"},
        {3, "Headset", false, "藍牙麥克風"},             {4, "My BT Mic", false, "藍牙麥克風"},
        {5, "Monitor of Speakers", false, "外部麥克風"}, {6, "Office Mic", false, "外部麥克風"},
        {7, "Studio Interface", false, "外部麥克風"},
    };
    EXPECT_EQ(manager.listInputDevices(), expected);

    const InputDeviceSnapshot snapshot = test::await(manager.inputDeviceSnapshot());
    std::vector<std::uint32_t> ids;
    for (const auto& d : snapshot.devices) ids.push_back(d.id);
    // The snapshot is narrower than the list: the virtual device 5 and the network device 6 are
    // dropped, while the aggregate 4 and the unclassified 7 stay.
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 2, 3, 4, 7}));
    // Zero means that nothing is chosen and the default is followed.
    EXPECT_EQ(snapshot.selectedID, 0u);
    EXPECT_EQ(snapshot.defaultName, QString("Desk USB Mic"));

    // A list that can't be read gives no devices rather than the ones seen before.
    devices.setListReadable(false);
    EXPECT_TRUE(manager.listInputDevices().empty());
}

TEST_F(AudioDeviceManagerTest, BluetoothVerdict) {
    // The name counts only for aggregates. A USB device with "Bluetooth" in its name is still not
    // Bluetooth, and a Bluetooth transport is enough whatever the name.
    struct Case {
        AudioTransport transport;
        const char* name;
        bool bluetooth;
    } cases[] = {
        {AudioTransport::bluetooth, "Headset", true},        {AudioTransport::bluetoothLE, "Buds", true},
        {AudioTransport::aggregate, "My BT Mic", true},      {AudioTransport::aggregate, "Galaxy Buds Pro", true},
        {AudioTransport::aggregate, "Studio Aggregate", false}, {AudioTransport::usb, "Bluetooth-looking USB", false},
        {AudioTransport::builtIn, "Built-in", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AudioDeviceManager::isBluetoothDevice(c.transport, c.name), c.bluetooth) << c.name;
    EXPECT_TRUE(manager.isBluetooth(3));
    EXPECT_FALSE(manager.isBluetooth(2));
    EXPECT_FALSE(manager.isBluetooth(42));  // absent
}

TEST_F(AudioDeviceManagerTest, TheStoredChoiceIsUsedWhileItsDeviceIsUsableAndKeptWhileItIsNot) {
    manager.selectDevice(2u);
    // The uid is the key of the choice because the numeric id changes on replugging, from 2 to 12
    // further down.
    EXPECT_EQ(stored(keys::selectedAudioDeviceUID), "alsa_input.usb-desk");
    EXPECT_EQ(stored(keys::selectedAudioDeviceName), "Desk USB Mic");
    EXPECT_FALSE(has(keys::selectedAudioDeviceID));
    EXPECT_EQ(manager.effectiveDeviceID(), 2u);
    EXPECT_EQ(test::await(manager.inputDeviceSnapshot()).selectedID, 2u);

    // Unplugged, then back with a new id: the default meanwhile, the choice again after.
    devices.removeDevice(2);
    EXPECT_EQ(manager.effectiveDeviceID(), 1u);
    // The snapshot reports no selection while the chosen device is away, although the choice is
    // still stored.
    EXPECT_EQ(test::await(manager.inputDeviceSnapshot()).selectedID, 0u);
    EXPECT_EQ(stored(keys::selectedAudioDeviceUID), "alsa_input.usb-desk");
    devices.addDevice(input(12, "alsa_input.usb-desk", "Desk USB Mic", AudioTransport::usb));
    // Matched by uid alone: nothing was selected again after the device came back under id 12.
    EXPECT_EQ(manager.effectiveDeviceID(), 12u);

    // Present but dead, or without input: the default.
    devices.removeDevice(12);
    devices.addDevice({12, "alsa_input.usb-desk", "Desk USB Mic", AudioTransport::usb, false, true});
    EXPECT_EQ(manager.effectiveDeviceID(), 1u);
    EXPECT_FALSE(manager.isAlive(12));
    EXPECT_TRUE(manager.isAlive(1));
    // An id that is not in the list counts as not alive, just like a listed device whose flag is
    // false.
    EXPECT_FALSE(manager.isAlive(99));
    devices.removeDevice(12);
    devices.addDevice({12, "alsa_input.usb-desk", "Desk USB Mic", AudioTransport::usb, true, false});
    EXPECT_EQ(manager.effectiveDeviceID(), 1u);

    // Selecting nothing removes all three keys, so no older form of the choice can come back.
    manager.selectDevice(std::nullopt);
    EXPECT_FALSE(has(keys::selectedAudioDeviceUID));
    EXPECT_FALSE(has(keys::selectedAudioDeviceName));
    EXPECT_FALSE(has(keys::selectedAudioDeviceID));
    EXPECT_EQ(manager.effectiveDeviceID(), 1u);
}

TEST_F(AudioDeviceManagerTest, AnOldNumericChoiceMovesToTheStableIdOnceItsDeviceIsSeen) {
    // The log line expected below shows <private> in place of the uid, which needs private logging
    // to be off.
    setPrivateLoggingEnabled(false);
    // Written straight to the settings, since selectDevice would store the uid instead.
    defaults.setValue(QString::fromLatin1(keys::selectedAudioDeviceID), 73);
    EXPECT_EQ(manager.effectiveDeviceID(), 1u);  // device 73 absent: nothing changes
    EXPECT_EQ(defaults.integerValue(QString::fromLatin1(keys::selectedAudioDeviceID)), 73);
    EXPECT_FALSE(has(keys::selectedAudioDeviceUID));

    devices.addDevice(input(73, "alsa_input.usb-podcast", "Podcast Mic", AudioTransport::usb));
    LogCapture log;
    // The lookup itself performs the migration: asking for the effective device writes the uid and
    // name and removes the number.
    EXPECT_EQ(manager.effectiveDeviceID(), 73u);
    EXPECT_EQ(stored(keys::selectedAudioDeviceUID), "alsa_input.usb-podcast");
    EXPECT_EQ(stored(keys::selectedAudioDeviceName), "Podcast Mic");
    EXPECT_FALSE(has(keys::selectedAudioDeviceID));
    EXPECT_TRUE(log.contains("Migrated device selection from ID 73 to UID <private>", "AudioDevice"));

    log.clear();
    // The uid is now found directly, so this second lookup has no number left to convert.
    EXPECT_EQ(manager.storedDeviceUID(), QString("alsa_input.usb-podcast"));
    EXPECT_FALSE(log.contains("Migrated"));  // once only
}

TEST_F(AudioDeviceManagerTest, ADeviceWithoutStableIdIsStoredByNumberAndReplacesAnOlderChoice) {
    // Gives the second choice a stored uid to replace. Were that uid left behind, device 3 would
    // stay in effect.
    manager.selectDevice(3u);
    devices.addDevice(input(20, "", "Odd Mic", AudioTransport::usb));
    LogCapture log;
    manager.selectDevice(20u);
    EXPECT_TRUE(log.contains("Cannot get UID for device 20, storing ID as fallback"));
    EXPECT_EQ(defaults.integerValue(QString::fromLatin1(keys::selectedAudioDeviceID)), 20);
    EXPECT_FALSE(has(keys::selectedAudioDeviceUID));
    EXPECT_NE(manager.effectiveDeviceID(), 3u);
}

TEST_F(AudioDeviceManagerTest, ChangesRefreshTheCacheAndBurstsAreThrottledToOnePostPerQuarterSecond) {
    // A default-constructed snapshot is what callers see before the first read.
    EXPECT_EQ(manager.cachedDevice(), AudioDeviceManager::DeviceSnapshot{});  // "Unknown" until read
    std::vector<Breadcrumb> crumbs;
    std::mutex crumbsMutex;
    // The sink refers to two locals, so it is taken out again before they go out of scope. The
    // mutex is there because breadcrumbs may come from the listener thread.
    setBreadcrumbSink([&](const Breadcrumb& b) {
        std::lock_guard lock(crumbsMutex);
        crumbs.push_back(b);
    });

    manager.startListening();
    ASSERT_TRUE(devices.hasChangeHandler());
    settle();
    EXPECT_EQ(manager.cachedDevice(), (AudioDeviceManager::DeviceSnapshot{1, "Built-in Microphone", false}));
    // The first fill of the cache is not a change, so it posts nothing.
    EXPECT_EQ(posts, 0);

    devices.setDefaultInput(3);
    devices.announce(AudioDeviceEvent::defaultInputChanged);
    settle();
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(manager.cachedDevice(), (AudioDeviceManager::DeviceSnapshot{3, "Headset", true}));

    // Three changes 50 ms apart, starting 1 s after that post: one at once, one 0.25 s later.
    clock.advance(1s);
    // With the last post at 0 s, the announcements come at 1.00, 1.05 and 1.10 s. The first posts
    // at once; the other two fall within 0.25 s of it and share one deferred post. The loop ends
    // at 1.15 s, so 100 ms more reaches 1.25 s.
    for (int i = 0; i < 3; ++i) {
        devices.announce(AudioDeviceEvent::deviceListChanged);
        settle();
        clock.advance(50ms);
    }
    EXPECT_EQ(posts, 2);
    clock.advance(100ms);  // 0.25 s after the post of the first
    EXPECT_EQ(posts, 3);
    // The two held-back changes were merged, so no further post is waiting.
    clock.advance(5s);
    EXPECT_EQ(posts, 3);

    // After a quiet spell the next change is posted immediately again.
    devices.announce(AudioDeviceEvent::deviceListChanged);
    settle();
    EXPECT_EQ(posts, 4);

    setBreadcrumbSink({});
    std::lock_guard lock(crumbsMutex);
    bool sawDefault = false, sawList = false;
    for (const auto& b : crumbs) {
        EXPECT_EQ(b.category, "audio.device");
        // The message carries the name and the data carries the id, so both are needed to identify
        // the device.
        if (b.message == "Default input changed: Headset") sawDefault = b.data.value("deviceID").toUInt() == 3;
        if (b.message == "Device list changed")
            sawList = b.data.value("devices").toString() == "Built-in Microphone (1), Desk USB Mic (2), Headset (3)";
    }
    EXPECT_TRUE(sawDefault);
    EXPECT_TRUE(sawList);
}

TEST_F(AudioDeviceManagerTest, SelectingRefreshesTheCacheAndAnnouncesTheChange) {
    // Listening was never started here: a selection refreshes the cache and posts by itself.
    manager.selectDevice(3u);
    settle();
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(manager.cachedDevice().deviceID, 3u);
    const auto info = test::await(manager.currentDeviceInfo());
    EXPECT_EQ(info.name, "Headset");
    EXPECT_TRUE(info.isBluetooth);
}

TEST_F(AudioDeviceManagerTest, ListeningStartsOnce) {
    LogCapture log;
    manager.startListening();
    manager.startListening();
    int already = 0;
    // Adds one per matching line, so two start calls must give exactly one warning.
    for (const auto& line : log.lines()) already += line.message.contains("Device change listener already started — ignoring");
    EXPECT_EQ(already, 1);
    EXPECT_TRUE(log.contains("Audio device change listener started"));
}

}  // namespace
