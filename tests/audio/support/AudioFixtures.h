#pragma once

#include "audio/PcmBuffer.h"

#include <QByteArray>

#include <vector>

namespace murvo::test {

// Speech synthesised with espeak-ng and resampled by sox to 48 kHz mono float, made once per
// process. Fails the calling test (and answers empty) when the tools are missing.
const std::vector<float>& spokenSentence();

// `seconds` of silence, then the sentence, then `seconds` of silence.
std::vector<float> speechWithSilence(double silenceSeconds);

// Cuts samples into buffers of `frames` (the last one shorter), as a device would deliver them.
std::vector<PcmBuffer> toBuffers(const std::vector<float>& samples, qsizetype frames = 480);

// Concatenated channel 0 of buffers.
std::vector<float> concatenate(const std::vector<PcmBuffer>& buffers);

std::vector<float> sine(double frequency, double amplitude, qsizetype count, double sampleRate = 48000.0);
// Uniform white noise with the given RMS, from a fixed seed.
std::vector<float> whiteNoise(double rms, qsizetype count, unsigned seed = 1);

double rmsDbfs(const std::vector<float>& samples);

// Index of the first / last sample whose magnitude exceeds `threshold`, or -1.
qsizetype firstAbove(const std::vector<float>& samples, float threshold);
qsizetype lastAbove(const std::vector<float>& samples, float threshold);

}  // namespace murvo::test
