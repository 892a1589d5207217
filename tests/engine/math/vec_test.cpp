// Scalar and vector helpers: lerps, clamps, moves towards, closeness, wrapping
// and angle differences.
#include "engine/math/vec.h"

#include "math_test_util.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

using test::Vec3Near;

TEST(MathVec, LerpClampsTAndLerpUnclampedExtrapolates) {
    EXPECT_FLOAT_EQ(Lerp(2.f, 6.f, 0.25f), 3.f);
    EXPECT_FLOAT_EQ(Lerp(2.f, 6.f, -1.f), 2.f);
    // A t outside 0 to 1 gives the nearer end exactly: 3 is read as 1, so the result is 6, where
    // the unclamped form would give 2 + 3 * 4 = 14.
    EXPECT_FLOAT_EQ(Lerp(2.f, 6.f, 3.f), 6.f);
    EXPECT_FLOAT_EQ(LerpUnclamped(2.f, 6.f, -1.f), -2.f);
    EXPECT_FLOAT_EQ(LerpUnclamped(2.f, 6.f, 1.5f), 8.f);

    EXPECT_TRUE(Vec3Near(Lerp(Vec3(0, 0, 100), Vec3(2, 4, 110), 0.4f), Vec3(0.8f, 1.6f, 104)));
    EXPECT_TRUE(Vec3Near(Lerp(Vec3(1, 1, 1), Vec3(3, 3, 3), 7.f), Vec3(3, 3, 3)));
    EXPECT_TRUE(Vec3Near(LerpUnclamped(Vec3(1, 1, 1), Vec3(3, 3, 3), -1.f), Vec3(-1, -1, -1)));
    // The two-component overload must clamp as well; without it, t = 1.5 would run on to (15, -5).
    const Vec2 v = Lerp(Vec2(0, 10), Vec2(10, 0), 1.5f);
    EXPECT_FLOAT_EQ(v.x, 10.f);
    EXPECT_FLOAT_EQ(v.y, 0.f);
}

TEST(MathVec, ClampAcceptsSwappedOrderWithoutCrashing) {
    EXPECT_FLOAT_EQ(Clamp(5.f, 0.f, 3.f), 3.f);
    EXPECT_FLOAT_EQ(Clamp(-5.f, 0.f, 3.f), 0.f);
    EXPECT_EQ(Clamp(7, 1, 4), 4);
    EXPECT_FLOAT_EQ(Clamp01(1.5f), 1.f);
    EXPECT_FLOAT_EQ(Clamp01(-0.5f), 0.f);
    // Designer data may give (max, min); the result is still one of the bounds.
    const float swapped = Clamp(2.f, 3.f, 1.f);
    // Either bound is accepted, so callers must not rely on which one wins. The input 2 lies
    // strictly between them, so handing it back unchanged would fail.
    EXPECT_TRUE(swapped == 1.f || swapped == 3.f) << swapped;
}

TEST(MathVec, InverseLerpIsClampedAndZeroForAnEmptyRange) {
    EXPECT_FLOAT_EQ(InverseLerp(10.f, 20.f, 12.5f), 0.25f);
    // A descending range is valid: (12.5 - 20) / (10 - 20) = 0.75.
    EXPECT_FLOAT_EQ(InverseLerp(20.f, 10.f, 12.5f), 0.75f);
    EXPECT_FLOAT_EQ(InverseLerp(10.f, 20.f, 30.f), 1.f);
    EXPECT_FLOAT_EQ(InverseLerp(10.f, 20.f, 0.f), 0.f);
    // With equal ends the plain formula would be 0 / 0, so this case pins 0 instead of a NaN.
    EXPECT_FLOAT_EQ(InverseLerp(5.f, 5.f, 5.f), 0.f);
}

TEST(MathVec, MoveTowardsStopsAtTheTarget) {
    EXPECT_FLOAT_EQ(MoveTowards(0.f, 10.f, 3.f), 3.f);
    EXPECT_FLOAT_EQ(MoveTowards(0.f, -10.f, 3.f), -3.f);
    EXPECT_FLOAT_EQ(MoveTowards(9.f, 10.f, 3.f), 10.f);
    EXPECT_FLOAT_EQ(MoveTowards(5.f, 10.f, -1.f), 4.f);  // a negative step backs away

    // The step is a length along the line, not a per-axis amount: the target is 5 away, so 2.5
    // covers half of each component.
    EXPECT_TRUE(Vec3Near(MoveTowards(Vec3(0, 0, 0), Vec3(3, 4, 0), 2.5f), Vec3(1.5f, 2, 0)));
    EXPECT_TRUE(Vec3Near(MoveTowards(Vec3(0, 0, 0), Vec3(3, 4, 0), 5.1f), Vec3(3, 4, 0)));
    // Already at the target there is no direction to normalise, and the result must still be
    // finite.
    EXPECT_TRUE(Vec3Near(MoveTowards(Vec3(1, 1, 1), Vec3(1, 1, 1), 1.f), Vec3(1, 1, 1)));
}

// The tolerance grows with the values but keeps a small floor near zero: 0.5 apart passes at a
// million, while 0.0001 apart fails at 1.
TEST(MathVec, ApproximatelyScalesWithMagnitude) {
    EXPECT_TRUE(Approximately(1.f, 1.f + 5e-7f));
    EXPECT_FALSE(Approximately(1.f, 1.0001f));
    EXPECT_TRUE(Approximately(0.f, 5e-7f));
    EXPECT_FALSE(Approximately(0.f, 1e-4f));
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Approximately(1e6f, 1e6f + 4.f));
}

// Results lie in [0, length), and a zero or negative length gives 0. The tiny negative case
// matters because -1e-9 + 360 rounds to 360 in float, which is the excluded end.
TEST(MathVec, RepeatWrapsNegativeValuesIntoRange) {
    struct Case {
        float t, length, expected;
    };
    const Case cases[] = {
        {5.5f, 2.f, 1.5f}, {-1.f, 3.f, 2.f}, {-3.f, 3.f, 0.f}, {6.f, 3.f, 0.f},
        {0.f, 3.f, 0.f},   {2.f, 0.f, 0.f},  {2.f, -1.f, 0.f}, {-1e-9f, 360.f, 0.f},
    };
    for (const Case& c : cases) {
        const float r = Repeat(c.t, c.length);
        EXPECT_NEAR(r, c.expected, 1e-5f) << "Repeat(" << c.t << ", " << c.length << ")";
        // Without a positive length the half-open range is empty, so only the expected value is
        // checked.
        if (c.length > 0.f) {
            EXPECT_GE(r, 0.f);
            EXPECT_LT(r, c.length);
        }
    }
}

// Results lie in (-180, 180]: a half turn comes out as +180 even from 90 to -90, and 181 becomes
// -179. Whole turns drop out, so -720 to 30 is 30.
TEST(MathVec, DeltaAngleIsTheShortestSignedTurn) {
    struct Case {
        float current, target, expected;
    };
    const Case cases[] = {
        {10.f, 350.f, -20.f}, {350.f, 10.f, 20.f},  {0.f, 180.f, 180.f},  {0.f, 181.f, -179.f},
        {0.f, 540.f, 180.f},  {-720.f, 30.f, 30.f}, {90.f, -90.f, 180.f}, {45.f, 45.f, 0.f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(DeltaAngle(c.current, c.target), c.expected, 1e-4f)
            << "DeltaAngle(" << c.current << ", " << c.target << ")";
    }
}

TEST(MathVec, ConstantsAndDistance) {
    EXPECT_FLOAT_EQ(90.f * kDeg2Rad, kPi / 2.f);
    EXPECT_FLOAT_EQ(kPi * kRad2Deg, 180.f);
    // This pins the handedness of the axes: up cross forward must point along right, and a flipped
    // axis would give -1.
    EXPECT_FLOAT_EQ(glm::dot(glm::cross(kVec3Up, kVec3Forward), kVec3Right), 1.f);
    EXPECT_FLOAT_EQ(Distance(Vec3(1, 2, 3), Vec3(4, 6, 3)), 5.f);
    EXPECT_FLOAT_EQ(Distance(Vec2(-1, -1), Vec2(2, 3)), 5.f);
}

}  // namespace
}  // namespace engine
