// The trail's points: spacing, expiry, the head, and switching it on and off.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/render/trail_renderer.h"
#include "render_test_kit.h"

namespace engine {
namespace {

using test::kRenderFrame;

// Moves an object a fixed distance per frame and checks which points its trail holds and what
// ribbon they give. Each frame moves first and steps the world second, so a recorded point lies
// where the object stands after that frame's move. Frame n therefore leaves its point at n times
// the step length. The lifetime of 0.25 s is exactly 16 frames of 1/64 s, which lets the tests
// count points by frame.
class RenderTrail : public ::testing::Test {
  protected:
    RenderTrail() {
        trail.time = 0.25f;  // 16 frames
        trail.minVertexDistance = 0.1f;
    }
    // Moves the object by `step` along z every frame.
    void Roll(int frames, float step) {
        for (int i = 0; i < frames; ++i) {
            object.transform().Translate({0.f, 0.f, step}, Space::World);
            world.Step(kRenderFrame);
        }
    }

    World world;
    SceneObject& object = world.CreateObject("trail");
    TrailRenderer& trail = object.AddComponent<TrailRenderer>();
};

TEST_F(RenderTrail, PointsAreAtLeastMinVertexDistanceApart) {
    // The point of frame 1 is 0.08 away by frame 3, too near, and 0.12 away by frame 4. Twelve
    // frames are too few for a point to expire.
    Roll(12, 0.04f);  // a point every third frame
    ASSERT_GE(trail.pointCount(), 2);
    for (int i = 1; i < trail.pointCount(); ++i)
        EXPECT_GE(Distance(trail.PointPosition(i - 1), trail.PointPosition(i)),
                  trail.minVertexDistance - 1e-5f);
    EXPECT_EQ(trail.pointCount(), 4) << "frames 1, 4, 7 and 10";
}

TEST_F(RenderTrail, PointsExpireAfterTheirTime) {
    Roll(40, 0.2f);
    // A point is gone once its age reaches 16 frames, so ages 0 to 15 remain.
    EXPECT_EQ(trail.pointCount(), 16) << "one per frame, each living 16 frames";
    for (int i = 0; i < trail.pointCount(); ++i) EXPECT_LT(trail.PointAge(i), trail.time);
    EXPECT_GT(trail.PointAge(0), trail.PointAge(trail.pointCount() - 1)) << "oldest first";

    trail.emitting = false;
    // The newest point was recorded in the last emitting frame, so it reaches age 15 here and
    // expires one frame later.
    Roll(15, 0.2f);
    EXPECT_EQ(trail.pointCount(), 1);
    Roll(1, 0.2f);
    EXPECT_EQ(trail.pointCount(), 0);
}

TEST_F(RenderTrail, TheRibbonEndsAtTheObjectWithWidthAndColourByAge) {
    trail.startWidth = 1.f;
    trail.endWidth = 0.f;
    trail.colorGradient = Gradient({{Color::Red(), 0.f}, {Color::Blue(), 1.f}}, {});
    Roll(8, 0.2f);
    object.transform().Translate({0.f, 0.f, 0.05f}, Space::World);  // moved, not yet recorded

    std::vector<TrailVertex> v;
    // Eight recorded points plus the head, which is read from the object's current position
    // without a step.
    ASSERT_EQ(trail.AppendVertices(v), 9);
    EXPECT_EQ(v.back().position, object.transform().position());
    EXPECT_EQ(v.back().width, 1.f);
    EXPECT_EQ(v.back().color, Color::Red());
    const TrailVertex& oldest = v.front();
    EXPECT_NEAR(oldest.age, 7.f * kRenderFrame, 1e-6f);
    // The oldest point is from frame 1 and 7 frames old at frame 8, so its width is 1 - 7/16 =
    // 0.5625.
    EXPECT_NEAR(oldest.width, 1.f - 7.f / 16.f, 1e-5f);
    EXPECT_TRUE(NearlyEqual(oldest.color, Lerp(Color::Red(), Color::Blue(), 7.f / 16.f)));
}

TEST_F(RenderTrail, ASwitchedOffTrailRecordsNothingAndRestartsWhereTheObjectIs) {
    trail.SetEnabled(false);
    Roll(10, 0.2f);
    EXPECT_EQ(trail.pointCount(), 0);
    trail.SetEnabled(true);
    Roll(1, 0.2f);
    ASSERT_EQ(trail.pointCount(), 1);
    EXPECT_EQ(trail.PointPosition(0), object.transform().position())
        << "no streak from where it started";
}

TEST_F(RenderTrail, AFullRingDropsItsOldestPoint) {
    trail.maxPoints = 4;
    Roll(10, 0.2f);
    ASSERT_EQ(trail.pointCount(), 4);
    // Ten frames are under the lifetime, so only the limit of 4 removes points, leaving frames 7
    // to 10.
    EXPECT_NEAR(trail.PointPosition(0).z, 7 * 0.2f, 1e-4f);
    EXPECT_NEAR(trail.PointPosition(3).z, 10 * 0.2f, 1e-4f);
}

TEST_F(RenderTrail, ClearForgetsEveryPoint) {
    Roll(5, 0.2f);
    trail.Clear();
    EXPECT_EQ(trail.pointCount(), 0);
    std::vector<TrailVertex> v;
    EXPECT_EQ(trail.AppendVertices(v), 0) << "the head alone draws nothing";
}

}  // namespace
}  // namespace engine
