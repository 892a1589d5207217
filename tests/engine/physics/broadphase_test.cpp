// The sort-and-sweep broadphase must find exactly the contacts that testing
// every pair finds.
#include <gtest/gtest.h>

#include "contact_test_kit.h"
#include "engine/core/random.h"

namespace engine {
namespace {

using testkit::ContactScene;
using testkit::Journal;
using testkit::Mover;

// The same seeded scene in two worlds: spheres and turned boxes spread mostly
// along x (so the broadphase has to change its sort axis from z), a few bodies
// and a few bare colliders on the move, some fast, some teleported now and then.
Journal RunRandomScene(bool broadphase, int* axisSeen) {
    ContactScene s;
    s.physics().SetBroadphaseEnabled(broadphase);
    RandomSource random(77);
    auto pick = [&](float lo, float hi) { return random.Range(lo, hi); };
    for (int i = 0; i < 400; ++i) {
        const Vec3 at{pick(-300, 300), pick(-2, 2), pick(0, 60)};
        const std::string name = "s" + std::to_string(i);
        SceneObject& o = i % 3 == 0 ? s.Box(name, at, {pick(0.1f, 3), pick(0.1f, 2), pick(0.1f, 3)},
                                            {pick(0, 90), pick(0, 360), 0})
                                    : s.Ball(name, at, pick(0.1f, 1.5f));
        if (i % 7 == 0) o.transform().SetLocalScale({pick(0.5f, 2), pick(0.5f, 2), pick(0.5f, 2)});
        if (i % 50 == 0) o.AddComponent<Mover>().velocity = {pick(-40, 40), 0, pick(-40, 40)};
    }
    std::vector<SceneObject*> bodies;
    for (int i = 0; i < 6; ++i) {
        SceneObject& b =
            i % 2
                ? s.Box("body" + std::to_string(i), {pick(-300, 300), 0, pick(0, 60)}, {1, 1, 1},
                        {0, pick(0, 90), 0}, true)
                : s.Ball("body" + std::to_string(i), {pick(-300, 300), 0, pick(0, 60)}, 0.5f, true);
        b.AddComponent<Mover>().velocity = {pick(-150, 150), 0, pick(-30, 30)};
        bodies.push_back(&b);
    }
    for (int step = 0; step < 250; ++step) {
        if (step % 40 == 39)
            for (SceneObject* b : bodies)
                b->transform().SetPosition({pick(-300, 300), 0, pick(0, 60)});
        s.Steps(1);
    }
    *axisSeen = s.physics().lastStep().axis;
    return s.Take();
}

TEST(PhysicsBroadphase, FindsWhatTestingEveryPairFinds) {
    int sortedAxis = -1;
    int naiveAxis = -1;
    const Journal sorted = RunRandomScene(true, &sortedAxis);
    const Journal everyPair = RunRandomScene(false, &naiveAxis);
    EXPECT_GT(sorted.size(), 40u) << "the scene should make plenty of contacts";
    EXPECT_EQ(sorted, everyPair);
    EXPECT_EQ(sortedAxis, 0) << "centres spread along x: the sweep should sort along x";
}

}  // namespace
}  // namespace engine
