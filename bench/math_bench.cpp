// Per-call cost of the math the game runs every frame or physics step: the follower
// slerps, the camera shake's noise, trail gradients and Euler read-backs.
#include "engine/math/gradient.h"
#include "engine/math/perlin.h"
#include "engine/math/quaternion.h"
#include "engine/math/slerp.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

void BM_SlerpTurning(benchmark::State& state) {
    // The vectors differ in length and lie 135 degrees apart, so each call has both a real turn
    // and a change of length to work out.
    Vec3 a(-1, 0.5f, 0);
    const Vec3 b(1.5f, 0.5f, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Slerp(a, b, 0.4f));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SlerpTurning);

// Both vectors point the same way, so the angle between them is zero and the usual slerp formula
// would divide by a zero sine.
void BM_SlerpParallel(benchmark::State& state) {
    const Vec3 a(0, 0, 100);
    const Vec3 b(0, 0, 100.3f);
    for (auto _ : state) benchmark::DoNotOptimize(Slerp(a, b, 0.8f));
}
BENCHMARK(BM_SlerpParallel);

void BM_PerlinNoise(benchmark::State& state) {
    float x = 0.1f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PerlinNoise(x, 7.3f));
        // Moves on each call, crossing one unit in about 77 calls.
        x += 0.013f;
    }
}
BENCHMARK(BM_PerlinNoise);

void BM_GradientEvaluate(benchmark::State& state) {
    std::vector<GradientColorKey> colours;
    std::vector<GradientAlphaKey> alphas;
    for (int i = 0; i < Gradient::kMaxKeys; ++i) {
        // Dividing by one less than the key count puts the last key at 1.
        const float t = static_cast<float>(i) / (Gradient::kMaxKeys - 1);
        colours.push_back({Color{t, 1 - t, 0.5f, 1}, t});
        alphas.push_back({1 - t, t});
    }
    const Gradient gradient(colours, alphas);
    float t = 0.f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gradient.Evaluate(t));
        // Resets after passing 1, so each sweep also samples once beyond the last key.
        t = t > 1.f ? 0.f : t + 0.0007f;
    }
}
BENCHMARK(BM_GradientEvaluate);

void BM_EulerRoundTrip(benchmark::State& state) {
    Vec3 e(12, 34, 56);
    for (auto _ : state) {
        // Each result feeds the next call, so the calls form a chain.
        e = ToEuler(Euler(e));
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_EulerRoundTrip);

}  // namespace

BENCHMARK_MAIN();
