// Start-up steps every way of running the app shares. The world gets the
// game's identity here and nowhere else, so the desktop, the page and the
// tests that drive the app open the same saves in the same folder.
#include "game_start.h"

#include "auto_player.h"
#include "engine/store/store.h"
#include "game/game_identity.h"
#include "game/scenes/chart.h"
#include "game/scenes/game_build_list.h"
#include "game/scenes/run_services.h"

namespace chroma {

std::filesystem::path SaveDirectory(const AppOptions& app, const engine::AppIdentity& identity) {
    return app.saveDir.empty() ? engine::Store::DefaultDirectory(identity)
                               : std::filesystem::path(app.saveDir);
}

engine::WorldOptions MakeWorldOptions(const AppOptions& app, bool headless) {
    engine::WorldOptions o;
    o.headless = headless;
    if (app.seed) o.seed = *app.seed;
    o.identity = GameIdentity();
    o.saveFile = engine::Store::DefaultFile(SaveDirectory(app, o.identity));
    return o;
}

#if defined(CHROMA_HAVE_DEVICE)
engine::WindowOptions MakeWindowOptions(const AppOptions& app,
                                        const engine::AppIdentity& identity) {
    engine::WindowOptions o;
    o.title = identity.title;
    o.width = app.width;
    o.height = app.height;
    return o;
}
#endif

std::optional<StartedGame> StartGame(engine::World& world, const std::string& scene,
                                     StartError& error) {
    StartedGame game;
    game.charts = GameBuildList::Register(world);
    if (world.sceneCountInBuild() == 0) {
        error = {"The build list is empty: no scene to start", false};
        return std::nullopt;
    }
    // The game starts in the boot scene (build index 0), which loads Home.
    const std::string first = !scene.empty()                    ? scene
                              : world.BuildIndexOf("Boot") >= 0 ? "Boot"
                                                                : "Home";
    // A name outside the build list is refused before anything is stored.
    if (world.BuildIndexOf(first) < 0) {
        error = {"Scene '" + first +
                     "' is not in the build list (Boot, Home, or a song's number 1 to " +
                     std::to_string(game.charts.size()) + ")",
                 true};
        return std::nullopt;
    }
    // A song's scene started from the command line gets what the song list
    // hands a run (the song, its title, speed and the ball's first colour);
    // without it the ball would have no colour and every ball would be a miss.
    game.song = PlaySceneNumber(first, int(game.charts.size()));
    if (game.song > 0)
        if (std::optional<Chart> chart = Chart::LoadOrLog(game.charts[size_t(game.song - 1)])) {
            ChooseSong(world, *chart, game.song - 1);
            UseSongsOwnMusic(world, game.song - 1);
        }
    if (!world.LoadSceneNow(first)) {
        error = {"Scene '" + first + "' could not be loaded (see above)", false};
        return std::nullopt;
    }
    return game;
}

}  // namespace chroma
