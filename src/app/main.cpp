// Chroma Roll's entry point: parses the command line, makes the world with the
// game's scenes, and runs it in a window or headless.
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "game/scenes/game_build_list.h"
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

// Registers the game's scenes and loads the first one. False (logged) when
// the asked-for scene does not exist.
bool StartGame(engine::World& world, const chroma::AppOptions& app) {
    GameBuildList::Register(world);
    if (world.sceneCountInBuild() == 0) {
        engine::Log::Error("The build list is empty: no scene to start");
        return false;
    }
    // The game starts in the boot scene (build index 0), which loads Home.
    if (app.scene.empty()) return world.LoadSceneNow(world.BuildIndexOf("Boot") >= 0 ? "Boot" : "Home");
    return world.LoadSceneNow(app.scene);
}

int RunHeadless(const chroma::AppOptions& app) {
    engine::World world(MakeWorldOptions(app, true));
    if (!StartGame(world, app)) return 1;
    const int frames = app.frames >= 0 ? app.frames : 600;
    world.RunFrames(frames);
    std::printf("Ran %lld frames headless (%.2f s of game time) in scene '%s'\n",
                static_cast<long long>(world.time().frameCount), world.time().time,
                world.activeScene().name().c_str());
    return 0;
}

#if defined(CHROMA_HAVE_DEVICE)
int RunWindow(const chroma::AppOptions& app) {
    const bool shot = !app.screenshot.empty();
    engine::WindowOptions wo;
    wo.width = app.width;
    wo.height = app.height;
    wo.visible = !shot;
    std::string error;
    auto window = engine::Window::Open(wo, &error);
    if (!window) {
        std::fprintf(stderr, "Cannot open a window: %s\n(try --headless)\n", error.c_str());
        return 1;
    }
    // A screenshot steps fixed frames so that "--at 2.5" is the same picture every time.
    engine::World world(MakeWorldOptions(app, shot));
    // The UI lays out for the drawing size from the first frame on.
    world.Service<engine::Input>().SetScreenSize(window->width(), window->height());
    if (!shot) world.Service<engine::AudioSystem>().Open(engine::AudioDeviceKind::OpenAL);
    if (!StartGame(world, app)) return 1;
    if (shot) {
        world.RunFor(app.screenshotAt);
        if (!window->SaveScreenshot(world, app.screenshot, &error)) {
            std::fprintf(stderr, "Cannot write %s: %s\n", app.screenshot.c_str(), error.c_str());
            return 1;
        }
        std::printf("Wrote %s (%dx%d, %.2f s)\n", app.screenshot.c_str(), window->width(),
                    window->height(), world.time().time);
        return 0;
    }
    for (int frame = 0; app.frames < 0 || frame < app.frames; ++frame)
        if (!window->RunFrame(world)) break;
    world.Quit();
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
#if defined(CHROMA_HAVE_DEVICE)
    if (!parsed.options.headless) return RunWindow(parsed.options);
#else
    if (!parsed.options.headless)
        std::fprintf(stderr, "This build has no window support; running headless.\n");
#endif
    return RunHeadless(parsed.options);
}
