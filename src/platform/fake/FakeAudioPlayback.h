#pragma once

#include "platform/AudioPlaybackPort.h"
#include "platform/Clock.h"

#include <QByteArrayList>

#include <memory>

namespace murvo {

// Players that "play" in the time of the given clock (a FakeClock in tests): the position
// runs with the clock while playing, and the end is reported on the clock's timer.
//
// It reads the 16-bit PCM WAV files the program makes (44-byte header); any other bytes
// are refused, as an unreadable file would be. Every offer is kept in `offered`.
class FakeAudioPlayback final : public AudioPlaybackPort {
public:
    explicit FakeAudioPlayback(Clock& clock) : clock_(clock) {}

    std::unique_ptr<AudioPlayer> makePlayer(const QByteArray& data, QString* error) override;

    // Makes the output fail: the next play() answers false.
    void setOutputFails(bool fails) { outputFails_ = fails; }
    // Number of players alive now.
    int livePlayers() const { return *live_; }

    QByteArrayList offered;
    // The volume last set on any player.
    double lastVolume = -1;

    // A 16-bit mono WAV of `seconds` of silence at `rate`.
    static QByteArray silentWav(double seconds, int rate = 48000);

private:
    friend class FakeAudioPlayer;
    Clock& clock_;
    bool outputFails_ = false;
    std::shared_ptr<int> live_ = std::make_shared<int>(0);
};

}  // namespace murvo
