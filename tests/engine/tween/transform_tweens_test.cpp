// Transform tweens: each channel in its own space, loops of every kind,
// rotations that keep turning, and rotation shakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "../math/math_test_util.h"
#include "tween_test_fixture.h"

namespace engine {
namespace {

using test::SameRotation;
using test::TweenFixture;
using test::Vec3Near;

using TweenTransform = TweenFixture;

// The steps share one object, so each tween runs its full second before the next begins, and each
// result is read in both spaces where they differ. Position and rotation need this because a tween
// that wrote the wrong space would still look right on an object without a parent.
TEST_F(TweenTransform, EachChannelLandsOnItsEndInItsOwnSpace) {
    // A parent moved, turned and scaled, so that world and local values differ.
    auto& parent = world.CreateObject("parent");
    parent.transform().SetPosition({5.f, 0.f, 0.f});
    parent.transform().SetEulerAngles({0.f, 90.f, 0.f});
    transform.SetParent(&parent.transform(), false);

    DoMove(transform, {5.f, 3.f, 0.f}, 1.f);
    Run(1.f);
    EXPECT_TRUE(Vec3Near(transform.position(), {5.f, 3.f, 0.f}));
    // World (5, 3, 0) less the parent's (5, 0, 0) leaves (0, 3, 0), and a turn about y does not
    // change an offset along y.
    EXPECT_TRUE(Vec3Near(transform.localPosition(), {0.f, 3.f, 0.f}));

    DoLocalMove(transform, {1.f, 0.f, 0.f}, 1.f);
    Run(1.f);
    EXPECT_TRUE(Vec3Near(transform.localPosition(), {1.f, 0.f, 0.f}));
    // The local offset (1, 0, 0) turned 90 degrees about y becomes (0, 0, -1), and adding the
    // parent's (5, 0, 0) gives (5, 0, -1).
    EXPECT_TRUE(Vec3Near(transform.position(), {5.f, 0.f, -1.f}));  // parent's right is world -z

    DoRotate(transform, {0.f, 90.f, 90.f}, 1.f);
    Run(1.f);
    EXPECT_TRUE(SameRotation(transform.rotation(), Euler({0.f, 90.f, 90.f})));
    // The world target contains the parent's 90 degree yaw; taking it out leaves only the 90
    // degree roll as the local rotation.
    EXPECT_TRUE(SameRotation(transform.localRotation(), Euler({0.f, 0.f, 90.f})));

    DoLocalRotate(transform, {0.f, 0.f, 30.f}, 1.f);
    Run(1.f);
    EXPECT_TRUE(SameRotation(transform.localRotation(), Euler({0.f, 0.f, 30.f})));

    DoScale(transform, {2.f, 3.f, 4.f}, 1.f);
    Run(1.f);
    EXPECT_TRUE(Vec3Near(transform.localScale(), {2.f, 3.f, 4.f}));
}

// No ease is set, so the halfway value shows the default. OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75,
// and the distance from the start at 2 to the end at 10 is 8, so x is 8; a linear ease would give
// 6.
TEST_F(TweenTransform, DefaultEaseIsOutQuadAndStartIsReadAtCreation) {
    transform.SetLocalPosition({2.f, 0.f, 0.f});
    const Tween t = DoLocalMove(transform, {10.f, 0.f, 0.f}, 1.f);
    Run(0.5f);
    EXPECT_NEAR(transform.localPosition().x, 2.f + 8.f * 0.75f, 1e-5f);
    EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTransform, LocalRotateInterpolatesEulerAnglesPerAxis) {
    // Half a turn about z, not the shortest way to an equivalent rotation.
    DoLocalRotate(transform, {0.f, 0.f, 180.f}, 1.f).SetEase(Ease::Linear);
    Run(0.25f);
    // A half turn is equally short both ways round, so the end alone cannot show the direction.
    // The samples at 45 and 135 degrees pin it to increasing z at an even rate.
    EXPECT_TRUE(SameRotation(transform.localRotation(), Euler({0.f, 0.f, 45.f})));
    Run(0.5f);
    EXPECT_TRUE(SameRotation(transform.localRotation(), Euler({0.f, 0.f, 135.f})));
    Run(0.25f);
    EXPECT_TRUE(SameRotation(transform.localRotation(), Euler({0.f, 0.f, 180.f})));
}

// One row of the loop table, played on a tween from x = 0 to 10 that takes one second per loop.
// Samples must be in ascending time, because the test runs only the difference between neighbours.
struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    // (seconds since the start, expected x)
    std::vector<std::pair<float, float>> samples;
    bool activeAfterwards;
};

TEST_F(TweenTransform, LoopsRestartSwingBackOrAddUp) {
    const LoopCase cases[] = {
        {"restart jumps back",
         LoopType::Restart,
         3,
         {{0.5f, 5.f}, {1.f, 0.f}, {1.25f, 2.5f}, {2.75f, 7.5f}, {3.f, 10.f}, {4.f, 10.f}},
         false},
        {"yoyo goes there and back",
         LoopType::Yoyo,
         2,
         {{0.5f, 5.f}, {1.f, 10.f}, {1.25f, 7.5f}, {1.75f, 2.5f}, {2.f, 0.f}, {3.f, 0.f}},
         false},
        {"an odd yoyo ends at the end",
         LoopType::Yoyo,
         3,
         {{1.5f, 5.f}, {2.5f, 5.f}, {2.75f, 7.5f}, {3.f, 10.f}},
         false},
        {"incremental keeps moving",
         LoopType::Incremental,
         3,
         {{0.5f, 5.f}, {1.f, 10.f}, {1.25f, 12.5f}, {2.75f, 27.5f}, {3.f, 30.f}, {4.f, 30.f}},
         false},
        {"endless restart never ends", LoopType::Restart, -1, {{10.25f, 2.5f}, {20.5f, 5.f}}, true},
        {"endless incremental", LoopType::Incremental, -1, {{10.25f, 102.5f}}, true},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        transform.SetLocalPosition(kVec3Zero);
        const Tween t = DoLocalMove(transform, {10.f, 0.f, 0.f}, 1.f)
                            .SetEase(Ease::Linear)
                            .SetLoops(c.loops, c.type);
        float now = 0.f;
        for (auto [at, x] : c.samples) {
            // Sample times count from the start of the case while Run takes a duration, so the
            // time already played is subtracted. The times are multiples of a quarter second,
            // which is 16 whole frames.
            Run(at - now);
            now = at;
            EXPECT_NEAR(transform.localPosition().x, x, 1e-4f) << "at " << at << " s";
        }
        EXPECT_EQ(t.IsActive(), c.activeAfterwards);
        // Endless cases are still playing here and would go on writing x during the next case. For
        // the finite ones the tween has already ended and the kill changes nothing.
        t.Kill();
    }
}

TEST_F(TweenTransform, LongFrameCrossesSeveralLoops) {
    DoLocalMove(transform, {10.f, 0.f, 0.f}, 1.f)
        .SetEase(Ease::Linear)
        .SetLoops(5, LoopType::Incremental);
    // A single step of 3.5 s must count every loop it passes: three whole loops give 30 and half
    // of the fourth gives 5. The next step overshoots the 5 s total and must stop at 5 * 10 = 50.
    world.Step(3.5f);
    EXPECT_NEAR(transform.localPosition().x, 35.f, 1e-4f);
    world.Step(10.f);
    EXPECT_NEAR(transform.localPosition().x, 50.f, 1e-4f);
}

// The signed turn about z from one rotation to the next, in degrees.
float RollStep(Quat from, Quat to) {
    // The difference between two rotations about z is itself a turn about z, with w the cosine and
    // z the sine of half the angle. Hence atan2 gives the signed half angle, which is doubled.
    const Quat d = glm::inverse(from) * to;
    return 2.f * std::atan2(d.z, d.w) * kRad2Deg;
}

// An orientation alone cannot tell 720 degrees from none, so the test adds up the signed turn of
// each frame. Four loops of 180 degrees over 64 frames each make about 2.8 degrees a frame, small
// enough for the sign to be clear.
TEST_F(TweenTransform, IncrementalRotationKeepsTurningPastAFullTurn) {
    DoLocalRotate(transform, {0.f, 0.f, 180.f}, 1.f)
        .SetEase(Ease::Linear)
        .SetLoops(4, LoopType::Incremental);
    Quat previous = transform.localRotation();
    float turned = 0.f;
    // The 8 frames after the last loop must add nothing, so the strict check for forward motion
    // covers only the first 256 and the total is still 720 at the end.
    for (int frame = 1; frame <= 4 * 64 + 8; ++frame) {
        world.Step(test::kTweenFrame);
        const float step = RollStep(previous, transform.localRotation());
        if (frame <= 4 * 64) {
            EXPECT_GT(step, 0.f) << "frame " << frame << " turned back or stood still";
        }
        turned += step;
        previous = transform.localRotation();
        if (frame == 160) {  // 2.5 s: 450 degrees in, a quarter turn past the second half turn
            EXPECT_NEAR(turned, 450.f, 1e-2f);
            EXPECT_TRUE(SameRotation(transform.localRotation(), Euler({0.f, 0.f, 90.f})));
        }
    }
    EXPECT_NEAR(turned, 720.f, 1e-2f);
}

TEST_F(TweenTransform, YoyoRotationSwingsBackToTheStart) {
    transform.SetLocalEulerAngles({0.f, 30.f, 0.f});
    const Quat start = transform.localRotation();
    DoLocalRotate(transform, {0.f, 120.f, 0.f}, 0.5f).SetLoops(2, LoopType::Yoyo);
    Run(0.5f);
    // The end of the first leg is also the start of the way back, so both readings agree on 120
    // degrees here. The second leg must then reach the 30 degree start, not zero.
    EXPECT_TRUE(SameRotation(transform.localRotation(), Euler({0.f, 120.f, 0.f})));
    Run(0.5f);
    EXPECT_TRUE(SameRotation(transform.localRotation(), start));
}

// --- shakes -------------------------------------------------------------------------------

using TweenShake = TweenFixture;

// Signed roll in degrees of a rotation made only about z.
float Roll(const Transform& t) {
    // Measuring from 0 gives a signed angle, so a z of 340 degrees counts as -20. The swing test
    // relies on that sign to see a reversal.
    return DeltaAngle(0.f, t.localEulerAngles().z);
}

TEST_F(TweenShake, SwingsVibratoTimesASecondAndComesBackToRest) {
    // One axis and no randomness: the swings alternate at full strength.
    DoShakeRotation(transform, 1.f, {0.f, 0.f, 20.f}, 8, 0.f, false);
    float previous = 0.f;
    for (int k = 1; k <= 7; ++k) {
        Run(0.125f);
        const float roll = Roll(transform);
        EXPECT_NEAR(std::abs(roll), 20.f, 1e-3f) << "swing " << k;
        // The first swing has nothing to compare with, since previous is still 0 and the product
        // could not be negative.
        if (k > 1) {
            EXPECT_LT(roll * previous, 0.f) << "swing " << k << " did not reverse";
        }
        previous = roll;
        // Only z moves: forward stays forward.
        EXPECT_TRUE(Vec3Near(transform.forward(), kVec3Forward));
    }
    Run(0.125f);
    EXPECT_TRUE(SameRotation(transform.localRotation(), kQuatIdentity));
}

TEST_F(TweenShake, OffsetsTheStartRotationFadesAndReturnsEveryLoop) {
    transform.SetLocalEulerAngles({10.f, 40.f, 0.f});
    const Quat rest = transform.localRotation();
    const Tween shake =
        DoShakeRotation(transform, 1.f, {15.f, 15.f, 15.f}, 20, 90.f, true).SetLoops(2);
    float firstQuarter = 0.f, lastEighth = 0.f;
    for (int frame = 1; frame <= 64; ++frame) {
        world.Step(test::kTweenFrame);
        // The angle to the rest pose measures the whole offset whatever its axis, so the random
        // directions do not matter to the checks.
        const float angle = Angle(rest, transform.localRotation());
        // Never further than all three axes at full strength.
        EXPECT_LE(angle, std::sqrt(3.f) * 15.f + 1e-2f);
        // Frames 1 to 16 are the first quarter second and 57 to 64 the last eighth of the loop.
        // Comparing the peaks of the two windows shows the fade without depending on single random
        // swings.
        if (frame <= 16) firstQuarter = std::max(firstQuarter, angle);
        if (frame > 56) lastEighth = std::max(lastEighth, angle);
    }
    EXPECT_GT(firstQuarter, 5.f);
    EXPECT_LT(lastEighth, firstQuarter * 0.5f);
    // The end of the first loop is the rest pose; the second loop shakes again.
    EXPECT_TRUE(SameRotation(transform.localRotation(), rest));
    Run(0.25f);
    EXPECT_GT(Angle(rest, transform.localRotation()), 1.f);
    Run(0.75f);
    EXPECT_TRUE(SameRotation(transform.localRotation(), rest));
    EXPECT_FALSE(shake.IsActive());
}

// Each call builds its own world from the seed, so nothing random carries over between runs. The
// 32 frames of 1/64 s cover the whole 0.5 s shake, and the rotations are returned by value since
// the world ends with the call.
std::vector<Quat> ShakeRun(uint64_t seed) {
    WorldOptions options;
    options.seed = seed;
    World w(options);
    auto& o = w.CreateObject("shaken");
    DoShakeRotation(o.transform(), 0.5f, {30.f, 10.f, 5.f}, 12, 60.f, true);
    std::vector<Quat> out;
    for (int i = 0; i < 32; ++i) {
        w.Step(test::kTweenFrame);
        out.push_back(o.transform().localRotation());
    }
    return out;
}

TEST(TweenShakeSeed, SameSeedReplaysTheSameShakeOtherSeedsDiffer) {
    const auto a = ShakeRun(7);
    const auto b = ShakeRun(7);
    const auto c = ShakeRun(8);
    ASSERT_EQ(a.size(), b.size());
    float differs = 0.f;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i], b[i]) << "frame " << i;
        // Shakes from different seeds may meet on some frames, as they do at rest on the last one,
        // so only the largest gap has to exceed a degree. Equal seeds must match exactly on every
        // frame.
        differs = std::max(differs, Angle(a[i], c[i]));
    }
    EXPECT_GT(differs, 1.f);
}

}  // namespace
}  // namespace engine
