// What every way of running the app shares: the world's options from the
// command line, and starting the game in the asked-for scene.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "engine/core/world.h"
#include "engine/platform/app_identity.h"
#if defined(CHROMA_HAVE_DEVICE)
#include "engine/platform/window.h"
#endif

namespace chroma {

// The world of the game: its identity (so its saves are found and recognised),
// the seed and the save folder the command line asks for.
engine::WorldOptions MakeWorldOptions(const AppOptions& app, bool headless);
// The save folder: --save-dir, else the identity's folder in the data home.
std::filesystem::path SaveDirectory(const AppOptions& app, const engine::AppIdentity& identity);
#if defined(CHROMA_HAVE_DEVICE)
// The window of the game: the identity's title at the asked-for size.
engine::WindowOptions MakeWindowOptions(const AppOptions& app, const engine::AppIdentity& identity);
#endif

struct StartedGame {
    // The play scenes' chart names, in build order.
    std::vector<std::string> charts;
    // The song number of the first scene (1 is the first chart), 0 for a scene
    // that is not a song's.
    int song = 0;
};

struct StartError {
    std::string text;
    // The command line asked for something that is not there (a scene name).
    bool usage = false;
};

// Registers the game's scenes and loads `scene` (empty: the boot scene). A song's
// scene gets what the song list hands a run first. On failure the error says why.
std::optional<StartedGame> StartGame(engine::World& world, const std::string& scene,
                                     StartError& error);

}  // namespace chroma
