// Whole runs of a play scene, headless, from the first tap to the win: every
// level the game ships (in song-list order; the first is the hand-made test
// level), steered by the chart autopilot as a finger would, and two long
// generated levels (300 ball groups 8 units apart, and 3,000 groups 1 unit
// apart, with a colour plane every 40 groups), where the ball rolls straight
// down the middle: the generator always puts the player's colour there, so
// the run plays to the finish with a hit on every group.
//
// Frames are 1/60 s with physics at 50 steps a second; nothing is drawn.
// Counters:
//   ms/sim-min       wall time per minute of game time, tap to win
//   allocs/frame     heap allocations per frame in steady state (from 15 s
//                    after the tap to the finish), counted by this binary's
//                    global operator new
//   alloc-frames %   share of steady-state frames that allocated at all
//   max-allocs       the most allocations one steady-state frame made
//   build-ms         building and loading the scene
//   sim-s, won       game time from tap to win, and whether it was won
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "counting_allocator.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/run/drag_player.h"
#include "game/run/game_manager.h"
#include "game/run/in_game_ui.h"
#include "game/scenes/chart.h"
#include "game/scenes/chart_autopilot.h"
#include "game/scenes/chart_generator.h"
#include "game/scenes/play_scene.h"
#include "game/scenes/run_services.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSteadyAfter = 15.0;
// Longer than any level here at its song's speed.
constexpr double kGiveUpAfter = 400.0;

struct RunResult {
    double buildMs = 0.0;
    double wallMs = 0.0;
    double simSeconds = 0.0;
    int64_t steadyFrames = 0;
    int64_t steadyAllocs = 0;
    int64_t allocFrames = 0;
    int64_t maxAllocs = 0;
    bool won = false;
};

RunResult Play(const Chart& chart, bool steer) {
    RunResult r;
    engine::World world;
    const auto buildStart = Clock::now();
    ChooseSong(world, chart, 0);
    world.AddSceneToBuild("1", [&chart](engine::Scene& s) { BuildPlayScene(s, chart); });
    world.LoadSceneNow("1");
    r.buildMs = std::chrono::duration<double, std::milli>(Clock::now() - buildStart).count();
    world.RunFrames(30);

    InGameUI& hud = *InGameUI::instance;
    world.Service<engine::EventSystem>().TapCenterOf(
        *hud.firstTapBtn->GetComponent<engine::RectTransform>());
    const double tapAt = world.time().time;
    ChartAutopilot pilot(chart);
    const auto start = Clock::now();
    while (world.time().time - tapAt < kGiveUpAfter) {
        const bool wasFinishing = GameManager::instance->speed == DragPlayer::kFinishSpeed;
        bench_alloc::steady.store(world.time().time - tapAt > kSteadyAfter && !wasFinishing,
                                  std::memory_order_relaxed);
        const int64_t before = bench_alloc::Count();
        if (steer) pilot.Drive(world, *DragPlayer::instance);
        world.Step();
        const int64_t made = bench_alloc::Count() - before;
        bench_alloc::steady.store(false, std::memory_order_relaxed);
        const bool finishing = GameManager::instance->speed == DragPlayer::kFinishSpeed;
        if (world.time().time - tapAt > kSteadyAfter && !finishing) {
            ++r.steadyFrames;
            r.steadyAllocs += made;
            r.allocFrames += made > 0;
            r.maxAllocs = std::max(r.maxAllocs, made);
        }
        if (hud.winPanel->activeSelf()) {
            r.won = true;
            break;
        }
        if (DragPlayer::instance->retryTime > 0) break;
    }
    r.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    r.simSeconds = world.time().time - tapAt;
    return r;
}

void Report(benchmark::State& state, const RunResult& r) {
    state.counters["ms/sim-min"] = r.wallMs / r.simSeconds * 60.0;
    state.counters["allocs/frame"] =
        r.steadyFrames ? double(r.steadyAllocs) / double(r.steadyFrames) : 0.0;
    state.counters["alloc-frames %"] =
        r.steadyFrames ? 100.0 * double(r.allocFrames) / double(r.steadyFrames) : 0.0;
    state.counters["max-allocs"] = double(r.maxAllocs);
    state.counters["build-ms"] = r.buildMs;
    state.counters["sim-s"] = r.simSeconds;
    state.counters["won"] = r.won ? 1.0 : 0.0;
}

void RunChart(benchmark::State& state, const Chart& chart, bool steer) {
    engine::Log::SetStderrEnabled(false);
    RunResult last;
    for (auto _ : state) {
        last = Play(chart, steer);
        state.SetIterationTime(last.wallMs / 1000.0);
    }
    Report(state, last);
    if (!last.won) state.SkipWithError("the run did not reach the finish");
}

void BM_TestLevel(benchmark::State& state) {
    engine::World loader;
    std::string error;
    std::optional<Chart> chart = Chart::Load("test", error);
    if (!chart) {
        state.SkipWithError(error.c_str());
        return;
    }
    RunChart(state, *chart, true);
}

// Song `state.range(0)` of the list (0 is the test level).
void BM_SongLevel(benchmark::State& state) {
    engine::World loader;
    std::string error;
    std::optional<nlohmann::json> index = engine::Resources::ReadJson("charts/index.json", error);
    const size_t i = size_t(state.range(0));
    if (!index || i >= (*index)["songs"].size()) {
        state.SkipWithError(index ? "no such song" : error.c_str());
        return;
    }
    const std::string name = (*index)["songs"][i].get<std::string>();
    std::optional<Chart> chart = Chart::Load(name, error);
    if (!chart) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.SetLabel(name);
    RunChart(state, *chart, true);
}

void BM_Generated(benchmark::State& state) {
    const Chart chart = ChartGenerator::Generate(int(state.range(0)), float(state.range(1)), 40);
    RunChart(state, chart, false);
}

}  // namespace

// The machine may be busy: each level runs three times and the quickest run
// is the one to read.
BENCHMARK(BM_TestLevel)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SongLevel)
    ->DenseRange(0, 7)
    ->ArgName("song")
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generated)
    ->Args({300, 8})
    ->Args({3000, 1})
    ->ArgNames({"points", "spacing"})
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
