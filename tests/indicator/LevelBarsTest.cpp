#include "indicator/LevelBars.h"
#include "indicator/SoundWaveModel.h"

#include <gtest/gtest.h>

#include <set>

using namespace murvo;
namespace lb = murvo::levelbars;

namespace {

TEST(LevelBarsTest, PermutationTableIsThe256EntriesTwice) {
    const auto& p = lb::perlinPermutation();
    EXPECT_EQ(p[0], 151);
    EXPECT_EQ(p[5], 15);
    EXPECT_EQ(std::set<int>(p.begin(), p.begin() + 256).size(), 256u);
    EXPECT_EQ(*std::max_element(p.begin(), p.end()), 255);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(p[i], p[i + 256]);
}

TEST(LevelBarsTest, NoiseIsZeroAtIntegersAndStaysWithinHalf) {
    for (double x : {-3.0, 0.0, 1.0, 7.0, 300.0}) EXPECT_DOUBLE_EQ(lb::perlinNoise(x), 0.0) << x;
    // Entry 0 (151) is odd: the gradient slopes down from 0, so just above 0 the noise is negative.
    EXPECT_LT(lb::perlinNoise(0.1), 0.0);
    // Negative inputs wrap like positive ones 256 apart.
    EXPECT_DOUBLE_EQ(lb::perlinNoise(-0.75), lb::perlinNoise(255.25));
    for (double x = -50; x < 50; x += 0.037) {
        const double n = lb::perlinNoise(x);
        ASSERT_GE(n, -0.5);
        ASSERT_LE(n, 0.5);
    }
}

TEST(LevelBarsTest, TargetAndSmoothing) {
    struct Case {
        float level;
        double target;
    };
    const Case targets[] = {{0.0f, 0.0}, {0.08f, 0.0}, {-1.0f, 0.0}, {1.0f, 1.0}, {4.0f, 1.0},
                            {0.5f, std::pow(0.5f, 0.4f)}};
    for (const Case& c : targets) EXPECT_NEAR(lb::levelTarget(c.level), c.target, 1e-7) << c.level;
    EXPECT_GT(lb::levelTarget(0.0801f), 0.36);

    struct Step {
        double smoothed, target, expected;
    };
    const Step steps[] = {
        {0.0, 1.0, 0.5},     // rising: half the way
        {0.5, 1.0, 0.75},
        {1.0, 0.0, 0.96},    // falling: 4 % of the way
        {0.4, 0.4, 0.4},     // equal counts as falling, and stays
    };
    for (const Step& s : steps) EXPECT_DOUBLE_EQ(lb::smoothLevel(s.smoothed, s.target), s.expected);
    EXPECT_DOUBLE_EQ(lb::noiseStep(0.5), 0.12);
}

TEST(LevelBarsTest, BarHeights) {
    // At full level the end bars stay at the minimum; the centre is the tallest and below 16.2.
    for (double t : {0.0, 3.3, 517.0}) {
        EXPECT_DOUBLE_EQ(lb::barHeight(0, 6, 1.0, t), 4.0);
        EXPECT_DOUBLE_EQ(lb::barHeight(12, 6, 1.0, t), 4.0);
    }
    // Quiet: only bars 5-7 breathe, by at most 1.5.
    for (double t = 0; t < 40; t += 0.7) {
        for (int i = 0; i < 13; ++i) {
            const double h = lb::barHeight(i, 6, 0.01, t);
            if (i < 5 || i > 7) {
                ASSERT_DOUBLE_EQ(h, 4.0);
            } else {
                ASSERT_GE(h, 4.0 + 1.5 * 0.0);
                ASSERT_LE(h, 5.5);
            }
        }
    }
    // Loud: never below 4, never above 4 + 16 * 0.7625.
    for (double level : {0.02, 0.3, 0.7, 1.0}) {
        for (double t = 0; t < 30; t += 0.53) {
            for (int i = 0; i < 13; ++i) {
                const double h = lb::barHeight(i, 6, level, t);
                ASSERT_GE(h, 4.0);
                ASSERT_LE(h, 4 + 16 * 0.7625 + 1e-9);
            }
        }
    }
    // The spread widens with the level: at 0.1, bars with d >= 0.37 (index 0-3 and 9-12) stay flat.
    EXPECT_DOUBLE_EQ(lb::barHeight(3, 6, 0.1, 2.0), 4.0);
    EXPECT_GT(lb::barHeight(6, 6, 0.1, 2.0), 4.0);
}

TEST(LevelBarsTest, RestingBellAndPositions) {
    const double bell[] = {5.259, 6.215, 7.517, 9.039, 10.514, 11.599, 12.0, 11.599, 10.514, 9.039, 7.517, 6.215, 5.259};
    for (int i = 0; i < 13; ++i) {
        EXPECT_NEAR(lb::restingHeight(i, true), bell[i], 0.001) << i;
        EXPECT_DOUBLE_EQ(lb::restingHeight(i, false), 4.0);
    }
    // In the capsule's 67-wide frame the row starts 5.25 from the left.
    EXPECT_DOUBLE_EQ(lb::barX(0, 67), 5.25);
    EXPECT_DOUBLE_EQ(lb::barX(12, 67), 5.25 + 54);
}

TEST(LevelBarsTest, ModelIgnoresLevelsWithoutWidthAndSnapsBackOnResize) {
    SoundWaveModel model;
    model.setNoiseTime(10);
    model.update(1.0f);
    EXPECT_DOUBLE_EQ(model.smoothedLevel(), 0.0);
    EXPECT_DOUBLE_EQ(model.noiseTime(), 10.0);

    model.setViewWidth(67);
    model.update(1.0f);
    EXPECT_DOUBLE_EQ(model.smoothedLevel(), 0.5);
    EXPECT_DOUBLE_EQ(model.noiseTime(), 10 + 0.12 * 0.5 + 0.06);
    EXPECT_GT(model.barHeights()[6], 4.0);
    EXPECT_EQ(model.durations()[6].toInt(), 40);  // rose: the short animation

    model.update(0.0f);
    EXPECT_EQ(model.durations()[6].toInt(), 100);  // fell: the longer one

    model.setViewWidth(80);
    for (double h : model.barHeights()) EXPECT_DOUBLE_EQ(h, 4.0);
    model.setRestingShape(true);
    EXPECT_DOUBLE_EQ(model.barHeights()[6], 12.0);
}

}  // namespace
