#pragma once

#include "pipeline/MicrophoneSource.h"

namespace murvo {

class AudioDeviceManager;

// The microphone in use according to the program's audio device manager.
class AudioDeviceMicrophones final : public MicrophoneSource {
public:
    explicit AudioDeviceMicrophones(AudioDeviceManager& devices) : devices_(devices) {}
    QCoro::Task<MicrophoneInfo> currentMicrophone() override;

private:
    AudioDeviceManager& devices_;
};

}  // namespace murvo
