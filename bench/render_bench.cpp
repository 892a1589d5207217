// Frame cost of the GL renderer on a play-like scene at 540 x 960: a road of
// 90 balls in three colours (the engine's sphere with its levels of detail),
// road pieces, the player's ball with its trail, two particle systems and a
// HUD (score, coins, progress bar, stars, a button, a combo label), with the
// camera running down the road and balls recycled ahead of it, as in a run.
// The game's own play scene is timed by game_frame_bench.cpp.
//
// Each iteration is one frame: a world step (except in the draw-only case),
// the draw, and glFinish, so that the software rasteriser's threads finish
// inside the timed frame. Wall-clock time; the median and 90th percentile of
// the frames are reported besides the mean, with the draw calls, triangles
// and how many rasteriser threads llvmpipe runs (LP_NUM_THREADS, else one per
// core).
//
// CHROMA_BENCH_SHOT=/path/frame.png saves the scene being timed.
//
// Needs the device library (bench/CMakeLists.txt links it where it is built);
// a GL context (a display, or Mesa's surfaceless EGL) — skipped otherwise.
#include <benchmark/benchmark.h>

#if CHROMA_HAVE_DEVICE

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/game_shapes.h"
#include "gl_bench.h"

namespace {

using namespace engine;
using namespace gl_bench;

// Three lanes of 30 rows. Keep it a multiple of three: Runner's recycling divides by 3 in whole
// numbers, and with a part-filled row the jump would be shorter than the field.
constexpr int kBalls = 90;
constexpr float kBallSpacing = 3.f;
constexpr float kRoadPiece = 10.f;
constexpr int kRoadPieces = 10;

// Runs the camera and the player down the road and moves what falls behind
// back to the far end (the pool's job in the game).
class Runner final : public Behaviour {
  public:
    // Borrowed pointers into the world. OnFrame uses them unchecked, so BuildPlayLikeScene must
    // have set every one before the world's first step.
    Transform* cameraRig = nullptr;
    Transform* player = nullptr;
    Transform* trail = nullptr;
    std::vector<Transform*> balls;
    std::vector<Transform*> road;
    Text* score = nullptr;
    Image* progress = nullptr;
    float speed = 12.f;

  protected:
    void OnFrame() override {
        const float step = speed * Time::DeltaTime();
        travelled_ += step;
        cameraRig->Translate(Vec3(0.f, 0.f, step), Space::World);
        const Vec3 at = player->position() + Vec3(0.f, 0.f, step);
        // The sideways position is computed afresh from the distance travelled, so it stays within
        // 1.2 of the centre; one full sway takes about 42 units, or 3.5 seconds at the default
        // speed.
        player->SetPosition(Vec3(std::sin(travelled_ * 0.15f) * 1.2f, at.y, at.z));
        // Placed after the player has moved, so the trail gets this frame's position and not the
        // last one.
        trail->SetPosition(player->position() + Vec3(0.f, -0.35f, -0.2f));
        // A ball more than 6 behind the player jumps 90 / 3 * 3 = 90 units, the exact length of
        // the field, so spacing stays even: rows start at 6 to 93, and the one at 6 lands on 96.
        for (Transform* b : balls)
            if (b->position().z < player->position().z - 6.f)
                b->Translate(Vec3(0.f, 0.f, kBalls / 3 * kBallSpacing), Space::World);
        // The same for the road, by 10 * 10 = 100 units: the piece at 0 moves to 100, right after
        // the one at 90.
        for (Transform* r : road)
            if (r->position().z < player->position().z - 12.f)
                r->Translate(Vec3(0.f, 0.f, kRoadPieces * kRoadPiece), Space::World);
        score->text = std::to_string(int(travelled_ * 10.f));
        // The bar empties again after 300 units, 25 seconds at the default speed.
        progress->SetFillAmount(std::fmod(travelled_ / 300.f, 1.f));
    }

  private:
    float travelled_ = 0.f;
};

// Both anchors take the same point, so the size is the box's own and does not stretch with the
// parent. With the anchor {0.5, 1}, the middle of the top edge, a negative y moves the box down.
RectTransform& Box(SceneObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    auto& rt = parent.CreateChild("ui").AddComponent<RectTransform>();
    rt.SetAnchors(anchor, anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

Image& AddImage(RectTransform& rt, ImageShape shape, Color color) {
    auto& image = rt.gameObject().AddComponent<Image>();
    image.SetShape(shape);
    image.SetColor(color);
    return image;
}

Text& AddText(RectTransform& rt, const std::string& text, float size,
              TextAlign align = TextAlign::Center) {
    auto& label = rt.gameObject().AddComponent<Text>();
    label.text = text;
    label.fontSize = size;
    label.alignment = align;
    return label;
}

// Fills the world and wires Runner to the objects it moves. Bench calls this before it opens the
// window, so nothing added here may need a GL context.
void BuildPlayLikeScene(World& world) {
    auto& runner = world.CreateObject("Runner").AddComponent<Runner>();

    auto& rig = world.CreateObject("Camera Rig");
    auto& cameraObject = rig.CreateChild("Main Camera");
    cameraObject.tag = Camera::kMainCameraTag;
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.farClipPlane = 300.f;
    // Offset and tilt are local to the rig, so Runner can move the rig alone and keep the same
    // view from 4.5 above and 7 behind.
    cameraObject.transform().SetLocalPosition({0.f, 4.5f, -7.f});
    cameraObject.transform().SetLocalEulerAngles({22.f, 0.f, 0.f});
    runner.cameraRig = &rig.transform();

    world.CreateObject("Sun").AddComponent<Light>().transform().SetEulerAngles({50.f, -30.f, 0.f});
    auto& settings = world.Service<RenderSettings>();
    settings.skybox = Material::Create("Sky");
    settings.skybox->SetColor(RenderSettings::kTopColor, {0.25f, 0.1f, 0.55f, 1.f});
    settings.skybox->SetColor(RenderSettings::kBottomColor, {1.f, 0.55f, 0.7f, 1.f});
    settings.skybox->SetColor(RenderSettings::kTint, {1.f, 0.85f, 0.85f, 1.f});
    settings.fog = true;
    // A recycled ball reappears about 84 ahead of the player, some 91 from the camera. That falls
    // between the two fog distances, so it comes in partly faded.
    settings.fogStartDistance = 40.f;
    settings.fogEndDistance = 110.f;

    auto roadLook = Material::Create("Lit", {0.22f, 0.2f, 0.32f, 1.f});
    for (int i = 0; i < kRoadPieces; ++i) {
        auto& piece = world.CreateObject("Road");
        piece.transform().SetPosition({0.f, 0.f, float(i) * kRoadPiece});
        piece.transform().SetLocalScale({0.6f, 1.f, 1.f});
        auto& r = piece.AddComponent<MeshRenderer>();
        r.mesh = Mesh::Plane();
        r.SetSharedMaterial(roadLook);
        runner.road.push_back(&piece.transform());
    }

    auto skin = Material::Create("Lit");
    skin->SetFloat("_Glossiness", 0.6f);
    const Color colours[] = {
        {0.95f, 0.2f, 0.25f, 1.f}, {0.2f, 0.45f, 1.f, 1.f}, {1.f, 0.85f, 0.1f, 1.f}};
    for (int i = 0; i < kBalls; ++i) {
        auto& ball = world.CreateObject("Ball");
        // The remainder gives the lane and the quotient the row: ball 4 has lane 0 and row 1, so
        // it sits at x = 0, z = 6 + 3 = 9.
        ball.transform().SetPosition(
            {float(i % 3 - 1) * 1.5f, 0.5f, 6.f + float(i / 3) * kBallSpacing});
        auto& r = ball.AddComponent<MeshRenderer>();
        r.mesh = Mesh::Sphere(0);
        r.SetSharedMaterial(skin);
        // Whole-number division shifts the colour order from row to row: balls 0 to 2 get colours
        // 0, 2, 1, the next three 1, 0, 2, then 2, 1, 0, and the pattern repeats. The colour is
        // set through material(), not on skin, which the balls and the player share.
        r.material().SetColor(colours[(i * 7 / 3) % 3]);
        runner.balls.push_back(&ball.transform());
    }

    auto& player = world.CreateObject("Player");
    player.transform().SetPosition({0.f, 0.5f, 0.f});
    auto& body = player.AddComponent<MeshRenderer>();
    body.mesh = Mesh::Sphere(0);
    body.SetSharedMaterial(skin);
    body.material().SetColor(colours[0]);
    runner.player = &player.transform();

    auto& trailObject = world.CreateObject("Trail");
    auto& trail = trailObject.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.startWidth = 0.7f;
    trail.endWidth = 0.f;
    trail.colorGradient.SetKeys({{colours[0], 0.f}, {colours[0], 1.f}}, {{1.f, 0.f}, {0.f, 1.f}});
    runner.trail = &trailObject.transform();

    auto& plasma = player.CreateChild("Plasma").AddComponent<ParticleSystem>();
    plasma.main.startLifetime = 0.6f;
    plasma.main.startSpeed = 1.f;
    plasma.main.startSize = FloatRange(0.2f, 0.5f);
    plasma.main.startColor = {1.f, 0.6f, 0.5f, 0.8f};
    // 40 a second living 0.6 seconds settle at about 24 live particles; the sparkle's 20 a second
    // for one second settle at about 20.
    plasma.emission.rateOverTime = 40.f;
    auto& sparkle = world.CreateObject("Sparkle").AddComponent<ParticleSystem>();
    sparkle.transform().SetPosition({0.f, 1.f, 20.f});
    sparkle.main.startLifetime = 1.f;
    sparkle.main.startSize = 0.3f;
    sparkle.emission.rateOverTime = 20.f;
    sparkle.blend = ParticleBlend::Alpha;

    auto& canvas = world.CreateObject("HUD");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();
    runner.score = &AddText(Box(canvas, {0.5f, 1.f}, {0.f, -160.f}, {600.f, 160.f}), "0", 120.f);
    AddText(Box(canvas, {0.5f, 1.f}, {0.f, -280.f}, {900.f, 80.f}),
            "Perfect <color=#FFD400>x3</color> <b>combo!</b>", 56.f);
    // A radius of 45 is half the height of 90, which rounds the ends fully; the progress bar does
    // the same with 12 of 24.
    AddImage(Box(canvas, {1.f, 1.f}, {-170.f, -80.f}, {280.f, 90.f}), ImageShape::RoundedRect,
             {0.f, 0.f, 0.f, 0.35f})
        .sprite.cornerRadius = 45.f;
    auto& coin = AddImage(Box(canvas, {1.f, 1.f}, {-270.f, -80.f}, {70.f, 70.f}),
                          GameUi::ImageShape::Coin, Color::White());
    coin.sprite.color = {1.f, 0.8f, 0.1f, 1.f};
    coin.sprite.accentColor = {0.85f, 0.55f, 0.05f, 1.f};
    AddText(Box(canvas, {1.f, 1.f}, {-140.f, -80.f}, {160.f, 80.f}), "250", 54.f, TextAlign::Left);
    AddImage(Box(canvas, {0.5f, 1.f}, {0.f, -40.f}, {700.f, 24.f}), ImageShape::RoundedRect,
             {1.f, 1.f, 1.f, 0.3f})
        .sprite.cornerRadius = 12.f;
    auto& bar = AddImage(Box(canvas, {0.5f, 1.f}, {0.f, -40.f}, {700.f, 24.f}),
                         ImageShape::RoundedRect, Color::White());
    bar.sprite.cornerRadius = 12.f;
    bar.fillMethod = FillMethod::Horizontal;
    runner.progress = &bar;
    // Stars at x = -350, 0 and 350, the two ends and the middle of the 700 wide bar; the first two
    // are gold, the last half-transparent white.
    for (int i = 0; i < 3; ++i)
        AddImage(Box(canvas, {0.5f, 1.f}, {-350.f + 350.f * float(i), -40.f}, {64.f, 64.f}),
                 ImageShape::Star,
                 i < 2 ? Color{1.f, 0.85f, 0.1f, 1.f} : Color{1.f, 1.f, 1.f, 0.5f});
    auto& pause = AddImage(Box(canvas, {0.f, 1.f}, {90.f, -110.f}, {110.f, 110.f}),
                           ImageShape::Icon, Color::White());
    pause.sprite.iconName = "home";
}

// What a timed frame holds: step and draw, the draw alone, or one of its two passes.
enum class Timed { Frame, DrawOnly, SceneOnly, UiOnly };

// World and window for one benchmark, warmed up in the constructor. A null window afterwards means
// opening failed and error says why; Frame must not be called then. Members are destroyed in
// reverse order, so the window goes before the world it draws.
struct Bench {
    std::unique_ptr<World> world;
    std::unique_ptr<Window> window;
    std::string error;

    explicit Bench(bool visible, bool instancing) {
        Log::SetStderrLevel(LogLevel::Error);
        world = std::make_unique<World>();
        BuildPlayLikeScene(*world);
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.visible = visible;
        // With vsync a swap can wait for the display's refresh, and the wait would count as frame
        // time.
        options.vsync = false;
        options.resizable = false;
        options.renderer.instancing = instancing;
        window = Window::Open(options, &error);
        if (!window) return;
        world->Service<Input>().SetScreenSize(window->width(), window->height());
        // Full frames whatever will be timed: the draw-only case never steps again, so its
        // particles, trail and score come from these 30 steps.
        for (int i = 0; i < 30; ++i)
            Frame(Timed::Frame);  // warm: buffers, programs, particles alive
        // The picture being timed, for a look: CHROMA_BENCH_SHOT=/path/frame.png.
        if (const char* shot = std::getenv("CHROMA_BENCH_SHOT"))
            window->SaveScreenshot(*world, shot);
    }

    void Frame(Timed timed) {
        // Scene-only and UI-only frames include the step as well; just the draw is narrowed.
        // Draw-only leaves the world as the warm-up left it.
        if (timed != Timed::DrawOnly) world->Step();
        if (timed == Timed::SceneOnly)
            window->renderer().DrawScene(*world, window->width(), window->height());
        else if (timed == Timed::UiOnly)
            window->renderer().DrawUi(*world, window->width(), window->height());
        else
            window->DrawFrame(*world);
        glFinish();
    }
};

void Run(benchmark::State& state, bool visible, bool instancing, Timed timed) {
    // Built before the loop, so opening the window and warming up stay out of the timing. The
    // library may call this function several times while it picks an iteration count, and each
    // call builds anew.
    Bench bench(visible, instancing);
    if (!bench.window) {
        state.SkipWithError(("no GL context: " + bench.error).c_str());
        return;
    }
    std::vector<double> frames;
    frames.reserve(4096);
    const double cpuStart = ProcessCpuMs();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bench.Frame(timed);
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    // Summed over the process's threads, so it can exceed the wall-clock figures when the
    // rasteriser works on several cores.
    state.counters["cpu_ms"] =
        (ProcessCpuMs() - cpuStart) / double(std::max<size_t>(frames.size(), 1));
    std::sort(frames.begin(), frames.end());
    const GlFrameStats& s = bench.window->renderer().stats();
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p90_ms"] = frames[frames.size() * 9 / 10];
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["visible_balls"] = s.meshObjects;
    state.counters["ui_quads"] = s.uiQuads;
    state.counters["particles"] = s.particles;
    state.counters["instanced"] = bench.window->renderer().instancing() ? 1 : 0;
    state.counters["lp_threads"] = LlvmpipeThreads();
    state.SetLabel(std::string(bench.window->backendName()) + ", " +
                   bench.window->renderer().glRenderer());
}

void BM_PlayFrame(benchmark::State& state) {
    Run(state, false, true, Timed::Frame);
}
void BM_PlayFrameDrawOnly(benchmark::State& state) {
    Run(state, false, true, Timed::DrawOnly);
}
void BM_PlayFrameSceneOnly(benchmark::State& state) {
    Run(state, false, true, Timed::SceneOnly);
}
void BM_PlayFrameUiOnly(benchmark::State& state) {
    Run(state, false, true, Timed::UiOnly);
}
void BM_PlayFrameWithoutInstancing(benchmark::State& state) {
    Run(state, false, false, Timed::Frame);
}
// On screen (Xvfb): adds the swap, which copies the frame to the X server.
void BM_PlayFrameOnScreen(benchmark::State& state) {
    // Checked before Run so that the skip names the missing display instead of a general GL
    // failure.
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: on-screen frames need a display (Xvfb)");
        return;
    }
    Run(state, true, true, Timed::Frame);
}

// Real time decides the iteration count, since the main thread's CPU time would leave out the work
// of the rasteriser's threads.
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PlayFrameDrawOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PlayFrameSceneOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PlayFrameUiOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PlayFrameWithoutInstancing)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_PlayFrameOnScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

#else

namespace {
void BM_PlayFrame(benchmark::State& state) {
    // After this call the loop below runs its body zero times, and the benchmark is reported with
    // this message.
    state.SkipWithError("built without the device library (GLFW + GL ES): nothing to draw with");
    for (auto _ : state) {
    }
}
BENCHMARK(BM_PlayFrame);
}  // namespace

#endif

BENCHMARK_MAIN();
