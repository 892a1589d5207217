// Tween costs as a busy scene meets them: a frame that moves 10,000 running
// tweens (transform moves and generic float tweens, mixed), and the heap
// traffic of making and completing a tween once the pool is warm.
//
// Heap allocations are counted by replacing the global operator new in this
// binary; "allocs" counters are per iteration of the measured loop.
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "counting_allocator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tweens;
using engine::Vec3;

// range(0): tweens; range(1): percent of them that move transforms (the rest
// tween floats through a getter and a setter).
void BM_TweenFrame(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    engine::World world;
    const int count = int(state.range(0));
    const int moves = count * int(state.range(1)) / 100;
    std::vector<float> values(size_t(count - moves), 0.f);
    for (int i = 0; i < moves; ++i) {
        auto& o = world.CreateObject("mover");
        // Endless, and of different lengths, so every tween is mid-flight every frame.
        engine::DoMove(o.transform(), Vec3(float(i % 7), 1.f, float(i % 13)),
                       0.5f + 0.001f * float(i % 500))
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease(i % engine::kEaseCount));
    }
    for (size_t i = 0; i < values.size(); ++i) {
        float* v = &values[i];
        Tweens::To(
            nullptr, [v] { return *v; }, [v](float x) { *v = x; }, 1.f,
            0.5f + 0.001f * float(i % 500))
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease(int(i) % engine::kEaseCount));
    }
    world.Step();
    if (world.Service<Tweens>().activeCount() != count) state.SkipWithError("tweens ended early");
    const int64_t before = bench_alloc::Count();
    for (auto _ : state) world.Step();
    state.counters["allocs"] = benchmark::Counter(double(bench_alloc::Count() - before),
                                                  benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenFrame)
    ->ArgNames({"tweens", "pct_moves"})
    ->Args({10000, 50})
    ->Args({10000, 100})
    ->Args({10000, 0})
    ->Unit(benchmark::kMicrosecond);

// The frame with no tweens, for scale (and to show the world itself makes no
// heap traffic in a frame).
void BM_EmptyFrame(benchmark::State& state) {
    engine::World world;
    world.Step();
    const int64_t before = bench_alloc::Count();
    for (auto _ : state) world.Step();
    state.counters["allocs"] = benchmark::Counter(double(bench_alloc::Count() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// Make a built-in transform tween, complete it, and let the frame recycle its
// slot: the whole life of a pooled tween, once the pool is warm.
void BM_TransformTweenLife(benchmark::State& state) {
    engine::World world;
    auto& o = world.CreateObject("mover");
    int completed = 0;
    for (int i = 0; i < 16; ++i) {  // warm the pool and the lists
        engine::DoMove(o.transform(), Vec3(1.f), 1.f).SetEase(Ease::OutBack).Complete();
        world.Step();
    }
    const int64_t before = bench_alloc::Count();
    for (auto _ : state) {
        engine::Tween t = engine::DoMove(o.transform(), Vec3(float(completed & 7)), 1.f)
                              .SetEase(Ease::OutBack)
                              .SetLoops(2, LoopType::Yoyo);
        t.Complete();
        world.Step();
        ++completed;
    }
    state.counters["allocs"] = benchmark::Counter(double(bench_alloc::Count() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TransformTweenLife)->Unit(benchmark::kMicrosecond);

// The same with a generic float tween: its getter and setter are std::functions,
// so a capture larger than the small buffer costs heap.
void BM_GenericTweenLife(benchmark::State& state) {
    engine::World world;
    float value = 0.f;
    float* v = &value;
    for (int i = 0; i < 16; ++i) {
        Tweens::To(
            nullptr, [v] { return *v; }, [v](float x) { *v = x; }, 1.f, 1.f)
            .Complete();
        world.Step();
    }
    const int64_t before = bench_alloc::Count();
    for (auto _ : state) {
        Tweens::To(
            nullptr, [v] { return *v; }, [v](float x) { *v = x; }, 1.f, 1.f)
            .Complete();
        world.Step();
    }
    state.counters["allocs"] = benchmark::Counter(double(bench_alloc::Count() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GenericTweenLife)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
