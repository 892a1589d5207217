// Chroma Roll's entry point: parses the command line, makes the world with the
// game's scenes, and runs it in a window or headless.
#include <chrono>
#include <future>
#include <memory>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "auto_player.h"
#include "command_line.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_prerender.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "game/scenes/chart.h"
#include "game/scenes/game_build_list.h"
#include "game/scenes/home_scene.h"
#include "game/scenes/run_services.h"
#include "run_stats.h"
#if defined(CHROMA_HAVE_DEVICE)
#include "engine/platform/window.h"
#endif

namespace {

engine::WorldOptions MakeWorldOptions(const chroma::AppOptions& app, bool headless) {
    engine::WorldOptions o;
    o.headless = headless;
    if (app.seed) o.seed = *app.seed;
    const auto dir = app.saveDir.empty() ? engine::Store::DefaultDirectory()
                                         : std::filesystem::path(app.saveDir);
    o.saveFile = engine::Store::DefaultFile(dir);
    return o;
}

// Registers the game's scenes and loads the first one. Empty (logged) when
// the asked-for scene does not exist; else the play scenes' chart names.
std::optional<std::vector<std::string>> StartGame(engine::World& world, const chroma::AppOptions& app) {
    std::vector<std::string> charts = GameBuildList::Register(world);
    if (world.sceneCountInBuild() == 0) {
        engine::Log::Error("The build list is empty: no scene to start");
        return std::nullopt;
    }
    // The game starts in the boot scene (build index 0), which loads Home.
    const std::string first =
        !app.scene.empty() ? app.scene : world.BuildIndexOf("Boot") >= 0 ? "Boot" : "Home";
    // A name outside the build list is refused before anything is stored.
    if (world.BuildIndexOf(first) < 0) {
        engine::Log::Error("Scene '" + first + "' is not in the build list (Boot, Home, or a song's number 1 to " +
                           std::to_string(charts.size()) + ")");
        return std::nullopt;
    }
    // A song's scene started from the command line gets what the song list
    // hands a run (the song, its title, speed and the ball's first colour);
    // without it the ball would have no colour and every ball would be a miss.
    if (const int song = chroma::PlaySceneNumber(first, int(charts.size())); song > 0)
        if (std::optional<Chart> chart = Chart::LoadOrLog(charts[size_t(song - 1)])) {
            ChooseSong(world, *chart, song - 1);
            UseSongsOwnMusic(world, song - 1);
        }
    if (!world.LoadSceneNow(first)) return std::nullopt;
    return charts;
}

// Whether the run has gone on as long as it was asked to; `frame` frames done.
bool Done(const engine::World& world, const chroma::AppOptions& app, int frame) {
    if (app.frames >= 0 && frame >= app.frames) return true;
    return app.runFor > 0.f && world.time().unscaledTime >= double(app.runFor) - 1e-5;
}

int RunHeadless(const chroma::AppOptions& app) {
    engine::World world(MakeWorldOptions(app, true));
    auto charts = StartGame(world, app);
    if (!charts) return 1;
    chroma::AutoPlayer player(app.autoPlay, std::move(*charts));
    chroma::RunStats stats;
    const bool unbounded = app.frames < 0 && app.runFor <= 0.f;
    for (int frame = 0; unbounded ? frame < 600 : !Done(world, app, frame); ++frame) {
        player.BeforeFrame(world);
        const auto start = std::chrono::steady_clock::now();
        world.Step();
        stats.AddFrame(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("Ran %lld frames headless (%.2f s of game time) in scene '%s'\n",
                static_cast<long long>(world.time().frameCount), world.time().time,
                world.activeScene().name().c_str());
    world.Quit();
    if (app.stats) std::printf("%s", stats.Summary().c_str());
    return 0;
}

#if defined(CHROMA_HAVE_DEVICE)
int RunWindow(const chroma::AppOptions& app) {
    chroma::RunStats stats;
    stats.Mark("main");
    const bool shot = !app.screenshot.empty();
    engine::WindowOptions wo;
    wo.width = app.width;
    wo.height = app.height;
    wo.visible = !shot;
    // The world (saved data, the sound device, the first scene) is made on a
    // worker while the window and its GL context are made here: each is a
    // good part of the start-up, and neither needs the other. The world's
    // frames then run on this thread.
    struct Game {
        std::unique_ptr<engine::World> world;
        std::optional<std::vector<std::string>> charts;
    };
    std::future<Game> making = std::async(std::launch::async, [&app, shot] {
        Game game;
        // A screenshot steps fixed frames so that "--at 2.5" is the same picture every time.
        game.world = std::make_unique<engine::World>(MakeWorldOptions(app, shot));
        // What the first scene makes may read the screen size as it is made
        // (the window's drawing size is set again before the first frame).
        game.world->Service<engine::Input>().SetScreenSize(app.width, app.height);
        if (!shot) game.world->Service<engine::AudioSystem>().Open(engine::AudioDeviceKind::OpenAL);
        game.charts = StartGame(*game.world, app);
        return game;
    });
    std::string error;
    auto window = engine::Window::Open(wo, &error);
    stats.Mark("window and renderer");
    Game game = making.get();
    if (!window) {
        std::fprintf(stderr, "Cannot open a window: %s\n(try --headless)\n", error.c_str());
        return 1;
    }
    stats.Mark("world, saved data, sound and first scene");
    if (!game.charts) return 1;
    engine::World& world = *game.world;
    world.mainThread().TakeOverOnThisThread();
    world.Service<engine::Input>().SetScreenSize(window->width(), window->height());
    chroma::AutoPlayer player(app.autoPlay, std::move(*game.charts));
    if (shot) {
        // The frames of World::RunFor, each with the player's hands before it.
        const double end = world.time().unscaledTime + double(app.screenshotAt) - 1e-5;
        while (world.time().unscaledTime < end) {
            player.BeforeFrame(world);
            world.Step();
        }
        if (!window->SaveScreenshot(world, app.screenshot, &error)) {
            std::fprintf(stderr, "Cannot write %s: %s\n", app.screenshot.c_str(), error.c_str());
            return 1;
        }
        std::printf("Wrote %s (%dx%d, %.2f s)\n", app.screenshot.c_str(), window->width(),
                    window->height(), world.time().time);
        return 0;
    }
    for (int frame = 0; !Done(world, app, frame); ++frame) {
        player.BeforeFrame(world);
        const auto start = std::chrono::steady_clock::now();
        if (!window->RunFrame(world)) break;
        stats.AddFrame(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (frame == 0) stats.Mark("first frame");
        if (app.stats && world.activeScene().name() == HomeScene::kName) stats.FirstHomeFrameShown();
    }
    world.Quit();
    if (app.stats) std::printf("%s", stats.Summary().c_str());
    return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string program = argc > 0 ? argv[0] : "chromaroll";
    auto parsed = chroma::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.error.c_str(),
                     chroma::Usage(program).c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s", chroma::Usage(program).c_str());
        return 0;
    }
    // The environment is set before any thread starts.
    engine::QuietSoundLibraries();
#if defined(CHROMA_HAVE_DEVICE)
    engine::Window::PrepareProcess();
#endif
    // The game's sounds synthesise on a worker while the window opens and the
    // boot screen shows; they must be finished before main returns.
    PrerenderRunSounds();
    struct WaitForSounds {
        ~WaitForSounds() { engine::ClipPrerender::WaitForAll(); }
    } waitForSounds;
#if defined(CHROMA_HAVE_DEVICE)
    if (!parsed.options.headless) return RunWindow(parsed.options);
#else
    if (!parsed.options.headless)
        std::fprintf(stderr, "This build has no window support; running headless.\n");
#endif
    return RunHeadless(parsed.options);
}
