#include "audio/SoundEffectPlayer.h"

#include "platform/linux/PulseAudioServer.h"
#include "platform/linux/SoundFile.h"

#include "TestSupport.h"
#include "support/PulseAudioTestTools.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

TEST(SoundEffectPlayerAudioTest, TheStartSoundReachesTheOutput) {
    ASSERT_TRUE(test::soundServerRunning()) << "start the test sound server (scripts/start-pulseaudio)";
    test::TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    PulseAudioServer server;
    SoundEffectPlayer player(server.sounds(), defaults);
    ASSERT_TRUE(test::runTool("pactl", {"set-sink-volume", "testsink", "65536"}));
    ASSERT_TRUE(test::runTool("pactl", {"set-sink-mute", "testsink", "0"}));

    // Record what the default output plays, as 48 kHz mono float.
    const QString recording = folder.path("out.raw");
    QProcess parec;
    parec.setStandardOutputFile(recording);
    parec.start("parec", {"--device=testsink.monitor", "--format=float32le", "--channels=1", "--rate=48000",
                          "--latency-msec=100", "--raw"});
    ASSERT_TRUE(parec.waitForStarted());
    ASSERT_TRUE(test::spinUntil([&] { return QFile(recording).size() > 48000 * 4 / 5; }));  // 200 ms flowing

    player.play(SoundEffectPlayer::Effect::recordingStart);
    const qint64 playedAt = QFile(recording).size();
    ASSERT_TRUE(test::spinUntil([&] { return QFile(recording).size() > playedAt + 48000 * 4; }));  // 1 s more
    parec.terminate();
    parec.waitForFinished();

    QFile file(recording);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto* samples = reinterpret_cast<const float*>(bytes.constData());
    const std::size_t count = std::size_t(bytes.size()) / sizeof(float);
    const std::size_t before = std::size_t(playedAt) / sizeof(float);
    float quietPeak = 0, peak = 0;
    double energy = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const float a = std::fabs(samples[i]);
        if (i < before) {
            quietPeak = std::max(quietPeak, a);
        } else {
            peak = std::max(peak, a);
            energy += double(a) * a;
        }
    }
    EXPECT_EQ(quietPeak, 0.0f);  // nothing before the sound
    EXPECT_GT(peak, 0.1f);

    // The sound arrived, once: its energy, mixed to mono and counted at 48 kHz, is what the
    // output carried. A null sink that had rendered ahead when the sound started cannot
    // take its first milliseconds back from its monitor, so up to half may be missing.
    const auto sound = decodeSoundFile(SoundEffectPlayer::themeSoundPath(SoundEffectPlayer::Effect::recordingStart));
    ASSERT_TRUE(sound);
    double expected = 0;
    for (std::size_t f = 0; f < sound->frames(); ++f) {
        double mono = 0;
        for (int c = 0; c < sound->channels; ++c) mono += sound->samples[f * std::size_t(sound->channels) + std::size_t(c)];
        mono /= sound->channels;
        expected += mono * mono;
    }
    expected *= 48000.0 / sound->sampleRate;
    EXPECT_GT(energy / expected, 0.3);
    EXPECT_LT(energy / expected, 1.2);
}

}  // namespace
