// The cost of one physics step on a road: thousands of still trigger balls in
// three lanes and one kinematic body rolling through them at the game's top
// speed while it steers. Compared against testing every pair, and against the
// whole frame loop, which also walks every collider's behaviour hooks.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace {

using engine::Vec3;

constexpr float kStep = 0.02f;
constexpr float kSpeed = 96.f;
constexpr float kRoadLength = 5000.f;

struct Road {
    engine::World world;
    engine::SceneObject* body = nullptr;
    float z = 0.f;
    float t = 0.f;

    explicit Road(int colliders) {
        // Three lanes; rows spread over the whole road.
        const int rows = (colliders + 2) / 3;
        const float spacing = kRoadLength / float(rows);
        for (int i = 0; i < colliders; ++i) {
            auto& ball = world.CreateObject("ball");
            ball.transform().SetPosition({float(i % 3 - 1) * 2.f, 0.5f, float(i / 3) * spacing});
            ball.AddComponent<engine::SphereCollider>().SetRadius(0.3f);
        }
        body = &world.CreateObject("player");
        body->AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        body->AddComponent<engine::Rigidbody>().isKinematic = true;
    }

    // One step of rolling forward and weaving between the lanes; back to the start
    // (a placement, not swept) at the end of the road.
    void Advance() {
        t += kStep;
        z += kSpeed * kStep;
        if (z > kRoadLength) z = 0.f;
        body->transform().SetPosition({2.5f * std::sin(t * 3.f), 0.5f, z});
    }
};

void RunSteps(benchmark::State& state, bool broadphase) {
    Road road(int(state.range(0)));
    auto& physics = road.world.Service<engine::PhysicsWorld>();
    physics.SetBroadphaseEnabled(broadphase);
    physics.PhysicsStep(kStep);  // first step: sorts everything once
    size_t contacts = 0;
    size_t tested = 0;
    for (auto _ : state) {
        road.Advance();
        physics.PhysicsStep(kStep);
        contacts += physics.lastStep().contactsBegun;
        tested += physics.lastStep().testedPairs;
    }
    state.counters["colliders"] = double(physics.lastStep().colliders);
    state.counters["contacts/step"] = double(contacts) / double(state.iterations());
    state.counters["shapeTests/step"] = double(tested) / double(state.iterations());
    state.counters["fullSorts"] = double(physics.broadphaseFullSorts());
}

void BM_PhysicsStepSortAndSweep(benchmark::State& state) {
    RunSteps(state, true);
}
BENCHMARK(BM_PhysicsStepSortAndSweep)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepEveryPair(benchmark::State& state) {
    RunSteps(state, false);
}
BENCHMARK(BM_PhysicsStepEveryPair)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The same road through World::Step at 60 frames a second (0.833 physics steps a
// frame), for the share the frame loop itself adds.
void BM_WorldFrameOnRoad(benchmark::State& state) {
    Road road(int(state.range(0)));
    road.world.Step();
    for (auto _ : state) {
        road.Advance();
        road.world.Step();
    }
    state.counters["colliders"] = double(state.range(0));
}
BENCHMARK(BM_WorldFrameOnRoad)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
