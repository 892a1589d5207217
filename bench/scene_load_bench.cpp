// Building the boot and home scenes headless, as the app does before its
// first home frame: the part of start-up that is the game's own work (the
// window, GL context and shader compiles come on top, see app_figures.sh).
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/scenes/game_build_list.h"

namespace {

void LoadScene(benchmark::State& state, const char* name) {
    engine::Log::SetStderrEnabled(false);
    for (auto _ : state) {
        engine::World world;
        GameBuildList::Register(world);
        world.LoadSceneNow(name);
        world.Step();
    }
}

void BM_LoadBoot(benchmark::State& state) {
    LoadScene(state, "Boot");
}
void BM_LoadHome(benchmark::State& state) {
    LoadScene(state, "Home");
}

}  // namespace

BENCHMARK(BM_LoadBoot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHome)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
