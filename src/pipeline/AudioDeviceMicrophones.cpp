/*
 * Answers which microphone is in use by awaiting the device manager's reading and passing on its
 * name and Bluetooth flag.
 */
#include "pipeline/AudioDeviceMicrophones.h"

#include "audio/AudioDeviceManager.h"

namespace murvo {

QCoro::Task<MicrophoneInfo> AudioDeviceMicrophones::currentMicrophone() {
    auto reading = devices_.currentDeviceInfo();
    const AudioDeviceManager::DeviceInfo info = co_await std::move(reading);
    co_return MicrophoneInfo{info.name, info.isBluetooth};
}

}  // namespace murvo
