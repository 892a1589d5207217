// Chroma Roll's entry point: parses the command line, makes the world and
// runs it headless or in a window.
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/store.h"

namespace {

engine::WorldOptions MakeWorldOptions(const chroma::AppOptions& app) {
    engine::WorldOptions o;
    o.headless = app.headless;
    if (app.seed) o.seed = *app.seed;
    const auto dir = app.saveDir.empty() ? engine::Store::DefaultDirectory()
                                         : std::filesystem::path(app.saveDir);
    o.saveFile = engine::Store::DefaultFile(dir);
    return o;
}

int RunHeadless(const chroma::AppOptions& app) {
    engine::World world(MakeWorldOptions(app));
    if (!app.scene.empty() && !world.LoadSceneNow(app.scene)) return 1;
    const int frames = app.frames >= 0 ? app.frames : 600;
    world.RunFrames(frames);
    std::printf("Ran %lld frames headless (%.2f s of game time)\n",
                static_cast<long long>(world.time().frameCount), world.time().time);
    return 0;
}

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
    return RunHeadless(parsed.options);
}
