/*
 * Passes the pipeline's audio requests on to the stream hub, the device manager, the effect player
 * and the volume manager. It holds references and no state of its own, so those four objects must
 * outlive it.
 */
#include "app/DesktopAudioControls.h"

#include "audio/AudioDeviceManager.h"
#include "audio/AudioStreamHub.h"
#include "audio/SoundEffectPlayer.h"
#include "audio/SystemVolumeManager.h"

namespace murvo {

DesktopAudioControls::DesktopAudioControls(AudioStreamHub& hub, AudioDeviceManager& devices, SoundEffectPlayer& sounds,
                                           SystemVolumeManager& volume)
    : hub_(hub), devices_(devices), sounds_(sounds), volume_(volume) {}

void DesktopAudioControls::prewarm() { hub_.prewarm(); }

void DesktopAudioControls::releaseUnusedPrewarm() { hub_.releaseUnusedPrewarm(); }

float DesktopAudioControls::takePeakLevel() { return hub_.takePeakLevel(); }

// Answers from the device manager's cached device, so the result is only as fresh as that cache.
bool DesktopAudioControls::inputIsBluetooth() const { return devices_.cachedDevice().isBluetooth; }

void DesktopAudioControls::play(SoundEffect effect) {
    // The two effect enums are separate types, so a new effect needs its own case here; a value
    // without one plays nothing.
    switch (effect) {
    case SoundEffect::recordingStart: sounds_.play(SoundEffectPlayer::Effect::recordingStart); return;
    case SoundEffect::recordingStop: sounds_.play(SoundEffectPlayer::Effect::recordingStop); return;
    case SoundEffect::error: sounds_.play(SoundEffectPlayer::Effect::error); return;
    }
}

void DesktopAudioControls::applySystemVolumeMode() { volume_.applySystemVolumeMode(); }

void DesktopAudioControls::restoreSystemVolume() { volume_.restoreSystemVolume(); }

}  // namespace murvo
