#pragma once

#include "platform/SoundPlaybackPort.h"
#include "platform/UserDefaults.h"

#include <QString>

#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>

namespace murvo {

// The short sounds that mark a dictation: start, stop and error, from the desktop's
// freedesktop sound theme. Switched off by "enableSoundEffects".
class SoundEffectPlayer {
public:
    enum class Effect { recordingStart, recordingStop, error };

    // `soundPath` finds the file for an effect (by default in the sound theme); an empty
    // answer leaves that effect silent.
    SoundEffectPlayer(SoundPlaybackPort& port, UserDefaults& defaults,
                      std::function<QString(Effect)> soundPath = &SoundEffectPlayer::themeSoundPath);

    SoundEffectPlayer(const SoundEffectPlayer&) = delete;
    SoundEffectPlayer& operator=(const SoundEffectPlayer&) = delete;

    static SoundEffectPlayer& shared();

    // Plays the effect's sound and returns at once, or does nothing when sounds are off
    // or the sound could not be loaded. The sounds are loaded on the first call that
    // plays; one that fails to load is not tried again.
    void play(Effect effect);
    // Loads the sounds now (they are otherwise loaded by the first play), so that the first
    // hotkey press does not wait for it. Does nothing when sounds are off.
    void preload();
    // The same on a thread of its own, for the program's start: decoding and uploading the
    // sounds must not hold up the main thread. A play meanwhile waits for it to finish.
    std::shared_future<void> preloadInBackground();

    // The theme sound's name for an effect and where it is installed (empty when absent).
    static QString themeSoundName(Effect effect);
    static QString themeSoundPath(Effect effect);

private:
    void loadAll();

    SoundPlaybackPort& port_;
    UserDefaults& defaults_;
    std::function<QString(Effect)> soundPath_;
    std::once_flag loaded_;
    std::map<Effect, SoundPlaybackPort::SoundID> sounds_;  // read-only once loaded
    std::shared_future<void> preloading_;
};

}  // namespace murvo
