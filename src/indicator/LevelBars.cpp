/*
 * Pure arithmetic that turns a microphone level into bar heights; apart from one constant table
 * nothing is kept between calls. A raw level goes through levelTarget, the result and the previous
 * smoothed value go through smoothLevel, and noiseStep says how far to move the phase. barHeight
 * then combines the smoothed level and the phase for one bar. The caller has to keep both running
 * values.
 */
#include "indicator/LevelBars.h"

#include <algorithm>
#include <cmath>

namespace murvo::levelbars {

const std::array<int, 512>& perlinPermutation() {
    static const std::array<int, 512> table = [] {
        static constexpr int base[256] = {
            151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
            8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
            117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
            71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
            55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
            18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
            124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
            28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
            129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
            242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
            181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
            67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};
        std::array<int, 512> t{};
        for (int i = 0; i < 512; ++i) t[i] = base[i % 256];
        return t;
    }();
    return table;
}

double perlinNoise(double x) {
    const double f = std::floor(x);
    // The low eight bits, also for negative values.
    const int k = static_cast<int>(static_cast<long long>(f) & 255);
    // The position within the unit cell, from 0 up to but not including 1; fade eases from 0 to 1
    // with flat ends, so neighbouring cells join without a kink.
    const double u = x - f;
    const double fade = u * u * u * (u * (6 * u - 15) + 10);
    const auto& p = perlinPermutation();
    const double g0 = (p[k] & 1) ? -u : u;
    // With k at 255 this reads entry 256, which exists because the table holds the 256 values
    // twice.
    const double g1 = (p[k + 1] & 1) ? -(u - 1) : u - 1;
    return (1 - fade) * g0 + fade * g1;
}

double levelTarget(float level) {
    // Written as a negated comparison so that a NaN level also gives 0.
    if (!(level > silenceLevel)) return 0;
    return std::min(1.0, static_cast<double>(std::pow(level, 0.4f)));
}

double smoothLevel(double smoothed, double target) {
    // From 0 towards 1 the steps give 0.5, then 0.75; from 1 towards 0 they give 0.96, then about
    // 0.92.
    const double factor = target > smoothed ? 0.5 : 0.04;
    return factor * target + (1 - factor) * smoothed;
}

double noiseStep(double smoothed) { return 0.12 * smoothed + 0.06; }

double barHeight(int index, int center, double level, double noiseTime) {
    if (level <= 0.01) {
        if (index < center - 1 || index > center + 1) return minHeight;
        // The noise lies within 0.5 of zero, so w runs from 0.25 to 0.75 and the three middle bars
        // drift between 4.375 and 5.125.
        const double w = (perlinNoise(0.4 * index + 0.5 * noiseTime) + 1) / 2;
        return minHeight + 1.5 * w;
    }
    const double d = std::abs(index - center) / static_cast<double>(center);
    // At level 0.5 the limit is 0.65: with centre 6, bars 3 to 9 move (d at most 0.5) and bar 2 (d
    // about 0.67) stays at the minimum.
    if (d >= 0.7 * level + 0.3) return minHeight;
    const double sigma = 0.45 * level + 0.35;
    const double g = std::exp(-d * d / (2 * sigma * sigma));
    const double a = (perlinNoise(1.2 * index + noiseTime) + 1) / 2;
    const double b = (perlinNoise(3 * index + 1.7 * noiseTime + 100) + 1) / 2;
    const double m = 0.05 + 0.95 * (a + b) / 2;
    return std::clamp(minHeight + (maxHeight - minHeight) * level * g * m, minHeight, maxHeight);
}

double restingHeight(int index, bool bell) {
    if (!bell) return minHeight;
    const double d = std::abs(index - centerBar) / static_cast<double>(centerBar);
    // The centre bar rests at 12, the outermost ones at about 5.3.
    return minHeight + 8 * std::exp(-d * d / (2 * 0.52 * 0.52));
}

double barX(int index, double viewWidth) { return (viewWidth - rowWidth) / 2 + barPitch * index; }

}  // namespace murvo::levelbars
