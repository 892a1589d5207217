// The direction-and-length slerp: hand-computed cases, the near-parallel
// fallback, the plane and rate of the turn, and extrapolation past the ends.
#include "engine/math/slerp.h"

#include "math_test_util.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

using test::Vec3Near;

float AngleBetween(Vec3 a, Vec3 b) {
    return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)) * kRad2Deg;
}

struct SlerpCase {
    const char* what;
    Vec3 a, b;
    float t;
    Vec3 expected;
};

// Expected values worked out by hand from the rule: turn a's direction by t of the
// angle toward b's, length |a| + t (|b| - |a|).
const SlerpCase kCases[] = {
    // 90 degrees apart, equal lengths: halfway is 45 degrees at length 2.
    {"quarter turn halfway", {2, 0, 0}, {0, 2, 0}, 0.5f, {1.41421356f, 1.41421356f, 0}},
    // Length 1 -> 3 over 90 degrees: t = 0.4 is 36 degrees at length 1.8,
    // t = 0.8 is 72 degrees at length 2.6.
    {"growing 0.4", {1, 0, 0}, {0, 3, 0}, 0.4f, {1.8f * 0.80901699f, 1.8f * 0.58778525f, 0}},
    {"growing 0.8", {1, 0, 0}, {0, 3, 0}, 0.8f, {2.6f * 0.30901699f, 2.6f * 0.95105652f, 0}},
    // The steering ball, from x = 0 toward x = 1 at height 0.5: the angle is atan(2) =
    // 63.4349 degrees, lengths 0.5 -> sqrt(1.25). At 0.4: 25.3740 degrees, length
    // 0.7472136; at 0.8: 50.7480 degrees, length 0.9944272.
    {"ball 0.4", {0, 0.5f, 0}, {1, 0.5f, 0}, 0.4f, {0.320200f, 0.675130f, 0}},
    {"ball 0.8", {0, 0.5f, 0}, {1, 0.5f, 0}, 0.8f, {0.770055f, 0.629207f, 0}},
    // The ball across the middle, x = -1 -> 1.5: 135 degrees apart, lengths sqrt(1.25)
    // -> sqrt(2.5). At 0.4 the direction is at 153.4349 - 54 = 99.4349 degrees.
    {"ball across 0.4", {-1, 0.5f, 0}, {1.5f, 0.5f, 0}, 0.4f, {-0.213643f, 1.285646f, 0}},
    {"ball across 0.8", {-1, 0.5f, 0}, {1.5f, 0.5f, 0}, 0.8f, {1.044521f, 1.060501f, 0}},
    // The rig running down +Z: parallel, so exactly the lerp.
    {"rig 0.4", {0, 0, 100}, {0, 0, 100.3f}, 0.4f, {0, 0, 100.12f}},
    {"rig 0.8", {0, 0, 100}, {0, 0, 100.3f}, 0.8f, {0, 0, 100.24f}},
    // Zero length at either end: the lerp.
    {"from zero", {0, 0, 0}, {0, 0, 5}, 0.4f, {0, 0, 2}},
    {"to zero", {3, 0, 0}, {0, 0, 0}, 0.4f, {1.8f, 0, 0}},
    // Opposite directions turn through world up (length 1 -> 3: 2 at halfway, 1.5 at a
    // quarter, which is 45 degrees up).
    {"opposite halfway", {1, 0, 0}, {-3, 0, 0}, 0.5f, {0, 2, 0}},
    {"opposite quarter", {1, 0, 0}, {-3, 0, 0}, 0.25f, {1.06066017f, 1.06066017f, 0}},
    // ...and through forward when they lie along the up axis.
    {"opposite vertical", {0, 2, 0}, {0, -2, 0}, 0.5f, {0, 0, 2}},
    // Nearly opposite still turns in its own plane, here toward +Z: the angle is
    // 180 degrees less atan(0.001), so halfway is 0.0005 rad short of +Z.
    {"near opposite", {1, 0, 0}, {-1, 0, 0.001f}, 0.5f, {0.0005f, 0, 1}},
    // t is clamped.
    {"t below 0", {1, 0, 0}, {0, 3, 0}, -0.5f, {1, 0, 0}},
    {"t above 1", {1, 0, 0}, {0, 3, 0}, 1.5f, {0, 3, 0}},
};

TEST(MathSlerp, HandComputedCases) {
    for (const SlerpCase& c : kCases) {
        EXPECT_TRUE(Vec3Near(Slerp(c.a, c.b, c.t), c.expected, 1e-4f)) << c.what;
    }
}

TEST(MathSlerp, NearParallelMatchesLerpOnBothSidesOfTheFallback) {
    // The lerp fallback must not leave a step where it switches off: for arrows a
    // hair apart, the true turn and the lerp agree far below float noise at z = 100.
    for (float sideways : {0.f, 1e-4f, 0.005f, 0.0099f, 0.0101f, 0.02f, 0.05f}) {
        const Vec3 a(0, 0, 100);
        const Vec3 b(sideways, 0.5f * sideways, 100.3f);
        for (float t : {0.4f, 0.8f}) {
            EXPECT_TRUE(Vec3Near(Slerp(a, b, t), Lerp(a, b, t), 1e-4f))
                << "sideways " << sideways << " t " << t;
        }
    }
}

TEST(MathSlerp, TurnsInThePlaneOfAAndBByTOfTheAngle) {
    const Vec3 pairs[][2] = {
        {{1, 2, 3}, {-2, 0.5f, 1}},
        {{0.1f, 0, -4}, {3, 3, 3}},
        {{-5, 1, 0.2f}, {0.3f, -0.7f, 2}},
        {{0, 0.5f, 0}, {-2, 0.5f, 7}},
    };
    for (const auto& pair : pairs) {
        const Vec3 a = pair[0];
        const Vec3 b = pair[1];
        const Vec3 normal = glm::normalize(glm::cross(a, b));
        const float theta = AngleBetween(a, b);
        for (float t : {0.f, 0.25f, 0.4f, 0.8f, 1.f}) {
            const Vec3 r = Slerp(a, b, t);
            const float lengthA = glm::length(a);
            const float lengthB = glm::length(b);
            EXPECT_NEAR(glm::length(r), lengthA + t * (lengthB - lengthA), 1e-4f) << "t " << t;
            EXPECT_NEAR(glm::dot(glm::normalize(r), normal), 0.f, 1e-5f) << "t " << t;
            EXPECT_NEAR(AngleBetween(a, r), t * theta, 1e-3f) << "t " << t;
            EXPECT_NEAR(AngleBetween(r, b), (1.f - t) * theta, 1e-3f) << "t " << t;
        }
    }
}

TEST(MathSlerp, UnclampedKeepsTurningPastTheEnds) {
    const Vec3 a(1, 0, 0);
    const Vec3 b(0, 1, 0);
    EXPECT_TRUE(Vec3Near(SlerpUnclamped(a, b, 2.f), Vec3(-1, 0, 0)));
    EXPECT_TRUE(Vec3Near(SlerpUnclamped(a, b, -0.5f), Vec3(0.70710678f, -0.70710678f, 0)));
    // Length 1 -> 3 keeps growing: at t = 1.5, 135 degrees round at length 4.
    EXPECT_TRUE(Vec3Near(SlerpUnclamped(a, Vec3(0, 3, 0), 1.5f),
                         Vec3(-4 * 0.70710678f, 4 * 0.70710678f, 0)));
    // Parallel and zero-length fallbacks extrapolate like the lerp.
    EXPECT_TRUE(
        Vec3Near(SlerpUnclamped(Vec3(0, 0, 100), Vec3(0, 0, 100.3f), 2.f), Vec3(0, 0, 100.6f)));
    EXPECT_TRUE(Vec3Near(SlerpUnclamped(Vec3(0, 0, 0), Vec3(0, 2, 0), -1.f), Vec3(0, -2, 0)));
}

TEST(MathSlerp, RepeatedFollowingConvergesOnTheTarget) {
    // The rig is pulled 0.4 of the way each step toward a target that stays put.
    Vec3 position(-1, 0.5f, 0);
    const Vec3 target(1.5f, 0.5f, 0);
    for (int step = 0; step < 60; ++step) position = Slerp(position, target, 0.4f);
    EXPECT_TRUE(Vec3Near(position, target, 1e-4f));
}

}  // namespace
}  // namespace engine
