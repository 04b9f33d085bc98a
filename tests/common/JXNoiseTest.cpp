/*
 * Checks noise in one, two and three dimensions, and its octave sums, on tables filled from
 * fw::rand. Those tables outlive a test, so each test calls seed before it samples; otherwise its
 * values would depend on what ran earlier.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "JXNoise.h"
#include "base/Crt.h"

namespace {

void seed(unsigned s) {
    // Seeding comes before the reset, so tables made from then on draw from this seed.
    fw::srand(s);
    resetNoiseTables();
}

std::vector<double> sample() {
    std::vector<double> values;
    for (int i = 0; i < 40; ++i) {
        // The step keeps x off the integers, where noise is zero under any seed; only i = 0 lands
        // on one.
        const double x = -20.0 + i * 1.137;
        values.push_back(noise1(x));
        values.push_back(noise2(x, 0.5 * x + 0.3));
        values.push_back(noise3(x, -x * 0.7, 2.0 + 0.25 * x));
    }
    return values;
}

}  // namespace

TEST(Noise, IsZeroAtEveryInteger) {
    seed(3);
    // Runs past 256 in both directions, so wrapped and negative lattice positions are covered too.
    for (int x = -300; x <= 300; ++x) EXPECT_EQ(noise1(x), 0.0) << x;
    for (int x = -5; x <= 5; ++x) {
        for (int y = -5; y <= 5; ++y) {
            EXPECT_EQ(noise2(x, y), 0.0);
            EXPECT_EQ(noise3(x, y, x - y), 0.0);
        }
    }
}

TEST(Noise, SameSeedGivesSameNoiseAndAnotherSeedOther) {
    seed(12345);
    const std::vector<double> first = sample();
    seed(12345);
    EXPECT_EQ(sample(), first);
    seed(777);
    EXPECT_NE(sample(), first);
}

TEST(Noise, TablesAreFilledOnceUntilReset) {
    seed(5);
    const double before = noise1(0.37);
    fw::srand(99);  // no refill without a reset
    EXPECT_EQ(noise1(0.37), before);
}

TEST(Noise, StaysFiniteAndBoundedOffTheLattice) {
    for (unsigned s : {1u, 2u, 42u}) {
        seed(s);
        for (int i = 0; i < 2000; ++i) {
            const double x = -500.0 + i * 0.513;
            const double values[] = {noise1(x), noise2(x, 0.3 * x), noise3(x, 0.3 * x, -0.7 * x)};
            for (double v : values) {
                ASSERT_TRUE(std::isfinite(v));
                EXPECT_LE(std::fabs(v), 1.5);
            }
        }
    }
}

TEST(Noise, OctaveSumsScaleEachOctaveByAlphaAndBeta) {
    seed(8);
    const double x = 1.3, y = -2.6, z = 0.45;
    // Alpha divides and beta stretches: with 2 and 3 the octaves sample x, 3x and 9x at weights 1,
    // 1/2 and 1/4. Zero octaves give an empty sum.
    EXPECT_DOUBLE_EQ(noise1D(x, 2.0, 3.0, 3), noise1(x) + noise1(3 * x) / 2 + noise1(9 * x) / 4);
    EXPECT_DOUBLE_EQ(noise2D(x, y, 2.0, 3.0, 2), noise2(x, y) + noise2(3 * x, 3 * y) / 2);
    EXPECT_DOUBLE_EQ(noise3D(x, y, z, 4.0, 2.0, 2), noise3(x, y, z) + noise3(2 * x, 2 * y, 2 * z) / 4);
    EXPECT_EQ(noise1D(x, 2.0, 2.0, 0), 0.0);
}

TEST(Noise, SlopesAtTheLatticeAreTheOneDimensionalGradientsOfThe15BitRand) {
    // The 15-bit generator reproduced here: the first of every six calls makes a g1 gradient.
    std::vector<double> expected;
    uint32_t state = 1;
    for (int call = 0; call < 6 * 256; ++call) {
        state = state * 214013u + 2531011u;
        // From state 1 the first r is 41, giving (41 - 256) / 256 = -0.83984375.
        const int r = static_cast<int>((state >> 16) & 0x7fff);
        if (call % 6 == 0) expected.push_back((r % 512 - 256) / 256.0);
    }
    seed(1);
    std::vector<double> slopes;
    const double h = 1e-7;
    // Just past an integer the noise rises as gradient times h, so dividing by h recovers the
    // gradient and rounding to 1/256 drops the error. Both lists are sorted because the tables are
    // shuffled.
    for (int k = 0; k < 256; ++k) slopes.push_back(std::round(noise1(k + h) / h * 256.0) / 256.0);
    std::sort(expected.begin(), expected.end());
    std::sort(slopes.begin(), slopes.end());
    EXPECT_EQ(slopes, expected);
}

TEST(Noise, ZeroGradientGivesNoNaN) {
    // Seed 1599 draws a two-dimensional gradient of (0, 0) (entry 80), which cannot be normalised.
    seed(1599);
    for (int i = 0; i < 256; ++i) {
        for (int j = 0; j < 256; ++j) ASSERT_TRUE(std::isfinite(noise2(i + 0.5, j + 0.5))) << i << ", " << j;
    }
}
