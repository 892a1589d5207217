// Frame-loop cost: a world with many behaviours whose frame hooks do nothing,
// and the cost of starting short timed sequences.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

struct Empty : engine::Behaviour {
    void OnFrame() override {}
};

struct Starter : engine::Behaviour {
    engine::Task Blink() { co_await engine::NextFrame(); }
};

void BM_FrameWithEmptyBehaviours(benchmark::State& state) {
    engine::World world;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) world.CreateObject("o").AddComponent<Empty>();
    world.Step();
    for (auto _ : state) world.Step();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithEmptyBehaviours)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_StartSequence(benchmark::State& state) {
    engine::World world;
    auto& s = world.CreateObject("s").AddComponent<Starter>();
    world.Step();
    for (auto _ : state) {
        s.StartSequence(s.Blink());
        world.Step();
    }
}
BENCHMARK(BM_StartSequence)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
