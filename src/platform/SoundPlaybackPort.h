#pragma once

#include <QString>

#include <optional>

namespace murvo {

// Short sounds kept ready in the sound server and played on the default output.
class SoundPlaybackPort {
public:
    using SoundID = int;
    virtual ~SoundPlaybackPort() = default;
    // Decodes the file and makes it ready to play (blocks); nullopt with `*error` set
    // when the file cannot be read or the server refuses it.
    virtual std::optional<SoundID> loadSound(const QString& path, QString* error) = 0;
    // Starts playing and returns at once; overlapping plays are mixed.
    virtual void playSound(SoundID sound) = 0;
};

}  // namespace murvo
