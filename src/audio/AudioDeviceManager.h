#pragma once

#include "platform/AudioDevicePort.h"
#include "platform/Clock.h"
#include "platform/SerialExecutor.h"
#include "platform/UserDefaults.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace murvo {

// One row of the microphone picker.
struct AudioDevice {
    std::uint32_t id = 0;
    QString name;
    bool isDefault = false;
    QString categoryKey;  // "藍牙麥克風", "內建麥克風" or "外部麥克風"

    friend bool operator==(const AudioDevice&, const AudioDevice&) = default;
};

// What the picker needs to draw itself.
struct InputDeviceSnapshot {
    std::vector<AudioDevice> devices;
    std::uint32_t selectedID = 0;        // 0: the system default row
    std::optional<QString> defaultName;  // the system default input's name
};

// The input devices: the picker's list, the user's stored choice, which device the shared
// stream must open, a cached description of it for synchronous readers, and the
// "AudioDeviceManager.devicesDidChange" notification after device changes.
class AudioDeviceManager {
public:
    struct DeviceSnapshot {
        std::uint32_t deviceID = 0;
        QString name = QStringLiteral("Unknown");
        bool isBluetooth = false;
        friend bool operator==(const DeviceSnapshot&, const DeviceSnapshot&) = default;
    };

    struct DeviceInfo {
        QString name;
        bool isBluetooth = false;
    };

    // Notifications go out on the main thread, at most one per `kNotificationSpacing`
    // (a burst yields one at once and one more after the spacing).
    static constexpr Duration kNotificationSpacing = std::chrono::milliseconds(250);

    AudioDeviceManager(AudioDevicePort& port, UserDefaults& defaults, Clock& clock);
    ~AudioDeviceManager();

    AudioDeviceManager(const AudioDeviceManager&) = delete;
    AudioDeviceManager& operator=(const AudioDeviceManager&) = delete;

    // The program's manager over the default sound server and user defaults.
    static AudioDeviceManager& shared();

    // Starts following device changes; once. Call on the main thread.
    void startListening();

    // The chosen device, or the system default when `deviceID` is empty. Any thread.
    void selectDevice(std::optional<std::uint32_t> deviceID);

    // Refreshes the cache on the listener thread and answers the effective input.
    QCoro::Task<DeviceInfo> currentDeviceInfo();
    QCoro::Task<InputDeviceSnapshot> inputDeviceSnapshot();

    // The device the shared stream must open: the stored choice when it is present, alive
    // and has input, else the system default input (0 when there is none).
    std::uint32_t effectiveDeviceID();
    // The system default input, whatever is stored (0 when there is none).
    std::uint32_t systemDefaultInputDevice();
    // The device exists and is usable right now.
    bool isAlive(std::uint32_t deviceID);
    std::optional<QString> deviceName(std::uint32_t deviceID);
    bool isBluetooth(std::uint32_t deviceID);
    // The stored choice, moving an old numeric choice over to the stable id once.
    std::optional<QString> storedDeviceUID();
    std::optional<std::uint32_t> deviceID(const QString& uid);
    // Every input device, the ones left out of the picker included.
    std::vector<AudioDevice> listInputDevices();

    // The last resolved effective input; any thread, never waits.
    DeviceSnapshot cachedDevice() const;

    // Waits until work already queued on the listener thread has run (tests, shutdown).
    bool waitForListener(std::chrono::milliseconds timeout);

    // The picker group and the Bluetooth verdict for a device's transport and name.
    static QString categoryKey(AudioTransport transport);
    static bool isBluetoothDevice(AudioTransport transport, const QString& name);

private:
    struct Listed {
        AudioDevice row;
        AudioTransport transport;
    };
    std::vector<Listed> listWithTransports();
    void refreshCache();
    void onDeviceEvent(AudioDeviceEvent event);
    void requestNotification();  // main thread
    void post();                 // main thread

    AudioDevicePort& port_;
    UserDefaults& defaults_;
    Clock& clock_;
    std::unique_ptr<SerialExecutor> listener_;
    mutable std::mutex cacheMutex_;
    DeviceSnapshot cache_;
    bool listening_ = false;
    // Main thread only.
    std::optional<MonoTime> lastPost_;
    std::unique_ptr<Timer> pendingPost_;
    std::unique_ptr<QObject> context_;  // ends queued main-thread work with the manager
};

}  // namespace murvo
