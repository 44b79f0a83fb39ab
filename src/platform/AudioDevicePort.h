#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace murvo {

// How an input device is attached; decides its picker group and the Bluetooth verdict.
enum class AudioTransport {
    other,          // hardware on an unrecognised bus
    builtIn,
    usb,
    bluetooth,
    bluetoothLE,
    aggregate,      // several devices combined into one
    virtualDevice,  // made by software: monitors of outputs, remapped or filtered sources
    network,
};

// One audio device as the sound server describes it.
struct AudioDeviceInfo {
    std::uint32_t id = 0;  // valid while the device exists; 0 is never a device
    QString uid;           // stable across sessions; empty when the device has none
    QString name;          // for people; may be empty
    AudioTransport transport = AudioTransport::other;
    bool alive = true;
    bool hasInput = false;

    friend bool operator==(const AudioDeviceInfo&, const AudioDeviceInfo&) = default;
};

enum class AudioDeviceEvent { deviceListChanged, defaultInputChanged };

// The sound server's input devices. Queries block for a round trip to the server and may
// be called from any thread except the one the change handler runs on.
class AudioDevicePort {
public:
    virtual ~AudioDevicePort() = default;

    // Every device in the server's order; nullopt when the list cannot be read.
    virtual std::optional<std::vector<AudioDeviceInfo>> devices() = 0;
    // One device; nullopt when it does not exist (any more) or cannot be read.
    virtual std::optional<AudioDeviceInfo> device(std::uint32_t id) = 0;
    // The system default input device; 0 when there is none or it cannot be read.
    virtual std::uint32_t defaultInputDevice() = 0;

    // Called on the backend's own thread for every change until replaced by another
    // handler or an empty one. It must hand its work to another thread: calling back
    // into the port from inside it would deadlock.
    virtual void setChangeHandler(std::function<void(AudioDeviceEvent)> handler) = 0;
};

}  // namespace murvo
