#pragma once

#include "pipeline/AudioControls.h"

namespace murvo {

class AudioDeviceManager;
class AudioStreamHub;
class SoundEffectPlayer;
class SystemVolumeManager;

// The pipeline's audio side effects on the shared input stream, the sound effects and the
// desktop's output volume.
class DesktopAudioControls final : public AudioControls {
public:
    DesktopAudioControls(AudioStreamHub& hub, AudioDeviceManager& devices, SoundEffectPlayer& sounds,
                         SystemVolumeManager& volume);

    void prewarm() override;
    void releaseUnusedPrewarm() override;
    float takePeakLevel() override;
    bool inputIsBluetooth() const override;
    void play(SoundEffect effect) override;
    void applySystemVolumeMode() override;
    void restoreSystemVolume() override;

private:
    AudioStreamHub& hub_;
    AudioDeviceManager& devices_;
    SoundEffectPlayer& sounds_;
    SystemVolumeManager& volume_;
};

}  // namespace murvo
