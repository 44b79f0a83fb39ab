/*
 * Simulates audio players whose position is computed from a clock instead of from sound output.
 * makePlayer() derives the duration from the WAV header, and the player then keeps a base position
 * plus the time it last resumed. One single-shot timer marks the end, so it has to be restarted or
 * stopped whenever the position or playing state changes. Players hold a reference to their
 * FakeAudioPlayback, which must outlive their use.
 */
#include "platform/fake/FakeAudioPlayback.h"

#include <QtEndian>

#include <algorithm>
#include <chrono>

namespace murvo {

namespace {

double seconds(Duration d) { return std::chrono::duration<double>(d).count(); }

Duration toDuration(double s) {
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(std::max(0.0, s)));
}

}  // namespace

class FakeAudioPlayer final : public AudioPlayer {
public:
    FakeAudioPlayer(FakeAudioPlayback& owner, double duration)
        : owner_(owner), live_(owner.live_), duration_(duration), endTimer_(owner.clock_.createTimer()) {
        ++*live_;
        endTimer_->setCallback([this] {
            // The state is settled before finished() runs, so code reached from it sees a stopped
            // player at its end, and a new play() starts from 0.
            position_ = duration_;
            playing_ = false;
            finished(true);
        });
    }
    ~FakeAudioPlayer() override { --*live_; }

    double duration() const override { return duration_; }
    double currentTime() const override {
        if (!playing_) return position_;
        return std::min(duration_, position_ + seconds(owner_.clock_.monotonicNow() - startedAt_));
    }
    void setCurrentTime(double s) override {
        position_ = std::clamp(s, 0.0, duration_);
        // A seek while playing needs a new start time and end timer, or the time already played
        // would be added to the new position.
        if (playing_) resume();
    }
    bool isPlaying() const override { return playing_; }
    bool play() override {
        if (owner_.outputFails_) return false;
        if (playing_) return true;
        if (position_ >= duration_) position_ = 0;
        playing_ = true;
        resume();
        return true;
    }
    void pause() override {
        if (!playing_) return;
        // This must come before playing_ is cleared, because currentTime() returns the old
        // position_ once the player is not playing.
        position_ = currentTime();
        playing_ = false;
        endTimer_->stop();
    }
    void stop() override { pause(); }
    void setVolume(double volume) override { owner_.lastVolume = volume; }

private:
    void resume() {
        startedAt_ = owner_.clock_.monotonicNow();
        endTimer_->startSingleShot(toDuration(duration_ - position_));
    }

    FakeAudioPlayback& owner_;
    std::shared_ptr<int> live_;
    double duration_;
    double position_ = 0;
    bool playing_ = false;
    MonoTime startedAt_;
    std::unique_ptr<Timer> endTimer_;
};

std::unique_ptr<AudioPlayer> FakeAudioPlayback::makePlayer(const QByteArray& data, QString* error) {
    offered << data;
    // The size test comes first so that the read at offset 28 stays inside the data.
    const bool wav = data.size() >= 44 && data.startsWith("RIFF") && data.mid(8, 4) == "WAVE";
    const quint32 byteRate = wav ? qFromLittleEndian<quint32>(data.constData() + 28) : 0;
    if (!wav || byteRate == 0) {
        if (error) *error = QStringLiteral("not a WAV file");
        return nullptr;
    }
    // One second from silentWav() at 48000 is 96044 bytes with a byte rate of 96000, so (96044 -
    // 44) / 96000 gives 1.0.
    return std::make_unique<FakeAudioPlayer>(*this, double(data.size() - 44) / byteRate);
}

QByteArray FakeAudioPlayback::silentWav(double seconds, int rate) {
    const quint32 dataBytes = quint32(seconds * rate) * 2;
    QByteArray wav(44, '\0');
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, wav.data() + at); };
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, wav.data() + at); };
    wav.replace(0, 4, "RIFF");
    put32(4, 36 + dataBytes);
    wav.replace(8, 8, "WAVEfmt ");
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, quint32(rate));
    put32(28, quint32(rate) * 2);
    put16(32, 2);
    put16(34, 16);
    wav.replace(36, 4, "data");
    put32(40, dataBytes);
    wav.append(QByteArray(int(dataBytes), '\0'));
    return wav;
}

}  // namespace murvo
