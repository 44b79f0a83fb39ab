/*
 * Plays generated tones through PulseAudioPlayback and checks what its players report about
 * position, state and ending. The first test also records the monitor of the sink testsink with
 * parec, so it judges the sound that came out as well as the player's own word. Another counts
 * threads by name to see when the playback thread comes and goes. These two need the test sound
 * server; the others cover refused bytes and an unreachable server.
 */
#include "platform/linux/PulseAudioPlayback.h"

#include "audio/AudioConverter.h"

#include "TestSupport.h"
#include "support/PulseAudioTestTools.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

// A 16-bit mono 48 kHz WAV of a loud tone.
QByteArray toneWav(double seconds) {
    // For 0.6 s this is 28,800 samples. The header states the data size in bytes, two per sample,
    // so it announces 57,600 before a sample is appended.
    const std::size_t count = std::size_t(seconds * 48000);
    QByteArray wav = AudioConverter::wavHeader(1, 48000, quint32(count * 2));
    for (std::size_t i = 0; i < count; ++i) {
        // 0.0576 radians per sample at 48 kHz is about 440 Hz.
        const qint16 v = AudioConverter::toInt16(0.5f * std::sin(float(i) * 0.0576f));
        wav.append(reinterpret_cast<const char*>(&v), 2);
    }
    return wav;
}

TEST(PulseAudioPlaybackAudioTest, PlaysPausesSeeksAndReportsTheEnd) {
    ASSERT_TRUE(test::soundServerRunning()) << "start the test sound server (scripts/start-pulseaudio)";
    ASSERT_TRUE(test::runTool("pactl", {"set-sink-mute", "testsink", "0"}));
    test::TempFolder folder;
    PulseAudioPlayback playback;
    const QByteArray wav = toneWav(0.6);
    ASSERT_FALSE(wav.isEmpty());

    QString error;
    auto player = playback.makePlayer(wav, &error);
    ASSERT_TRUE(player) << error.toStdString();
    EXPECT_NEAR(player->duration(), 0.6, 1e-6);
    EXPECT_FALSE(player->isPlaying());
    int ends = 0;
    bool endedWell = false;
    player->setFinishedHandler([&](bool success) {
        ++ends;
        endedWell = success;
    });

    // Record what the default output plays, as 48 kHz mono float.
    const QString recording = folder.path("out.raw");
    QProcess parec;
    parec.setStandardOutputFile(recording);
    parec.start("parec", {"--device=testsink.monitor", "--format=float32le", "--channels=1", "--rate=48000",
                          "--latency-msec=50", "--raw"});
    ASSERT_TRUE(parec.waitForStarted());
    // 38,400 bytes are 200 ms of mono float samples. Waiting for them shows that parec is really
    // recording; a process that has merely started could miss the beginning of the tone.
    ASSERT_TRUE(test::spinUntil([&] { return QFile(recording).size() > 48000 * 4 / 5; }));

    // Paused, the position moves only by seeking.
    player->setCurrentTime(0.3);
    EXPECT_NEAR(player->currentTime(), 0.3, 1e-6);
    // A target past the end lands on the end, 0.6. The seek back to 0 then lets the tone play from
    // its start.
    player->setCurrentTime(5);
    EXPECT_NEAR(player->currentTime(), 0.6, 1e-6);
    player->setCurrentTime(0);

    ASSERT_TRUE(player->play());
    EXPECT_TRUE(player->isPlaying());
    ASSERT_TRUE(test::spinUntil([&] { return player->currentTime() > 0.1; }));
    player->pause();
    EXPECT_FALSE(player->isPlaying());
    const double pausedAt = player->currentTime();
    EXPECT_GT(pausedAt, 0.1);
    EXPECT_LT(pausedAt, 0.6);
    test::drainEvents();
    EXPECT_EQ(player->currentTime(), pausedAt);
    EXPECT_EQ(ends, 0);

    ASSERT_TRUE(player->play());
    ASSERT_TRUE(test::spinUntil([&] { return ends > 0; }));
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(endedWell);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(player->currentTime(), 0.6, 1e-6);

    // Some of the tone reached the output.
    const qint64 end = QFile(recording).size();
    // The last of the tone may still be on its way to the file when the end is reported, so
    // another 200 ms is recorded before parec is stopped.
    ASSERT_TRUE(test::spinUntil([&] { return QFile(recording).size() > end + 48000 * 4 / 5; }));
    parec.terminate();
    parec.waitForFinished();
    QFile file(recording);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto* samples = reinterpret_cast<const float*>(bytes.constData());
    float peak = 0;
    for (std::size_t i = 0; i < std::size_t(bytes.size()) / sizeof(float); ++i) peak = std::max(peak, std::fabs(samples[i]));
    EXPECT_GT(peak, 0.2f);

    // Played again after its end, it starts over.
    ASSERT_TRUE(player->play());
    EXPECT_LT(player->currentTime(), 0.3);
    player->stop();
    EXPECT_FALSE(player->isPlaying());
}

int soundThreads() {
    int count = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        // The kernel ends the name with a newline, hence the trim. A thread that exits between the
        // listing and the open is not counted.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "pulse-playback") ++count;
    }
    return count;
}

// libpulse names its thread from inside it, a moment after starting it.
bool soundThreadsBecome(int count) {
    return test::spinUntil([&] { return soundThreads() == count; }, std::chrono::seconds(5));
}

TEST(PulseAudioPlaybackAudioTest, TheSoundThreadLivesOnlyWhilePlayersDo) {
    ASSERT_TRUE(test::soundServerRunning()) << "start the test sound server (scripts/start-pulseaudio)";
    const int before = soundThreads();
    PulseAudioPlayback playback;
    EXPECT_EQ(soundThreads(), before);
    {
        auto first = playback.makePlayer(toneWav(0.1), nullptr);
        auto second = playback.makePlayer(toneWav(0.1), nullptr);
        ASSERT_TRUE(first && second);
        EXPECT_TRUE(soundThreadsBecome(before + 1)) << soundThreads();
        ASSERT_TRUE(first->play());
        first.reset();
        // This check and the one after the block do not wait, so destroying a player has to finish
        // its work before returning: the thread stays while the second player lives and is gone
        // with it, even in the middle of playing.
        EXPECT_EQ(soundThreads(), before + 1);
        ASSERT_TRUE(second->play());
    }
    EXPECT_EQ(soundThreads(), before);
    // A player made afterwards connects anew and plays to its end.
    auto again = playback.makePlayer(toneWav(0.1), nullptr);
    ASSERT_TRUE(again);
    bool ended = false;
    again->setFinishedHandler([&](bool success) { ended = success; });
    ASSERT_TRUE(again->play());
    EXPECT_TRUE(test::spinUntil([&] { return ended; }));
}

TEST(PulseAudioPlaybackAudioTest, BytesThatAreNoAudioAreRefused) {
    PulseAudioPlayback playback;
    for (const QByteArray& bytes : {QByteArray(), QByteArray("OggS not really"), QByteArray(100, '\0')}) {
        QString error;
        EXPECT_FALSE(playback.makePlayer(bytes, &error)) << bytes.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(PulseAudioPlaybackAudioTest, WithoutAServerPlayFails) {
    test::TempFolder folder;
    // The socket path lies in a fresh folder where nothing listens. Making a player still
    // succeeds, and the missing server shows in play(). The inner block destroys player and
    // playback before the variable is cleared.
    qputenv("PULSE_SERVER", QByteArray("unix:") + folder.path("no-server").toUtf8());
    {
        PulseAudioPlayback playback;
        auto player = playback.makePlayer(toneWav(0.1), nullptr);
        ASSERT_TRUE(player);
        EXPECT_FALSE(player->play());
        EXPECT_FALSE(player->isPlaying());
    }
    qunsetenv("PULSE_SERVER");
}

}  // namespace
