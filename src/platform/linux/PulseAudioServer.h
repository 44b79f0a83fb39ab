#pragma once

#include "platform/AudioServer.h"

#include <memory>

namespace murvo {

// The sound server reached through libpulse's threaded main loop: one connection shared by
// the device list, capture streams, output volume and sound playback. It connects on
// first use and again after the server went away. Never autospawns a server.
class PulseAudioServer final : public AudioServer {
public:
    // `clientName` is what the server shows for this program.
    explicit PulseAudioServer(const QString& clientName = QStringLiteral("Murvo Voice"));
    ~PulseAudioServer() override;

    PulseAudioServer(const PulseAudioServer&) = delete;
    PulseAudioServer& operator=(const PulseAudioServer&) = delete;

    AudioDevicePort& devices() override;
    AudioCapturePort& capture() override;
    AudioOutputPort& output() override;
    SoundPlaybackPort& sounds() override;

    struct Connection;

private:
    std::shared_ptr<Connection> connection_;
    std::unique_ptr<AudioDevicePort> devices_;
    std::unique_ptr<AudioCapturePort> capture_;
    std::unique_ptr<AudioOutputPort> output_;
    std::unique_ptr<SoundPlaybackPort> sounds_;
};

}  // namespace murvo
