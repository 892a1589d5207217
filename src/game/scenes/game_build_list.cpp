// The build list reads the song index for the play scenes: each entry names a
// chart, and a scene whose chart cannot be read still takes its number, so a
// damaged song never shifts the songs after it onto the wrong levels.
//
// Besides the scenes, the build list gives a fresh install its starting ball
// colour. The colour is stored by a song button's binding when the song is
// tapped, so until then the save has none, and a play scene started without
// the home screen (a direct load of "1", a replay after a crash) would roll a
// white ball that matches no ball on the road. The first song's binding is
// the colour its level starts in; a save that has a colour keeps it.
#include "game/scenes/game_build_list.h"

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/core/game_data.h"
#include "game/home/button_chose_script.h"
#include "game/home/button_song.h"
#include "game/scenes/boot_scene.h"
#include "game/scenes/chart.h"
#include "game/scenes/home_scene.h"
#include "game/scenes/play_scene.h"
#include "game/ui/game_shapes.h"
#include "game/ui/popup_templates.h"

namespace {

constexpr const char* kIndexFile = "charts/index.json";

void GiveAFreshInstallItsBallColour(engine::Store& saved) {
    if (!saved.GetString(GameData::kBallColorKey, "").empty()) return;
    const std::vector<ButtonSong::Listed> songs = ButtonSong::LoadList();
    if (songs.empty()) return;
    if (const char* name = ButtonChoseScript::BallColorName(songs.front().lvlColor))
        saved.SetString(GameData::kBallColorKey, name);
}

}  // namespace

namespace GameBuildList {

std::vector<std::string> Register(engine::World& world) {
    // Every scene may show a popup (the no-video notice, the rate request).
    VariRivove::UI::PopupTemplates::Register();
    GameUi::RegisterShapes();
    world.AddSceneToBuild(BootScene::kName, BootScene::Build);
    world.AddSceneToBuild(HomeScene::kName, HomeScene::Build);
    std::vector<std::string> played = RegisterPlayScenes(world);
    GiveAFreshInstallItsBallColour(world.store());
    return played;
}

std::vector<std::string> RegisterPlayScenes(engine::World& world) {
    std::vector<std::string> names;
    std::string error;
    std::optional<nlohmann::json> index = engine::Resources::ReadJson(kIndexFile, error);
    const std::string file = (engine::Resources::DataDirectory() / kIndexFile).string();
    if (!index) {
        engine::Resources::ReportFault("No play scenes: " + error);
        return names;
    }
    auto songs = index->is_object() ? index->find("songs") : index->end();
    if (!index->is_object() || songs == index->end() || !songs->is_array()) {
        engine::Log::Error(file + ": expected {\"songs\": [\"chart name\", ...]}; no play scenes");
        return names;
    }
    for (size_t i = 0; i < songs->size(); ++i) {
        const nlohmann::json& entry = (*songs)[i];
        const std::string sceneName = std::to_string(i + 1);
        std::string chartName = entry.is_string() ? entry.get<std::string>() : std::string();
        std::optional<Chart> chart;
        if (chartName.empty())
            engine::Log::Error(file + ": songs[" + std::to_string(i) + "]: " + entry.dump() +
                               " is not a chart name");
        else
            chart = Chart::LoadOrLog(chartName);
        if (world.BuildIndexOf(sceneName) >= 0) continue;
        if (chart) {
            world.AddSceneToBuild(sceneName,
                                  [c = *chart](engine::Scene& s) { BuildPlayScene(s, c); });
        } else {
            world.AddSceneToBuild(sceneName, [sceneName](engine::Scene&) {
                engine::Log::Error("Play scene " + sceneName +
                                   " has no level: its chart could not be read");
            });
        }
        names.push_back(chartName);
    }
    return names;
}

}  // namespace GameBuildList
