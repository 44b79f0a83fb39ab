#pragma once

#include <string>

namespace murvo::test {

// A mono 48 kHz Ogg/Opus stream of `seconds` of a 440 Hz tone (amplitude 0 gives silence),
// written with libopus and libogg so the service's decoder is checked against other code.
std::string oggOpusTone(double seconds, float amplitude = 0.3f);
// A valid Ogg/Opus stream of `seconds` of silence in the smallest packets Opus has (two bytes
// for 120 ms), as a hostile upload would be.
std::string oggOpusConcealed(double seconds);
// A 16-bit mono PCM WAV file of a 440 Hz tone.
std::string wavTone(double seconds, int sampleRate = 16000, float amplitude = 0.3f);

}  // namespace murvo::test
