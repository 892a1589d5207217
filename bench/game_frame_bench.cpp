// Frame cost of the game's own play scene at 540 x 960: the test song's
// level built as the app builds it, its start tapped and the ball steered by
// the chart autopilot (a player who hits every ball), run headless to
// kMidRunSeconds and then timed frame by frame through the next
// kTimedRunSeconds of the run (balls of three colours, colour planes, trail,
// particles, HUD with score and coins). A timed frame is the world step, then
// the scene pass and the UI pass, each ended by glFinish so that the software
// rasteriser's threads finish inside it. Wall-clock time; besides the median
// and 90th percentile frame it reports the median draw calls a frame, the
// median step, scene pass and UI pass, and how many rasteriser threads
// llvmpipe runs. render_bench.cpp times a play-like scene built in code
// instead, with and without the renderer's options.
//
// CHROMA_BENCH_SHOT=/path/frame.png saves the scene as the timing begins.
//
// Needs the device library (bench/CMakeLists.txt links it where it is built);
// a GL context (a display, or Mesa's surfaceless EGL) — skipped otherwise.
#include <benchmark/benchmark.h>

#if CHROMA_HAVE_DEVICE

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/run/drag_player.h"
#include "game/run/in_game_ui.h"
#include "game/scenes/chart.h"
#include "game/scenes/chart_autopilot.h"
#include "game/scenes/play_scene.h"
#include "game/scenes/run_services.h"
#include "gl_bench.h"

namespace {

using namespace engine;
using namespace gl_bench;

constexpr float kMidRunSeconds = 10.f;
constexpr float kTimedRunSeconds = 15.f;

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void BM_GameRunFrame(benchmark::State& state) {
    Log::SetStderrLevel(LogLevel::Error);
    std::string error;
    std::optional<Chart> chart = Chart::Load("test", error);
    if (!chart) {
        state.SkipWithError(("the test song's chart: " + error).c_str());
        return;
    }
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.visible = false;
    options.vsync = false;
    auto window = Window::Open(options, &error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    World world;
    world.Service<Input>().SetScreenSize(window->width(), window->height());
    ChooseSong(world, *chart, 0);
    world.AddSceneToBuild("1", [&chart](Scene& scene) { ::BuildPlayScene(scene, *chart); });
    world.LoadSceneNow("1");
    world.RunFor(0.5f);
    world.Service<EventSystem>().TapCenterOf(
        *InGameUI::instance->firstTapBtn->GetComponent<RectTransform>());
    ChartAutopilot pilot(*chart);
    auto step = [&] {
        if (DragPlayer::instance) pilot.Drive(world, *DragPlayer::instance);
        world.Step();
    };
    while (world.time().time < kMidRunSeconds) {
        step();
        window->DrawFrame(world);  // every mesh and program uploaded before the timing
    }
    glFinish();
    if (const char* shot = std::getenv("CHROMA_BENCH_SHOT")) window->SaveScreenshot(world, shot);

    const int frames = int(kTimedRunSeconds / world.options().frameSeconds);
    std::vector<double> frameMs, stepMs, sceneMs, uiMs, drawCalls;
    frameMs.reserve(size_t(frames));
    const double cpuStart = ProcessCpuMs();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        const double stepped = MsSince(start);
        window->renderer().DrawScene(world, window->width(), window->height());
        glFinish();
        const double scene = MsSince(start);
        const int sceneDraws = window->renderer().stats().drawCalls;
        window->renderer().DrawUi(world, window->width(), window->height());
        glFinish();
        const double total = MsSince(start);
        frameMs.push_back(total);
        stepMs.push_back(stepped);
        sceneMs.push_back(scene - stepped);
        uiMs.push_back(total - scene);
        drawCalls.push_back(double(sceneDraws + window->renderer().stats().drawCalls));
    }
    state.counters["cpu_ms"] =
        (ProcessCpuMs() - cpuStart) / double(std::max<size_t>(frameMs.size(), 1));
    state.counters["median_ms"] = Median(frameMs);
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["p90_ms"] = frameMs[frameMs.size() * 9 / 10];
    state.counters["step_ms"] = Median(stepMs);
    state.counters["scene_ms"] = Median(sceneMs);
    state.counters["ui_ms"] = Median(uiMs);
    state.counters["draw_calls"] = Median(drawCalls);
    state.counters["lp_threads"] = LlvmpipeThreads();
    state.counters["run_s"] = world.time().time;
    state.SetLabel(std::string(window->backendName()) + ", " + window->renderer().glRenderer());
}

// A fixed stretch of the run (15 s at 60 frames a second), the same frames every time.
BENCHMARK(BM_GameRunFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(int(kTimedRunSeconds * 60.f));

}  // namespace

#else

namespace {
void BM_GameRunFrame(benchmark::State& state) {
    state.SkipWithError("built without the device library (GLFW + GL ES): nothing to draw with");
    for (auto _ : state) {
    }
}
BENCHMARK(BM_GameRunFrame);
}  // namespace

#endif

BENCHMARK_MAIN();
