#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace murvo {

// Volume of an output device per channel, on the desktop's volume slider: 1.0 is the
// device's normal (100 %) level, 0.5 half way along the slider.
struct OutputVolume {
    std::vector<double> channels;
    friend bool operator==(const OutputVolume&, const OutputVolume&) = default;
};

// The sound server's output devices, named by their stable name. Calls block for a round
// trip to the server; failures answer nullopt or false.
class AudioOutputPort {
public:
    virtual ~AudioOutputPort() = default;
    virtual std::optional<QString> defaultOutputDevice() = 0;
    // nullopt when the device is absent or has no readable volume.
    virtual std::optional<OutputVolume> volume(const QString& device) = 0;
    virtual bool setVolume(const QString& device, const OutputVolume& volume) = 0;
    virtual std::optional<bool> isMuted(const QString& device) = 0;
    virtual bool setMuted(const QString& device, bool muted) = 0;
};

}  // namespace murvo
