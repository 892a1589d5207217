// The narrowphase on its own: plain overlaps, oriented boxes and swept motion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/quaternion.h"
#include "engine/physics/shape_overlap.h"

namespace engine {
namespace {

WorldShape Ball(Vec3 c, float r) {
    return WorldShape::Sphere(c, r);
}
WorldShape Box(Vec3 c, Vec3 size, Vec3 euler = Vec3(0.f)) {
    return WorldShape::Box(c, Euler(euler), size * 0.5f);
}

struct Case {
    const char* what;
    WorldShape a;
    WorldShape b;
    Vec3 motionOfA;
    bool touch;
};

TEST(PhysicsShapes, TouchOrNot) {
    const Vec3 still{0.f};
    const Case cases[] = {
        // Spheres
        {"spheres overlapping", Ball({0, 0, 0}, 0.5f), Ball({0.7f, 0, 0}, 0.3f), still, true},
        {"spheres just touching", Ball({0, 0, 0}, 0.5f), Ball({0.75f, 0, 0}, 0.25f), still, true},
        {"spheres apart", Ball({0, 0, 0}, 0.5f), Ball({0.81f, 0, 0}, 0.3f), still, false},
        {"sphere inside sphere", Ball({0, 0, 0}, 2.f), Ball({0.1f, 0, 0}, 0.1f), still, true},
        // Sphere and axis-aligned box: faces, and the rounded corner that an
        // expanded box would wrongly count.
        {"sphere on a face", Ball({0, 0, 0.9f}, 0.5f), Box({0, 0, 0}, {1, 1, 1}), still, true},
        {"sphere off a face", Ball({0, 0, 1.01f}, 0.5f), Box({0, 0, 0}, {1, 1, 1}), still, false},
        {"sphere near a corner, outside", Ball({0.9f, 0.9f, 0.9f}, 0.6f), Box({0, 0, 0}, {1, 1, 1}),
         still, false},
        {"sphere near a corner, touching", Ball({0.8f, 0.8f, 0.8f}, 0.6f),
         Box({0, 0, 0}, {1, 1, 1}), still, true},
        {"box around a sphere", Box({0, 0, 0}, {10, 10, 10}), Ball({1, 2, 3}, 0.1f), still, true},
        // A box turned 45 degrees about up: its axis-aligned bounds reach x = 0.707,
        // its corner along x does too, but along the diagonal it is only 0.5 deep.
        {"turned box, sphere at its corner", Ball({1.1f, 0, 0}, 0.45f),
         Box({0, 0, 0}, {1, 1, 1}, {0, 45, 0}), still, true},
        {"turned box, sphere in the bounds but off the face", Ball({0.62f, 0, 0.62f}, 0.2f),
         Box({0, 0, 0}, {1, 1, 1}, {0, 45, 0}), still, false},
        {"turned box, sphere on the face", Ball({0.45f, 0, 0.45f}, 0.2f),
         Box({0, 0, 0}, {1, 1, 1}, {0, 45, 0}), still, true},
        // Box and box: separated only along an edge-cross axis or a turned face.
        {"boxes overlapping", Box({0, 0, 0}, {1, 1, 1}), Box({0.9f, 0, 0}, {1, 1, 1}), still, true},
        {"boxes apart", Box({0, 0, 0}, {1, 1, 1}), Box({1.1f, 0, 0}, {1, 1, 1}), still, false},
        {"turned box clears a corner", Box({0, 0, 0}, {1, 1, 1}, {0, 45, 0}),
         Box({0.95f, 0, 0.95f}, {1, 1, 1}), still, false},
        {"turned box reaches a corner", Box({0, 0, 0}, {1, 1, 1}, {0, 45, 0}),
         Box({0.75f, 0, 0.75f}, {1, 1, 1}), still, true},
        {"edge against edge, apart", Box({0, 0, 0}, {1, 1, 1}, {45, 0, 0}),
         Box({0, 1.45f, 0}, {1, 1, 1}, {0, 0, 45}), still, false},
        {"edge against edge, crossing", Box({0, 0, 0}, {1, 1, 1}, {45, 0, 0}),
         Box({0, 1.35f, 0}, {1, 1, 1}, {0, 0, 45}), still, true},
        // Sweeps: the segment travelled this step, ending where A stands.
        {"ball swept through a small ball",
         Ball({0, 0, 1.92f}, 0.5f),
         Ball({0, 0, 0.96f}, 0.3f),
         {0, 0, 1.92f},
         true},
        {"same ball, not swept", Ball({0, 0, 1.92f}, 0.5f), Ball({0, 0, 0.96f}, 0.3f), still,
         false},
        {"ball swept past a small ball",
         Ball({0.9f, 0, 1.92f}, 0.5f),
         Ball({0, 0, 0.96f}, 0.3f),
         {0, 0, 1.92f},
         false},
        {"ball swept through a thin plank",
         Ball({0, 0, 1.92f}, 0.5f),
         Box({0, 0, 0.96f}, {3, 1, 0.1f}),
         {0, 0, 1.92f},
         true},
        {"plank swept over a still ball",
         Box({0, 0, 0.96f}, {3, 1, 0.1f}),
         Ball({0, 0, 1.92f}, 0.5f),
         {0, 0, -1.92f},
         true},
        // Through the box grown by the radius, but past the rounded corner.
        {"ball swept diagonally past a box corner",
         Ball({2.5f, 0, 0}, 0.3f),
         Box({0, 0, 0}, {2, 2, 2}),
         {2.5f, 0, -2.5f},
         false},
        {"ball swept diagonally across a box corner",
         Ball({2.3f, 0, 0}, 0.3f),
         Box({0, 0, 0}, {2, 2, 2}),
         {2.3f, 0, -2.3f},
         true},
        {"box swept through a thin box",
         Box({0, 0, 2}, {1, 1, 1}),
         Box({0, 0, 0}, {4, 4, 0.1f}),
         {0, 0, 4},
         true},
        {"box swept beside a thin box",
         Box({3, 0, 2}, {1, 1, 1}),
         Box({0, 0, 0}, {4, 4, 0.1f}),
         {0, 0, 4},
         false},
        {"box swept that stops short",
         Box({0, 0, -0.7f}, {1, 1, 1}),
         Box({0, 0, 0}, {4, 4, 0.1f}),
         {0, 0, 4},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShapesTouch(c.a, c.b, c.motionOfA), c.touch);
        // The same question asked from the other side.
        EXPECT_EQ(ShapesTouch(c.b, c.a, -c.motionOfA), c.touch);
    }
}

// The exact segment-to-box distance against a dense sampling of the segment: it
// must never be above any sampled point's distance, nor far below the best one.
TEST(PhysicsShapes, SegmentToBoxDistanceIsTheTrueMinimum) {
    auto pointToBox = [](Vec3 p, const WorldShape& box) {
        float d2 = 0.f;
        for (int i = 0; i < 3; ++i) {
            const float v = glm::dot(p - box.center, box.axes[i]);
            const float out = std::max(std::abs(v) - box.halfExtents[i], 0.f);
            d2 += out * out;
        }
        return d2;
    };
    uint32_t state = 12345u;
    auto rnd = [&](float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(state >> 8) / float(1u << 24);
    };
    for (int trial = 0; trial < 300; ++trial) {
        const WorldShape box = WorldShape::Box({rnd(-1, 1), rnd(-1, 1), rnd(-1, 1)},
                                               Euler({rnd(0, 360), rnd(0, 360), rnd(0, 360)}),
                                               {rnd(0.05f, 2), rnd(0.05f, 2), rnd(0.05f, 2)});
        const Vec3 from{rnd(-4, 4), rnd(-4, 4), rnd(-4, 4)};
        const Vec3 to = trial % 10 == 0 ? from : Vec3{rnd(-4, 4), rnd(-4, 4), rnd(-4, 4)};
        float sampled = std::numeric_limits<float>::infinity();
        for (int k = 0; k <= 2000; ++k)
            sampled = std::min(sampled, pointToBox(from + (to - from) * (k / 2000.f), box));
        const float exact = SegmentBoxDistanceSquared(from, to, box);
        SCOPED_TRACE(trial);
        EXPECT_LE(std::sqrt(exact), std::sqrt(sampled) + 1e-4f);
        EXPECT_GE(std::sqrt(exact), std::sqrt(sampled) - 5e-3f);
    }
}

}  // namespace
}  // namespace engine
