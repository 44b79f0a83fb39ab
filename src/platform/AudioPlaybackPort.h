#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace murvo {

// One recording loaded for playback on the default output: played, paused and positioned
// by whoever holds it. Used on the thread that made it; destroying it stops the sound.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    // Seconds of audio loaded.
    virtual double duration() const = 0;
    // The position in seconds: what has been heard so far, or where play() resumes.
    virtual double currentTime() const = 0;
    // Moves the position (clamped to 0...duration) without starting or pausing.
    virtual void setCurrentTime(double seconds) = 0;
    virtual bool isPlaying() const = 0;
    // Starts or resumes from the position; false when the output refused.
    virtual bool play() = 0;
    // Stops the sound and keeps the position.
    virtual void pause() = 0;
    // Stops the sound; the player is not used again.
    virtual void stop() = 0;
    // 0...1 of the output's level.
    virtual void setVolume(double volume) = 0;

    // Called on the player's thread, later than the event, when playback reached the end
    // (true) or the output failed while playing (false). Not called after stop() or pause().
    void setFinishedHandler(std::function<void(bool success)> handler) { finished_ = std::move(handler); }

protected:
    void finished(bool success) {
        auto handler = finished_;
        if (handler) handler(success);
    }

private:
    std::function<void(bool)> finished_;
};

// Makes players for encoded audio held in memory (WAV and the other formats the sound
// library reads).
class AudioPlaybackPort {
public:
    virtual ~AudioPlaybackPort() = default;
    // A paused player at position 0; null with `*error` set when the bytes cannot be read.
    virtual std::unique_ptr<AudioPlayer> makePlayer(const QByteArray& data, QString* error) = 0;
};

// The backend used where none is injected: the sound server's, unless a test installed another.
AudioPlaybackPort& defaultAudioPlayback();
void setDefaultAudioPlaybackForTesting(AudioPlaybackPort* playback);

}  // namespace murvo
