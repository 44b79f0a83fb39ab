#pragma once

#include "audio/AudioDeviceManager.h"
#include "audio/AudioStreamHub.h"
#include "audio/HostTime.h"
#include "data/SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeAudioServer.h"
#include "platform/fake/FakeClock.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace murvo::test {

// A real shared stream over the fake sound server: a built-in microphone (1, the default),
// a USB one (2) and a Bluetooth headset (3).
class HubFixture : public ::testing::Test {
protected:
    static constexpr std::uint32_t builtIn = 1;
    static constexpr std::uint32_t usb = 2;
    static constexpr std::uint32_t headset = 3;

    HubFixture() {
        server.fakeDevices.setDevices({
            {builtIn, "alsa_input.builtin", "Built-in Microphone", AudioTransport::builtIn, true, true},
            {usb, "alsa_input.usb-desk", "Desk USB Mic", AudioTransport::usb, true, true},
            {headset, "bluez_input.headset", "Headset", AudioTransport::bluetooth, true, true},
        });
        server.fakeDevices.setDefaultInput(builtIn);
        hub = std::make_unique<AudioStreamHub>(server.fakeCapture, devices, defaults);
    }
    ~HubFixture() override { hub.reset(); }

    void setStandby(bool on) { defaults.setValue(QString::fromLatin1(keys::alwaysListening), on); }
    // Refreshes the device manager's cached device (the Bluetooth verdict of standby).
    void refreshCachedDevice() { (void)await(devices.currentDeviceInfo()); }

    void settle() { ASSERT_TRUE(hub->waitForLifecycle(std::chrono::seconds(5))); }
    // Waits until buffers handed to the unit have been delivered.
    void flush() {
        if (const auto unit = hub->currentUnit()) unit->performOnProcessingQueue([] {});
    }

    // Lets a device change reach the stream (the device manager spaces its notifications on
    // the fake clock) until the stream runs on `device`.
    bool waitForStreamOn(std::uint32_t device) {
        return spinUntil([&] {
            clock.advance(std::chrono::milliseconds(300));
            (void)hub->waitForLifecycle(std::chrono::seconds(1));
            return hub->currentDeviceID() == device;
        });
    }

    // `count` buffers of `frames` samples whose values continue a ramp (sample n is n × 1e-6,
    // so any gap or repeat shows), stamped `frames` apart in host time from `start`.
    void deliver(int count, HostTime start, qsizetype frames = 480) {
        for (int i = 0; i < count; ++i) {
            std::vector<float> samples(static_cast<std::size_t>(frames));
            for (auto& s : samples) s = float(double(nextSample++ % 100000) * 1e-6);
            const HostTime at = start + HostTime(i) * HostTime(frames) * 1'000'000'000ull / 48000ull;
            ASSERT_TRUE(server.fakeCapture.deliver(samples, at));
        }
        flush();
    }

    TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    FakeAudioServer server;
    FakeClock clock;
    AudioDeviceManager devices{server.fakeDevices, defaults, clock};
    std::unique_ptr<AudioStreamHub> hub;
    std::uint64_t nextSample = 0;
};

}  // namespace murvo::test
