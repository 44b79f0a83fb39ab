/*
 * Finds a sound file for each effect, loads it through the playback port and later plays it by the
 * id the port gave. preload() and play() share one once-flag: whichever comes first does the
 * loading, and a call on another thread meanwhile waits. After that the map is only read, so it
 * needs no lock.
 */
#include "audio/SoundEffectPlayer.h"

#include "data/SettingsKeys.h"
#include "platform/AudioServer.h"
#include "platform/Log.h"

#include <QStandardPaths>

namespace murvo {

namespace {
MURVO_LOG_CATEGORY(lc, "SoundEffectPlayer")
}  // namespace

SoundEffectPlayer::SoundEffectPlayer(SoundPlaybackPort& port, UserDefaults& defaults,
                                     std::function<QString(Effect)> soundPath)
    : port_(port), defaults_(defaults), soundPath_(std::move(soundPath)) {}

SoundEffectPlayer& SoundEffectPlayer::shared() {
    // Never deleted, so the player outlives every user, including a background load still running
    // at exit.
    static auto* player = new SoundEffectPlayer(defaultAudioServer().sounds(), UserDefaults::standard());
    return *player;
}

QString SoundEffectPlayer::themeSoundName(Effect effect) {
    switch (effect) {
    case Effect::recordingStart: return QStringLiteral("device-added");
    case Effect::recordingStop: return QStringLiteral("device-removed");
    case Effect::error: return QStringLiteral("dialog-error");
    }
    return {};
}

QString SoundEffectPlayer::themeSoundPath(Effect effect) {
    const QString name = themeSoundName(effect);
    // The first extension with an installed file wins, so .wav is used only when neither Ogg name
    // exists.
    for (const char* extension : {".oga", ".ogg", ".wav"}) {
        const QString path = QStandardPaths::locate(
            QStandardPaths::GenericDataLocation, QStringLiteral("sounds/freedesktop/stereo/") + name + QLatin1String(extension));
        if (!path.isEmpty()) return path;
    }
    return {};
}

void SoundEffectPlayer::loadAll() {
    for (const Effect effect : {Effect::recordingStart, Effect::recordingStop, Effect::error}) {
        const QString path = soundPath_(effect);
        // An effect that is skipped here or fails to load gets no map entry, which is how play()
        // knows to stay silent.
        if (path.isEmpty()) {
            qCWarning(lc).noquote() << "No sound installed for" << themeSoundName(effect);
            continue;
        }
        QString error;
        if (const auto id = port_.loadSound(path, &error))
            sounds_[effect] = *id;
        else
            qCWarning(lc).noquote() << "Cannot load sound" << path << ":" << error;
    }
    qCInfo(lc).noquote() << "Sound effects loaded:" << sounds_.size();
}

void SoundEffectPlayer::preload() {
    // Checked before the once-flag, so a call while sounds are off does not use up the single
    // load.
    if (!readBool(defaults_, keys::enableSoundEffects)) return;
    std::call_once(loaded_, [this] { loadAll(); });
}

// Calling this again replaces the kept future, which waits for the earlier load unless someone
// else still holds that future.
std::shared_future<void> SoundEffectPlayer::preloadInBackground() {
    // Kept here: the last future of an asynchronous task waits for it when it goes, which would
    // make the caller wait after all.
    preloading_ = std::async(std::launch::async, [this] { preload(); }).share();
    return preloading_;
}

void SoundEffectPlayer::play(Effect effect) {
    if (!readBool(defaults_, keys::enableSoundEffects)) return;
    std::call_once(loaded_, [this] { loadAll(); });
    const auto it = sounds_.find(effect);
    if (it != sounds_.end()) port_.playSound(it->second);
}

}  // namespace murvo
