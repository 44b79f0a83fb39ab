#pragma once

#include "platform/AudioCapturePort.h"
#include "platform/AudioDevicePort.h"
#include "platform/AudioOutputPort.h"
#include "platform/SoundPlaybackPort.h"

namespace murvo {

// Everything the program asks of the sound server.
class AudioServer {
public:
    virtual ~AudioServer() = default;
    virtual AudioDevicePort& devices() = 0;
    virtual AudioCapturePort& capture() = 0;
    virtual AudioOutputPort& output() = 0;
    virtual SoundPlaybackPort& sounds() = 0;
};

// The server used where none is injected: the PulseAudio backend (connected on first
// use, living until exit), unless a test installed another.
AudioServer& defaultAudioServer();
void setDefaultAudioServerForTesting(AudioServer* server);

}  // namespace murvo
