// Perlin noise: its range and spread, lattice values, a fixed table of values,
// its period, smoothness across cells, and non-finite input.
#include "engine/math/perlin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(MathPerlin, StaysWithinZeroToOneEverywhere) {
    float lowest = 1.f;
    float highest = 0.f;
    auto sample = [&](float x, float y) {
        const float v = PerlinNoise(x, y);
        ASSERT_GE(v, 0.f) << x << ", " << y;
        ASSERT_LE(v, 1.f) << x << ", " << y;
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    };
    // A dense patch around the origin, negative side included.
    for (int i = 0; i < 300; ++i) {
        for (int j = 0; j < 300; ++j) sample(-37.f + i * 0.2473f, -41.f + j * 0.2791f);
    }
    // Far out, where lattice reduction and float precision are tested.
    for (float base : {-1e9f, -123456.7f, -5000.f, 5000.f, 65536.5f, 1e6f, 3e7f, 1e30f}) {
        for (int i = 0; i < 50; ++i) {
            for (int j = 0; j < 50; ++j) sample(base + i * 0.377f, -base + j * 0.419f);
        }
    }
    EXPECT_LT(lowest, 0.3f);
    EXPECT_GT(highest, 0.7f);
}

TEST(MathPerlin, SpreadsAcrossTheRangeInTenThousandSamples) {
    float lowest = 1.f;
    float highest = 0.f;
    double sum = 0.0;
    for (int i = 0; i < 100; ++i) {
        for (int j = 0; j < 100; ++j) {
            const float v = PerlinNoise(i * 0.37f + 0.11f, j * 0.41f - 20.f);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
            sum += v;
        }
    }
    EXPECT_LT(lowest, 0.3f);
    EXPECT_GT(highest, 0.7f);
    // Centred on 0.5: the camera shake subtracts 0.5 and must not drift one way.
    EXPECT_NEAR(sum / 10000.0, 0.5, 0.05);
}

TEST(MathPerlin, IsHalfAtEveryLatticePoint) {
    for (float x : {-1000.f, -256.f, -3.f, -1.f, 0.f, 1.f, 7.f, 255.f, 256.f, 90000.f}) {
        for (float y : {-17.f, 0.f, 2.f, 300.f})
            EXPECT_EQ(PerlinNoise(x, y), 0.5f) << x << ", " << y;
    }
}

TEST(MathPerlin, IsDeterministicAndFixed) {
    // Replays and the run-state hash depend on these values staying put across builds.
    // They were computed independently from the algorithm (double precision).
    struct Case {
        float x, y, expected;
    };
    const Case cases[] = {
        {0.5f, 0.5f, 0.25f},
        {1.25f, -3.75f, 0.4615579f},
        {-7.5f, 2.125f, 0.4455261f},
        {100.375f, -250.625f, 0.2282028f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PerlinNoise(c.x, c.y), c.expected, 1e-6f) << c.x << ", " << c.y;
        EXPECT_EQ(PerlinNoise(c.x, c.y), PerlinNoise(c.x, c.y));
    }
}

TEST(MathPerlin, RepeatsEvery256UnitsIncludingFarAway) {
    for (float x : {0.375f, 13.625f, -70.125f}) {
        for (float k : {1.f, -3.f, 1000.f}) {
            EXPECT_EQ(PerlinNoise(x + 256.f * k, 2.75f), PerlinNoise(x, 2.75f))
                << x << " + 256*" << k;
            EXPECT_EQ(PerlinNoise(4.5f, x + 256.f * k), PerlinNoise(4.5f, x))
                << x << " + 256*" << k;
        }
    }
}

TEST(MathPerlin, SmallStepsMakeSmallChanges) {
    // Across cell edges too, negative ones included, where a truncating floor breaks.
    for (int i = -400; i < 400; ++i) {
        const float x = i * 0.0625f + 0.0001f;
        const float y = -i * 0.04f + 0.3f;
        const float v = PerlinNoise(x, y);
        EXPECT_LT(std::abs(PerlinNoise(x + 1e-3f, y) - v), 3e-3f) << x << ", " << y;
        EXPECT_LT(std::abs(PerlinNoise(x, y + 1e-3f) - v), 3e-3f) << x << ", " << y;
    }
    for (float edge : {-5.f, -2.f, -1.f, 0.f, 1.f, 3.f}) {
        for (float across : {0.3f, -1.7f, 2.45f}) {
            EXPECT_LT(
                std::abs(PerlinNoise(edge - 1e-4f, across) - PerlinNoise(edge + 1e-4f, across)),
                1e-3f);
            EXPECT_LT(
                std::abs(PerlinNoise(across, edge - 1e-4f) - PerlinNoise(across, edge + 1e-4f)),
                1e-3f);
        }
    }
}

TEST(MathPerlin, SlopeIsContinuousAcrossCellEdges) {
    // The fade curve flattens at the edges, so the slope on each side of an edge agrees;
    // a plain linear blend would kink here and make the camera shake twitch.
    const float h = 1e-3f;
    for (float edge : {-3.f, -1.f, 0.f, 2.f, 5.f}) {
        for (float across : {0.3f, -1.7f, 2.45f, 4.8f}) {
            const float v = PerlinNoise(edge, across);
            const float left = (v - PerlinNoise(edge - h, across)) / h;
            const float right = (PerlinNoise(edge + h, across) - v) / h;
            EXPECT_NEAR(left, right, 0.05f) << "x edge " << edge << " at y " << across;
            const float w = PerlinNoise(across, edge);
            const float below = (w - PerlinNoise(across, edge - h)) / h;
            const float above = (PerlinNoise(across, edge + h) - w) / h;
            EXPECT_NEAR(below, above, 0.05f) << "y edge " << edge << " at x " << across;
        }
    }
}

TEST(MathPerlin, NonFiniteInputGivesHalf) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(PerlinNoise(nan, 1.5f), 0.5f);
    EXPECT_EQ(PerlinNoise(0.5f, inf), 0.5f);
    EXPECT_EQ(PerlinNoise(-inf, nan), 0.5f);
}

}  // namespace
}  // namespace engine
