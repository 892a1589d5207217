// Rotations: the axis and Euler conventions, Euler angles read back (near gimbal
// lock too), looking along a direction, and the helpers between rotations.
#include "engine/math/quaternion.h"

#include "math_test_util.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

using test::SameRotation;
using test::Vec3Near;

const Vec3 kDown(0, -1, 0);
const Vec3 kBack(0, 0, -1);
const Vec3 kLeft(-1, 0, 0);

TEST(MathQuaternion, AngleAxisFollowsTheWorldConventions) {
    EXPECT_TRUE(Vec3Near(AngleAxis(90, kVec3Up) * kVec3Forward, kVec3Right));
    EXPECT_TRUE(Vec3Near(AngleAxis(90, kVec3Right) * kVec3Forward, kDown));
    EXPECT_TRUE(Vec3Near(AngleAxis(90, kVec3Forward) * kVec3Right, kVec3Up));
    EXPECT_TRUE(Vec3Near(AngleAxis(-90, kVec3Up) * kVec3Forward, kLeft));
    // The axis need not be unit length; a zero axis is no turn at all.
    EXPECT_TRUE(SameRotation(AngleAxis(90, Vec3(0, 5, 0)), AngleAxis(90, kVec3Up)));
    EXPECT_TRUE(SameRotation(AngleAxis(90, kVec3Zero), kQuatIdentity));
    EXPECT_TRUE(Vec3Near(Rotate(AngleAxis(180, kVec3Up), Vec3(1, 2, 3)), Vec3(-1, 2, -3)));
}

TEST(MathQuaternion, EulerAppliesZThenXThenY) {
    // Roll right onto up, then yaw leaves up alone.
    EXPECT_TRUE(Vec3Near(Euler(Vec3(0, 90, 90)) * kVec3Right, kVec3Up));
    // Pitch leaves right alone, then yaw turns it to the back.
    EXPECT_TRUE(Vec3Near(Euler(Vec3(90, 90, 0)) * kVec3Right, kBack));
    // Pitch forward down; yaw leaves down alone.
    EXPECT_TRUE(Vec3Near(Euler(Vec3(90, 90, 0)) * kVec3Forward, kDown));

    const Vec3 e(25, -130, 70);
    for (const Vec3 v : {kVec3Right, kVec3Up, kVec3Forward, Vec3(1, -2, 0.5f)}) {
        const Vec3 stepwise = AngleAxis(e.y, kVec3Up) *
                              (AngleAxis(e.x, kVec3Right) * (AngleAxis(e.z, kVec3Forward) * v));
        EXPECT_TRUE(Vec3Near(Euler(e) * v, stepwise));
    }
}

struct EulerCase {
    Vec3 in;
    Vec3 out;
};

bool AnglesNear(Vec3 actual, Vec3 expected, float eps) {
    return std::abs(DeltaAngle(actual.x, expected.x)) <= eps &&
           std::abs(DeltaAngle(actual.y, expected.y)) <= eps &&
           std::abs(DeltaAngle(actual.z, expected.z)) <= eps;
}

TEST(MathQuaternion, ToEulerReadsBackTheCanonicalTriple) {
    const EulerCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{45, -135, 170}, {45, 225, 170}},
        {{0, 400, 0}, {0, 40, 0}},
        {{-45, 720, -1}, {315, 0, 359}},
        {{89.9f, 10, 20}, {89.9f, 10, 20}},
        {{-89.5f, 300, 45}, {270.5f, 300, 45}},
        // Past straight down: the same rotation with x back in -90..90.
        {{120, 0, 0}, {60, 180, 180}},
        {{180, 0, 0}, {0, 180, 180}},
        {{-150, 30, 40}, {330, 210, 220}},
        // Gimbal lock: pitching down, yaw y and roll z are one turn y - z; pitching up,
        // y + z. All of it goes to y.
        {{90, 30, 10}, {90, 20, 0}},
        {{90, 0, 0}, {90, 0, 0}},
        {{90, 0, 50}, {90, 310, 0}},
        {{-90, 30, 10}, {270, 40, 0}},
        {{270, -100, 200}, {270, 100, 0}},
    };
    for (const EulerCase& c : cases) {
        const Vec3 out = ToEuler(Euler(c.in));
        EXPECT_TRUE(AnglesNear(out, c.out, 2e-3f))
            << "Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ") reads back as ("
            << out.x << ", " << out.y << ", " << out.z << "), expected (" << c.out.x << ", "
            << c.out.y << ", " << c.out.z << ")";
    }
}

TEST(MathQuaternion, ToEulerRoundTripsEveryRotationWithAnglesInRange) {
    int checked = 0;
    for (float x = -360; x <= 360; x += 22.5f) {
        for (float y = -540; y <= 540; y += 67.5f) {
            for (float z = -360; z <= 360; z += 52.5f) {
                const Quat q = Euler(Vec3(x, y, z));
                const Vec3 e = ToEuler(q);
                for (float angle : {e.x, e.y, e.z}) {
                    ASSERT_GE(angle, 0.f);
                    ASSERT_LT(angle, 360.f);
                }
                ASSERT_TRUE(SameRotation(Euler(e), q))
                    << "(" << x << ", " << y << ", " << z << ") -> (" << e.x << ", " << e.y << ", "
                    << e.z << ")";
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 1000);
}

TEST(MathQuaternion, ToEulerStaysAccurateApproachingGimbalLock) {
    // Where z fades out of the matrix the split between y and z gets noisy, but the
    // pair must still rebuild the rotation.
    for (double away = 1e-6; away < 1.0; away *= 1.7) {
        for (float sign : {1.f, -1.f}) {
            const Quat q = Euler(Vec3(sign * static_cast<float>(90.0 - away), 33, -77));
            EXPECT_TRUE(SameRotation(Euler(ToEuler(q)), q, 2e-3f)) << "90 - " << away;
        }
    }
}

TEST(MathQuaternion, ToEulerIgnoresTheQuaternionsScale) {
    const Quat q = Euler(Vec3(12, 34, 56));
    EXPECT_TRUE(AnglesNear(ToEuler(q * 3.f), Vec3(12, 34, 56), 1e-3f));
    EXPECT_TRUE(AnglesNear(ToEuler(-q), Vec3(12, 34, 56), 1e-3f));
}

struct LookCase {
    Vec3 forward;
    Vec3 up;
};

TEST(MathQuaternion, LookRotationPointsForwardAndKeepsUpClosest) {
    const LookCase cases[] = {
        {kVec3Forward, kVec3Up},       {kVec3Right, kVec3Up},          {kBack, kVec3Up},
        {{1, 1, 0}, kVec3Up},          {{3, -2, 5}, kVec3Up},          {{0, 0, 2}, {1, 1, 0}},
        {{0.2f, 0.9f, 0.1f}, kVec3Up}, {{-4, 0.5f, -1}, {0, 3, 0.2f}},
    };
    for (const LookCase& c : cases) {
        const Quat q = LookRotation(c.forward, c.up);
        const Vec3 f = glm::normalize(c.forward);
        EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
        EXPECT_TRUE(Vec3Near(q * kVec3Forward, f));
        // The new up lies in the plane of forward and the wanted up, on the wanted side.
        const Vec3 up = q * kVec3Up;
        EXPECT_NEAR(glm::dot(up, glm::cross(c.up, f)), 0.f, 1e-4f);
        EXPECT_GT(glm::dot(up, c.up), 0.f);
        EXPECT_NEAR(glm::dot(up, f), 0.f, 1e-4f);
    }
    EXPECT_TRUE(SameRotation(LookRotation(kVec3Forward), kQuatIdentity));
    EXPECT_TRUE(SameRotation(LookRotation(kBack), AngleAxis(180, kVec3Up)));
    EXPECT_TRUE(SameRotation(LookRotation(kVec3Right), AngleAxis(90, kVec3Up)));
}

TEST(MathQuaternion, LookRotationAlongUpStillPointsForward) {
    for (const LookCase& c : {LookCase{kVec3Up, kVec3Up}, LookCase{{0, -5, 0}, kVec3Up},
                              LookCase{{0, 0, -1}, {0, 0, 1}}, LookCase{{1, 2, 3}, kVec3Zero}}) {
        const Quat q = LookRotation(c.forward, c.up);
        EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
        EXPECT_TRUE(Vec3Near(q * kVec3Forward, glm::normalize(c.forward)));
    }
    // Straight up is the plain pitch up; a zero forward is no turn.
    EXPECT_TRUE(SameRotation(LookRotation(kVec3Up), AngleAxis(-90, kVec3Right)));
    EXPECT_TRUE(SameRotation(LookRotation(kVec3Zero), kQuatIdentity));
}

TEST(MathQuaternion, FromToRotationTakesTheShortWay) {
    EXPECT_TRUE(SameRotation(FromToRotation(kVec3Right, kVec3Up), AngleAxis(90, kVec3Forward)));
    EXPECT_TRUE(SameRotation(FromToRotation(Vec3(0, 0, 3), Vec3(2, 0, 0)), AngleAxis(90, kVec3Up)));
    // Opposite: a yaw, so up stays up.
    const Quat turn = FromToRotation(kVec3Forward, kBack);
    EXPECT_TRUE(Vec3Near(turn * kVec3Forward, kBack));
    EXPECT_TRUE(Vec3Near(turn * kVec3Up, kVec3Up));
    EXPECT_TRUE(Vec3Near(FromToRotation(kVec3Up, kDown) * kVec3Up, kDown));
    EXPECT_TRUE(SameRotation(FromToRotation(kVec3Zero, kVec3Up), kQuatIdentity));
}

TEST(MathQuaternion, AngleIsTheTurnBetweenInDegrees) {
    EXPECT_NEAR(Angle(kQuatIdentity, AngleAxis(30, kVec3Up)), 30.f, 1e-4f);
    EXPECT_NEAR(Angle(AngleAxis(10, kVec3Right), AngleAxis(-20, kVec3Right)), 30.f, 1e-4f);
    EXPECT_NEAR(Angle(kQuatIdentity, AngleAxis(180, kVec3Up)), 180.f, 1e-3f);
    // Beyond half a turn the short way round is measured.
    EXPECT_NEAR(Angle(kQuatIdentity, AngleAxis(270, kVec3Up)), 90.f, 1e-3f);
    const Quat q = Euler(Vec3(10, 20, 30));
    EXPECT_NEAR(Angle(q, -q), 0.f, 1e-4f);
    // Small turns stay exact (an acos of the dot product would read 0 here).
    EXPECT_NEAR(Angle(kQuatIdentity, AngleAxis(0.01f, kVec3Right)), 0.01f, 1e-5f);
}

TEST(MathQuaternion, QuatSlerpGoesTheShortWayAndClamps) {
    const Quat a = kQuatIdentity;
    const Quat b = AngleAxis(90, kVec3Up);
    EXPECT_TRUE(SameRotation(QuatSlerp(a, b, 0.5f), AngleAxis(45, kVec3Up)));
    EXPECT_TRUE(SameRotation(QuatSlerp(a, b, 0.8f), AngleAxis(72, kVec3Up)));
    EXPECT_TRUE(SameRotation(QuatSlerp(a, b, 2.f), b));
    EXPECT_TRUE(SameRotation(QuatSlerp(a, b, -1.f), a));
    // 270 degrees one way is 90 the other.
    EXPECT_TRUE(SameRotation(QuatSlerp(a, AngleAxis(270, kVec3Up), 0.5f), AngleAxis(-45, kVec3Up)));
    EXPECT_TRUE(SameRotation(QuatSlerp(a, -b, 0.5f), AngleAxis(45, kVec3Up)));
    EXPECT_NEAR(glm::length(QuatSlerp(a, b * 4.f, 0.3f)), 1.f, 1e-5f);
}

TEST(MathQuaternion, RotateTowardsStepsByAtMostTheLimit) {
    const Quat target = AngleAxis(90, kVec3Up);
    const Quat step = RotateTowards(kQuatIdentity, target, 30);
    EXPECT_NEAR(Angle(kQuatIdentity, step), 30.f, 1e-3f);
    EXPECT_NEAR(Angle(step, target), 60.f, 1e-3f);
    EXPECT_TRUE(SameRotation(RotateTowards(kQuatIdentity, target, 100), target));
    EXPECT_TRUE(SameRotation(RotateTowards(target, target, 5), target));
    // Stepping three times by 30 arrives exactly.
    Quat q = kQuatIdentity;
    for (int i = 0; i < 3; ++i) q = RotateTowards(q, target, 30);
    EXPECT_TRUE(SameRotation(q, target, 1e-3f));
    // A negative step backs away, but no further than the opposite rotation.
    EXPECT_TRUE(SameRotation(RotateTowards(kQuatIdentity, target, -30), AngleAxis(-30, kVec3Up)));
    EXPECT_TRUE(SameRotation(RotateTowards(kQuatIdentity, AngleAxis(170, kVec3Up), -30),
                             AngleAxis(-10, kVec3Up)));
}

}  // namespace
}  // namespace engine
