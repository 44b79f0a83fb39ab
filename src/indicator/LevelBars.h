#pragma once

#include <array>

namespace murvo::levelbars {

// The capsule's live level meter: 13 thin bars whose heights follow the microphone level with a
// bell-shaped spread from the centre, a little jitter from 1-D gradient noise, a fast rise and
// a slow fall. All lengths are in points.
inline constexpr int barCount = 13;
inline constexpr double barWidth = 2.5;
inline constexpr double barSpacing = 2;
inline constexpr double barPitch = barWidth + barSpacing;
inline constexpr double rowWidth = barCount * barWidth + (barCount - 1) * barSpacing;  // 56.5
inline constexpr double minHeight = 4;
inline constexpr double maxHeight = 20;
inline constexpr int centerBar = 6;
// Below or at this level the microphone counts as silent.
inline constexpr float silenceLevel = 0.08f;

// The 512-entry permutation table of the reference improved gradient noise (the 256 entries twice).
const std::array<int, 512>& perlinPermutation();

// Gradient noise of one variable, between -0.5 and 0.5.
double perlinNoise(double x);

// The display target of a meter level: 0 at or below the silence level, else level^0.4 capped at 1.
double levelTarget(float level);

// One step of the asymmetric smoothing: half the way up when rising, 4% of the way down otherwise.
double smoothLevel(double smoothed, double target);

// How far the noise phase moves in one step at the new smoothed level.
double noiseStep(double smoothed);

// The height of bar `index` at smoothed level `level` and noise phase `noiseTime`.
double barHeight(int index, int center, double level, double noiseTime);

// The height of a bar at rest: 4, or the bell shape when `bell` is true.
double restingHeight(int index, bool bell);

// The left edge of bar `index` in a view `viewWidth` wide (the row is centred).
double barX(int index, double viewWidth);

}  // namespace murvo::levelbars
