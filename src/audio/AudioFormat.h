#pragma once

namespace murvo {

// Layout of a PcmBuffer's samples. The program's audio is 48 kHz mono non-interleaved float32;
// a format that is not float (a device that delivered integers nobody converted) still counts
// frames, so a buffer of it keeps its place in a recording.
struct AudioFormat {
    double sampleRate = 48000.0;
    int channelCount = 1;
    bool isFloat = true;

    // Non-interleaved float32 at the given rate and channel count.
    static AudioFormat standard(double sampleRate, int channelCount) { return AudioFormat{sampleRate, channelCount, true}; }

    friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
};

}  // namespace murvo
