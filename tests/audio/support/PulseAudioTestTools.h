#pragma once

#include "TestSupport.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace murvo::test {

// The test sound server (scripts/start-pulseaudio) answers.
bool soundServerRunning();

// Loads a module; answers its index for unloadModule (unloading by name would take every
// module of that name with it).
std::optional<int> loadModule(const QString& name, const QStringList& arguments);
bool unloadModule(int index);

// Raw per-channel volume of a sink (65536 = 100 %) and its mute state, read with pactl.
std::vector<std::uint32_t> sinkVolume(const QString& sink);
std::optional<bool> sinkMuted(const QString& sink);

// Spoken words made at test time (espeak-ng, then sox to 48 kHz mono float WAV).
// Answers the file's path, empty on failure.
QString makeSpeechFixture(const QString& folder, const QString& text);

// The normalised cross-correlation of `reference` with `signal` at the lag where it is
// highest (the whole reference inside the signal); `lag` receives that lag.
double bestCorrelation(const std::vector<float>& reference, const std::vector<float>& signal, long* lag = nullptr);

}  // namespace murvo::test
