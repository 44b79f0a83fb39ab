#pragma once

#include <string>
#include <string_view>

namespace murvo {

// What an uploaded audio file turned out to be once decoded.
struct AudioProbe {
    std::string format;  // "ogg-opus", "wav" or "unknown"
    bool decoded = false;
    double durationSeconds = 0;
    int sampleRate = 0;
    int channels = 0;
    double peak = 0;  // largest absolute sample, 0…1
    std::string error;

    // Decodes the whole file (Ogg/Opus through libopusfile, PCM WAV by its header and samples).
    static AudioProbe inspect(std::string_view bytes);
    // Silence or a click: the stand-in's "no speech" judgement.
    bool likelyNoSpeech() const { return !decoded || durationSeconds < 0.2 || peak < 0.001; }
};

}  // namespace murvo
