// Tolerance checks for the math tests that print both values on failure.
#pragma once

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vec.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::test {

// The tolerance applies to each component, not to the distance, so a vector off by eps on all
// three axes still passes.
inline ::testing::AssertionResult Vec3Near(Vec3 actual, Vec3 expected, float eps = 1e-4f) {
    const Vec3 d = actual - expected;
    // Written as "within eps" so that NaN fails: any comparison with NaN is false, and the code
    // falls through to the failure.
    if (std::abs(d.x) <= eps && std::abs(d.y) <= eps && std::abs(d.z) <= eps) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << eps
           << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation: q and -q both count.
inline ::testing::AssertionResult SameRotation(Quat actual, Quat expected, float degrees = 1e-3f) {
    // The tolerance is an angle in degrees, so it does not depend on how the difference is spread
    // over the four components.
    const float angle = Angle(actual, expected);
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "rotations differ by " << angle << " degrees: (w " << actual.w << ", " << actual.x
           << ", " << actual.y << ", " << actual.z << ") vs (w " << expected.w << ", " << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// Alpha counts like the other channels. The eps given here is passed on, so the default of
// NearlyEqual has no effect on these checks; wrap the call in EXPECT_TRUE or ASSERT_TRUE to get
// the message printed.
inline ::testing::AssertionResult ColorNear(Color actual, Color expected, float eps = 1e-4f) {
    if (NearlyEqual(actual, expected, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
           << ") is not within " << eps << " of (" << expected.r << ", " << expected.g << ", "
           << expected.b << ", " << expected.a << ")";
}

}  // namespace engine::test
