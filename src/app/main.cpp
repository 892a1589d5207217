// Chroma Roll's entry point: parses the command line, makes the world with the
// game's scenes, and runs it in a window or headless.
//
// What reaches the terminal: warnings and errors a player should see; the
// game's diagnostic lines only with --verbose. Every line, diagnostic ones too,
// goes to chromaroll.log in the save folder. A headless run of a song's scene
// with the auto player, and a replay, end with one "result:" line on stdout.
// Exit status: 0, or for such a run 0 on a win and 1 otherwise; 1 when the game
// cannot start; 2 for a usage error (a bad option or value, a scene not in the
// build, a recording that cannot be played as recorded).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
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
#include "game/game_identity.h"
#include "game/scenes/home_scene.h"
#include "game/scenes/run_services.h"
#include "game_start.h"
#include "recorded_run.h"
#include "run_stats.h"
#if defined(CHROMA_HAVE_DEVICE)
#include "engine/platform/window.h"
#endif

namespace chroma {
extern const char* kGameVersion;
}

namespace {

constexpr int kUsageError = 2;

std::string g_program = "chromaroll";

int UsageError(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n%s", g_program.c_str(), what.c_str(),
                 chroma::Usage(g_program).c_str());
    return kUsageError;
}

// A start that failed: a scene the build does not have is the command line's fault.
int StartFailed(const chroma::StartError& error) {
    if (error.usage) return UsageError(error.text);
    engine::Log::Error(error.text);
    return 1;
}

// Whether the run has gone on as long as it was asked to; `frame` frames done.
bool Done(const engine::World& world, const chroma::AppOptions& app, int frame) {
    if (app.frames >= 0 && frame >= app.frames) return true;
    return app.runFor > 0.f && world.time().unscaledTime >= double(app.runFor) - 1e-5;
}

bool WriteRecording(const chroma::RunRecording& recording, const std::string& file) {
    std::string error;
    if (recording.Write(file, &error)) return true;
    engine::Log::Error("Could not write the recording: " + error);
    return false;
}

int RunReplay(const chroma::AppOptions& app, const std::optional<chroma::RunRecording>& recording) {
    if (recording->version != chroma::kGameVersion)
        engine::Log::Warning("The recording was made by version " + recording->version +
                             ", this is " + chroma::kGameVersion + "; it may play differently");
    chroma::ReplayError replayError;
    std::optional<chroma::RunWatch> watch = chroma::Replay(*recording, replayError);
    if (!watch) {
        std::fprintf(stderr, "%s: %s: %s\n", g_program.c_str(), app.replay.c_str(),
                     replayError.text.c_str());
        return kUsageError;
    }
    std::printf("%s\n", watch->Summary().c_str());
    return watch->ExitCode();
}

int RunHeadless(const chroma::AppOptions& app) {
    engine::World world(chroma::MakeWorldOptions(app, true));
    chroma::StartError error;
    std::optional<chroma::StartedGame> game = chroma::StartGame(world, app.scene, error);
    if (!game) return StartFailed(error);
    if (!app.record.empty() && game->song == 0)
        return UsageError("--record records one song's run: give --scene with the song's number");
    chroma::AutoPlayer player(app.autoPlay, game->charts);
    chroma::RunStats stats;

    // A song's run with the player's hands given to the app: played to its outcome.
    if (game->song > 0 && (app.autoPlay != chroma::AutoPlay::Off || !app.record.empty())) {
        std::unique_ptr<chroma::RunRecorder> recorder;
        if (!app.record.empty())
            recorder = std::make_unique<chroma::RunRecorder>(world, *game, app.scene);
        chroma::PlayLimits limits;
        limits.frames = app.frames;
        limits.runFor = app.runFor;
        const chroma::RunWatch watch = chroma::PlayToOutcome(world, player, recorder.get(), limits);
        if (recorder && !WriteRecording(recorder->Finish(world, watch), app.record)) return 1;
        recorder.reset();
        world.Quit();
        std::printf("%s\n", watch.Summary().c_str());
        return watch.ExitCode();
    }

    const bool unbounded = app.frames < 0 && app.runFor <= 0.f;
    for (int frame = 0; unbounded ? frame < 600 : !Done(world, app, frame); ++frame) {
        player.BeforeFrame(world);
        const auto start = std::chrono::steady_clock::now();
        world.Step();
        stats.AddFrame(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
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
    engine::WindowOptions wo = chroma::MakeWindowOptions(app, chroma::GameIdentity());
    wo.visible = !shot;
    // The world (saved data, the sound device, the first scene) is made on a
    // worker while the window and its GL context are made here: each is a
    // good part of the start-up, and neither needs the other. The world's
    // frames then run on this thread.
    struct Game {
        std::unique_ptr<engine::World> world;
        std::optional<chroma::StartedGame> started;
        chroma::StartError error;
    };
    std::future<Game> making = std::async(std::launch::async, [&app, shot] {
        Game game;
        // A screenshot steps fixed frames so that "--at 2.5" is the same picture every time.
        game.world = std::make_unique<engine::World>(chroma::MakeWorldOptions(app, shot));
        // What the first scene makes may read the screen size as it is made
        // (the window's drawing size is set again before the first frame).
        game.world->Service<engine::Input>().SetScreenSize(app.width, app.height);
        if (!shot) game.world->Service<engine::AudioSystem>().Open(engine::AudioDeviceKind::OpenAL);
        game.started = chroma::StartGame(*game.world, app.scene, game.error);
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
    if (!game.started) return StartFailed(game.error);
    if (!app.record.empty() && game.started->song == 0)
        return UsageError("--record records one song's run: give --scene with the song's number");
    engine::World& world = *game.world;
    world.mainThread().TakeOverOnThisThread();
    world.Service<engine::Input>().SetScreenSize(window->width(), window->height());
    chroma::AutoPlayer player(app.autoPlay, game.started->charts);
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
    std::unique_ptr<chroma::RunRecorder> recorder;
    chroma::RunWatch watch;
    if (!app.record.empty()) {
        recorder = std::make_unique<chroma::RunRecorder>(world, *game.started, app.scene);
        watch.Start(world);
    }
    for (int frame = 0; !Done(world, app, frame); ++frame) {
        player.BeforeFrame(world);
        const auto start = std::chrono::steady_clock::now();
        if (!window->RunFrame(world)) break;
        stats.AddFrame(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (recorder) {
            recorder->AfterFrame(world);
            watch.AfterFrame(world);
        }
        if (frame == 0) stats.Mark("first frame");
        if (app.stats && world.activeScene().name() == HomeScene::kName)
            stats.FirstHomeFrameShown();
    }
    int status = 0;
    if (recorder) {
        if (!WriteRecording(recorder->Finish(world, watch), app.record)) status = 1;
        recorder.reset();
        std::printf("%s\n", watch.Summary().c_str());
    }
    world.Quit();
    if (app.stats) std::printf("%s", stats.Summary().c_str());
    return status;
}
#endif

// Quiet by default; everything in the save folder's log file.
void SetUpLog(const chroma::AppOptions& app) {
    engine::Log::SetStderrLevel(app.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
    const std::filesystem::path dir = chroma::SaveDirectory(app, chroma::GameIdentity());
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string error;
    if (ec || !engine::Log::SetFile(dir / "chromaroll.log", &error))
        engine::Log::Warning("Could not open the log file in '" + dir.string() + "' (" +
                             (ec ? ec.message() : error) +
                             "); diagnostic lines show only with --verbose");
}

// With --save-dir nothing is written outside that folder. The one library that
// writes under $HOME is the sound server's client: without XDG_RUNTIME_DIR it
// links a runtime folder from ~/.config/pulse. It is given one in the save
// folder instead; a value the user set stays, and with XDG_RUNTIME_DIR set (as
// a desktop session has) nothing is changed, so a running sound server is
// still found.
void KeepLibrariesInTheSaveFolder(const chroma::AppOptions& app) {
    // Headless runs and replays open no sound device.
    if (app.saveDir.empty() || app.headless || !app.replay.empty()) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return;
    const std::filesystem::path dir = std::filesystem::absolute(app.saveDir) / "runtime" / "pulse";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!ec) setenv("PULSE_RUNTIME_PATH", dir.c_str(), 0);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (argc > 0 && argv[0] && *argv[0]) g_program = argv[0];
    auto parsed = chroma::ParseCommandLine(args);
    if (!parsed.error.empty()) return UsageError(parsed.error);
    const chroma::AppOptions& app = parsed.options;
    if (app.help) {
        std::printf("%s", chroma::Usage(g_program).c_str());
        return 0;
    }
    if (app.version) {
        std::printf("Chroma Roll %s\n", chroma::kGameVersion);
        return 0;
    }
    // A recording that cannot be read is a usage error, found before anything is written.
    std::optional<chroma::RunRecording> recording;
    if (!app.replay.empty()) {
        std::string error;
        recording = chroma::RunRecording::Read(app.replay, &error);
        if (!recording) return UsageError("--replay: " + error);
    }
    if (!app.screenshot.empty())
        if (std::string fault = chroma::CheckOutputFile("--screenshot", app.screenshot);
            !fault.empty())
            return UsageError(fault);
    if (!app.record.empty())
        if (std::string fault = chroma::CheckOutputFile("--record", app.record); !fault.empty())
            return UsageError(fault);
    if (!app.saveDir.empty())
        if (std::string fault = chroma::PrepareSaveDir(app.saveDir); !fault.empty())
            return UsageError(fault);
    // The environment is set before any thread starts.
    KeepLibrariesInTheSaveFolder(app);
    engine::QuietSoundLibraries();
#if defined(CHROMA_HAVE_DEVICE)
    engine::Window::PrepareProcess();
#endif
    SetUpLog(app);
    // The game's sounds synthesise on a worker while the window opens and the
    // boot screen shows; they must be finished before main returns.
    PrerenderRunSounds();
    struct WaitForSounds {
        ~WaitForSounds() { engine::ClipPrerender::WaitForAll(); }
    } waitForSounds;
    if (recording) return RunReplay(app, recording);
#if defined(CHROMA_HAVE_DEVICE)
    if (!app.headless) return RunWindow(app);
#else
    if (!app.headless)
        std::fprintf(stderr, "This build has no window support; running headless.\n");
#endif
    return RunHeadless(app);
}
