// What a spawn costs the road: taking a copy of a template (a few children and a
// behaviour) from the pool and giving it back, against building and destroying it
// each time, and the two core calls the pool leans on (SetParent, SetActive).
//
// Every benchmark reports `allocs/op`: heap allocations per iteration in steady
// state, counted by the global operator new of this binary (only between the
// start and the end of the timed loop). The pool's promise is 0 for a pair.
//
// The `others` argument is how many other live behaviours the world holds: it shows
// what a give-back costs in a full scene rather than in an empty world.
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "counting_allocator.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/pool/object_pool.h"

namespace {

using engine::Quat;
using engine::SceneObject;
using engine::TemplatePtr;
using engine::Vec3;

// A coin's kind of behaviour: it spins every frame.
class Spin : public engine::Behaviour {
  public:
    float degreesPerSecond = 90.f;

  protected:
    void OnFrame() override { transform().Rotate({0.f, degreesPerSecond * 0.016f, 0.f}); }
};

class Idle : public engine::Behaviour {};

TemplatePtr MakeCoinTemplate() {
    auto t = std::make_shared<engine::Template>();
    t->name = "Coin";
    t->build = [](SceneObject& root) {
        root.tag = "DisSpawnable";
        root.AddComponent<Spin>();
        root.CreateChild("Mesh");
        root.CreateChild("Trigger");
        root.CreateChild("Glow").CreateChild("Sparkle");
    };
    return t;
}

// A world with `others` live behaviours besides the pooled copies, and the road.
struct Scene {
    explicit Scene(int others) {
        for (int i = 0; i < others; ++i) world.CreateObject("Scenery").AddComponent<Idle>();
        road = &world.CreateObject("Road");
    }
    engine::World world;
    engine::ObjectPool& pool = world.Service<engine::ObjectPool>();
    TemplatePtr coin = MakeCoinTemplate();
    SceneObject* road = nullptr;
};

// Runs `op` a few times to warm up (vectors reach their working capacity), then
// measures it, counting allocations in the loop.
template <class Op>
void Measure(benchmark::State& state, Op op) {
    for (int64_t i = 0; i < 4; ++i) op(-i);
    const int64_t before = bench_alloc::Count();
    int64_t i = 0;
    for (auto _ : state) op(++i);
    const int64_t allocations = bench_alloc::Count() - before;
    state.counters["allocs/op"] =
        benchmark::Counter(double(allocations) / double(std::max<int64_t>(1, state.iterations())));
    state.SetItemsProcessed(state.iterations());
}

Vec3 Spot(int64_t i) {
    return Vec3(float(i % 5) - 2.f, 0.f, float(i % 97));
}  // i may be < 0

void BM_PoolTakeGiveBackUnderParent(benchmark::State& state) {
    Scene s(int(state.range(0)));
    const Quat rotation = engine::Euler({0.f, 45.f, 0.f});
    Measure(state, [&](int64_t i) {
        SceneObject& o = s.pool.Take(s.coin, Spot(i), rotation, s.road);
        s.pool.GiveBack(o);
    });
}
BENCHMARK(BM_PoolTakeGiveBackUnderParent)->ArgName("others")->Arg(0)->Arg(1000);

void BM_PoolTakeGiveBackNoParent(benchmark::State& state) {
    Scene s(int(state.range(0)));
    const Quat rotation = engine::Euler({0.f, 45.f, 0.f});
    Measure(state, [&](int64_t i) {
        SceneObject& o = s.pool.Take(s.coin, Spot(i), rotation);
        s.pool.GiveBack(o);
    });
}
BENCHMARK(BM_PoolTakeGiveBackNoParent)->ArgName("others")->Arg(0)->Arg(1000);

// The road's steady state: 64 coins out, the oldest goes back as a new one comes.
void BM_PoolRollingWindowOf64(benchmark::State& state) {
    Scene s(0);
    std::vector<SceneObject*> out;
    for (int i = 0; i < 64; ++i)
        out.push_back(&s.pool.Take(s.coin, Spot(i), Quat(1, 0, 0, 0), s.road));
    size_t oldest = 0;
    Measure(state, [&](int64_t i) {
        s.pool.GiveBack(*out[oldest]);
        out[oldest] = &s.pool.Take(s.coin, Spot(i), Quat(1, 0, 0, 0), s.road);
        oldest = (oldest + 1) % out.size();
    });
}
BENCHMARK(BM_PoolRollingWindowOf64);

// A capped template: every take recycles the oldest live copy.
void BM_PoolTakeAtCapacity(benchmark::State& state) {
    Scene s(0);
    s.pool.SetCapacity(s.coin, 16);
    for (int i = 0; i < 16; ++i) s.pool.Take(s.coin, Spot(i), Quat(1, 0, 0, 0), s.road);
    Measure(state, [&](int64_t i) {
        benchmark::DoNotOptimize(&s.pool.Take(s.coin, Spot(i), Quat(1, 0, 0, 0), s.road));
    });
}
BENCHMARK(BM_PoolTakeAtCapacity);

// What the pool saves: building the copy and destroying it every time.
void BM_InstantiateDestroyImmediate(benchmark::State& state) {
    Scene s(0);
    Measure(state, [&](int64_t i) {
        SceneObject& o = s.world.Instantiate(*s.coin, s.road, Spot(i), Quat(1, 0, 0, 0));
        s.world.DestroyImmediate(o);
    });
}
BENCHMARK(BM_InstantiateDestroyImmediate);

// The core calls inside a pair, alone.
void BM_CoreSetActiveOffOn(benchmark::State& state) {
    Scene s(int(state.range(0)));
    SceneObject& o = s.world.Instantiate(*s.coin, s.road);
    Measure(state, [&](int64_t) {
        o.SetActive(false);
        o.SetActive(true);
    });
}
BENCHMARK(BM_CoreSetActiveOffOn)->ArgName("others")->Arg(0)->Arg(1000);

void BM_CoreSetParentThereAndBack(benchmark::State& state) {
    Scene s(0);
    SceneObject& holder = s.world.CreateObject("Holder");
    SceneObject& o = s.world.Instantiate(*s.coin, s.road);
    o.SetActive(false);
    Measure(state, [&](int64_t) {
        o.SetParent(&holder, false);
        o.SetParent(s.road, false);
    });
}
BENCHMARK(BM_CoreSetParentThereAndBack);

}  // namespace

BENCHMARK_MAIN();
