#pragma once

namespace murvo {

enum class SoundEffect { recordingStart, recordingStop, error };

// The audio side effects around a dictation: the shared input stream's warm-up, its peak
// level, the input device's kind, the sound effects and the system output volume. Every
// call returns at once.
class AudioControls {
public:
    virtual ~AudioControls() = default;

    // Starts the shared input stream unless it runs and is healthy.
    virtual void prewarm() = 0;
    // Tears a warmed stream down again when nobody uses it (and it is not kept listening).
    virtual void releaseUnusedPrewarm() = 0;
    // The largest level (0…1) since the last call, reset to 0 by this call.
    virtual float takePeakLevel() = 0;
    // The input device last resolved is a Bluetooth device.
    virtual bool inputIsBluetooth() const = 0;

    // Plays the effect when sound effects are switched on.
    virtual void play(SoundEffect effect) = 0;

    // Lowers or mutes the output by the user's setting, remembering what it was.
    virtual void applySystemVolumeMode() = 0;
    // Puts back what applySystemVolumeMode() remembered; nothing when nothing is pending.
    virtual void restoreSystemVolume() = 0;
};

}  // namespace murvo
