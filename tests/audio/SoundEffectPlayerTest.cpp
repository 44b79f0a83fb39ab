/*
 * Checks when SoundEffectPlayer loads and plays its sounds, using a fake playback that lists the
 * paths it loaded and played, so no sound server is needed. Loading happens once for all three
 * effects, through a preload or the first play, and later requests reuse the result. The last test
 * leaves the fake and looks for the real theme files, so it needs the freedesktop sounds
 * installed.
 */
#include "audio/SoundEffectPlayer.h"

#include "data/SettingsKeys.h"
#include "platform/fake/FakeAudioServer.h"

#include "TestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <set>
#include <thread>

using namespace murvo;
using Effect = SoundEffectPlayer::Effect;

namespace {

// Stands in for the theme lookup, so the paths are the same on every machine: recordingStart gives
// /sounds/device-added.oga.
QString fakePath(Effect effect) { return "/sounds/" + SoundEffectPlayer::themeSoundName(effect) + ".oga"; }

// The player is built from the members above it, so it has to stay declared last; it is then also
// destroyed first.
class SoundEffectPlayerTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    FakeSoundPlayback sounds;
    SoundEffectPlayer player{sounds, defaults, fakePath};
};

TEST_F(SoundEffectPlayerTest, SwitchedOffPlaysAndLoadsNothing) {
    // Written after the player was built, so the switch has to be read when a sound is requested.
    defaults.setValue(QString::fromLatin1(keys::enableSoundEffects), false);
    player.play(Effect::recordingStart);
    EXPECT_TRUE(sounds.loadedPaths().isEmpty());
    EXPECT_TRUE(sounds.playedPaths().isEmpty());
}

TEST_F(SoundEffectPlayerTest, LoadsOnceAndPlaysEveryRequestIncludingRepeats) {
    player.preload();
    EXPECT_EQ(sounds.loadedPaths().size(), 3);
    EXPECT_TRUE(sounds.playedPaths().isEmpty());
    player.play(Effect::recordingStart);
    player.play(Effect::recordingStart);
    player.play(Effect::recordingStop);
    player.play(Effect::error);
    EXPECT_EQ(sounds.loadedPaths().size(), 3);
    EXPECT_EQ(sounds.playedPaths(),
              (QStringList{"/sounds/device-added.oga", "/sounds/device-added.oga", "/sounds/device-removed.oga",
                           "/sounds/dialog-error.oga"}));
}

// The program's start loads the sounds on another thread, and once only.
TEST(SoundEffectPreloadTest, LoadsOffTheCallingThread) {
    // Notes the thread of each load and passes the call on to the fake. The set has no lock: the
    // test reads it only after waiting for the background load.
    class ThreadNotingSounds : public SoundPlaybackPort {
    public:
        std::optional<SoundID> loadSound(const QString& path, QString* error) override {
            loadThreads.insert(std::this_thread::get_id());
            return inner.loadSound(path, error);
        }
        void playSound(SoundID sound) override { inner.playSound(sound); }
        FakeSoundPlayback inner;
        std::set<std::thread::id> loadThreads;
    } sounds;
    test::TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    SoundEffectPlayer player{sounds, defaults, fakePath};

    player.preloadInBackground().wait();
    player.play(Effect::recordingStart);
    EXPECT_EQ(sounds.inner.playedPaths(), QStringList{"/sounds/device-added.oga"});
    EXPECT_EQ(sounds.inner.loadedPaths().size(), 3);
    // Three loads with one id in the set mean that a single thread did them all.
    ASSERT_EQ(sounds.loadThreads.size(), 1u);
    EXPECT_NE(*sounds.loadThreads.begin(), std::this_thread::get_id());
}

TEST_F(SoundEffectPlayerTest, AMissingSoundSilencesOnlyItsEffectAndIsNotRetried) {
    sounds.setMissing("/sounds/device-removed.oga");
    player.play(Effect::recordingStop);
    player.play(Effect::recordingStop);
    player.play(Effect::recordingStart);
    // A second round of loading would list these two paths again.
    EXPECT_EQ(sounds.loadedPaths(), (QStringList{"/sounds/device-added.oga", "/sounds/dialog-error.oga"}));
    EXPECT_EQ(sounds.playedPaths(), QStringList{"/sounds/device-added.oga"});
}

TEST(SoundEffectThemeTest, SoundsComeFromTheFreedesktopTheme) {
    for (const Effect effect : {Effect::recordingStart, Effect::recordingStop, Effect::error}) {
        const QString path = SoundEffectPlayer::themeSoundPath(effect);
        EXPECT_TRUE(path.endsWith("/sounds/freedesktop/stereo/" + SoundEffectPlayer::themeSoundName(effect) + ".oga"))
            << path.toStdString();
        EXPECT_TRUE(QFileInfo::exists(path));
    }
}

}  // namespace
