#pragma once

#include "platform/AudioPlaybackPort.h"

#include <QString>

#include <memory>
#include <mutex>

namespace murvo {

// Players on the sound server's default output, one playback stream each, over a libpulse
// connection of their own: made with the first player (again after the server went away) and
// ended with the last, so a program whose history page closed keeps no sound thread for it.
// The bytes are decoded with libsndfile (WAV, FLAC, Ogg Vorbis, ...).
class PulseAudioPlayback final : public AudioPlaybackPort {
public:
    explicit PulseAudioPlayback(const QString& clientName = QStringLiteral("Murvo Voice"));
    ~PulseAudioPlayback() override;

    PulseAudioPlayback(const PulseAudioPlayback&) = delete;
    PulseAudioPlayback& operator=(const PulseAudioPlayback&) = delete;

    std::unique_ptr<AudioPlayer> makePlayer(const QByteArray& data, QString* error) override;

    struct Connection;

private:
    std::shared_ptr<Connection> connection();

    QString clientName_;
    std::mutex mutex_;
    std::weak_ptr<Connection> connection_;
};

}  // namespace murvo
